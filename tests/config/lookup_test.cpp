// The configuration lookup: one-file search rules, candidate order, the
// program path and the input/output error report.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cfgdir.hpp"
#include "config/lookup.hpp"
#include "tests/support/child.hpp"

namespace fs = std::filesystem;

namespace {

// what names the case in the failure message. A null want marks the long-line case, whose expected
// value OneFileRules builds from Long_pad.
struct File_case {
    const char* what;
    std::string text;
    const char* key;
    const char* want;
};

// 260 bytes, more than the 255 characters of a line the lookup reads.
const std::string Long_pad(260, 'a');

// Each text is the whole of tarvel.cfg in the working directory, read with section "Tarvel". An
// empty want means the key was not found.
const File_case File_cases[] = {
    {"plain", "[Tarvel]\nColumnX=4\n", "ColumnX", "4"},
    {"header with blanks", "[ tarvel ]\nColumnX=4\n", "ColumnX", "4"},
    {"header spread out", "[T a r v e l]\nColumnX=4\n", "ColumnX", "4"},
    {"header indented, tab, CR", " \t[TARVEL]\r\nColumnX=4\r\n", "ColumnX", "4"},
    {"blank lines first", "\n\n  \n[Tarvel]\n\n\n   ColumnX=4\n", "ColumnX", "4"},
    {"header inside a value counts", "x = [Tarvel]\nColumnX=4\n", "ColumnX", "4"},
    {"no header", "ColumnX=4\n", "ColumnX", ""},
    {"other section", "[Other]\nColumnX=4\n", "ColumnX", ""},
    {"key before header", "ColumnX=4\n[Tarvel]\nColumnY=2\n", "ColumnX", ""},
    {"key on the header line", "[Tarvel] ColumnX=4\nColumnY=2\n", "ColumnX", ""},
    {"blanks in the key and comment", "[Tarvel]\n  column x = 4   % comment\n", "ColumnX", "4"},
    {"lower case key", "[Tarvel]\ncolumnx=4\n", "ColumnX", "4"},
    {"blanks before =", "[Tarvel]\nCOLUMNX   =4\n", "ColumnX", "4"},
    {"tab blanks", "[Tarvel]\n\tColumnX\t=\t4\t\n", "ColumnX", "4"},
    {"value keeps further =", "[Tarvel]\nKey = a=b\n", "Key", "a=b"},
    {"value cut at #", "[Tarvel]\nKey = my file.dat # the data\n", "Key", "my file.dat"},
    {"value cut at %", "[Tarvel]\nKey=50%\n", "Key", "50"},
    {"value only a comment", "[Tarvel]\nKey = %\n", "Key", ""},
    {"# before %: cut at both", "[Tarvel]\nKey = ab#cd%ef\n", "Key", "ab"},
    {"value keeps case and quotes", "[Tarvel]\nKey = \"My File\"\n", "Key", "\"My File\""},
    {"comment lines skipped", "[Tarvel]\n# ColumnX = 4\n% ColumnX = 4\nColumnX = 5\n", "ColumnX",
     "5"},
    {"indented comment skipped", "[Tarvel]\n   #ColumnX = 4\nColumnX = 5\n", "ColumnX", "5"},
    {"comment after the key name", "[Tarvel]\nColumnX # = 4\nColumnX = 5\n", "ColumnX", "5"},
    {"longer key does not match", "[Tarvel]\nColumnXY = 4\n", "ColumnX", ""},
    {"shorter key does not match", "[Tarvel]\nColumnX = 4\n", "ColumnXY", ""},
    {"line without = ignored", "[Tarvel]\nColumnX\nColumnX=6\n", "ColumnX", "6"},
    {"first match wins", "[Tarvel]\nColumnX=1\nColumnX=2\n", "ColumnX", "1"},
    {"section ends at [", "[Tarvel]\nA=1\n[Other]\nColumnX=4\n", "ColumnX", ""},
    {"indented [ ends it", "[Tarvel]\nA=1\n  [Other]\nColumnX=4\n", "ColumnX", ""},
    {"second [Tarvel] ends it", "[Tarvel]\nA=1\n[Tarvel]\nColumnX=4\n", "ColumnX", ""},
    {"other section before it", "[Other]\n[Tarvel]\nA=1\n", "A", "1"},
    {"false header before the real one",
     "Title = see [Tarvel]\nColumnX = 3\n[Tarvel]\nColumnY = 7\n", "ColumnX", "3"},
    {"false header hides the real section",
     "Title = see [Tarvel]\nColumnX = 3\n[Tarvel]\nColumnY = 7\n", "ColumnY", ""},
    {"empty file", "", "ColumnX", ""},
    {"blank lines only", "\n \n\t\n", "ColumnX", ""},
    {"header on the last non-blank line", "ColumnX=4\n[Tarvel]\n \n", "ColumnX", ""},
    {"key on the last line without line feed", "[Tarvel]\nColumnX=4", "ColumnX", "4"},
    {"CR before line feed", "[Tarvel]\r\nColumnX = 4\r\nColumnY=2\r\n", "ColumnX", "4"},
    {"control bytes are blanks",
     std::string("[Tarvel]\nColumnX=\x01"
                 "4\x1f\n"),
     "ColumnX", "4"},
    {"long line judged on 255 characters", "[Tarvel]\nKey = " + Long_pad + "\nB=2\n", "Key",
     nullptr},
    {"rest of a long line skipped", "[Tarvel]\n" + std::string(255, 'z') + "B=9\nB=2\n", "B", "2"},
    {"leading blanks do not count toward 255", "[Tarvel]\n" + std::string(300, ' ') + "Key=1\n",
     "Key", "1"},
};

}   // namespace

using Lookup = Cfgdir;

TEST_F(Lookup, OneFileRules) {
    for (const File_case& c : File_cases) {
        Cfg(c.text);
        // The line "Key = " plus 260 a's is judged on its first 255 characters. After the 6 of
        // "Key = ", that leaves 249 a's as the value.
        std::string want = c.want != nullptr ? c.want : Long_pad.substr(0, 255 - 6);
        EXPECT_EQ(Gettarvelenv("Tarvel", c.key), want) << c.what;
    }
}

// Envisinfile matches against upper-cased text, so a mixed-case section name finds nothing.
// Gettarvelenv upper-cases its own arguments, so lower case works there.
TEST_F(Lookup, EnvisinfileTakesUpperCasedNames) {
    Cfg("[Tarvel]\nColumnX = 4\n");
    EXPECT_EQ(Envisinfile("tarvel.cfg", "TARVEL", "COLUMNX"), "4");
    EXPECT_EQ(Envisinfile("tarvel.cfg", "Tarvel", "COLUMNX"), "");
    EXPECT_EQ(Gettarvelenv("tarvel", "columnx"), "4");
}

// A candidate that is no regular file is passed over without waiting on it,
// also when the file is searched without the lookup's own tests before it: a
// FIFO put under the name would otherwise hold the run until a writer came.
TEST_F(Lookup, OnlyARegularFileIsSearched) {
    // A FIFO with no writer would block an open for reading.
    ASSERT_EQ(mkfifo((work / "pipe.cfg").c_str(), 0644), 0);
    fs::create_directory(work / "dir.cfg");
    Write(work / "plain.cfg", "[Tarvel]\nColumnX = 4\n");
    // /dev/zero is a character device, and nothere.cfg does not exist; only plain.cfg is a regular
    // file with the key.
    const std::pair<std::string, std::string> cases[] = {{"pipe.cfg", ""},
                                                         {"dir.cfg", ""},
                                                         {"/dev/zero", ""},
                                                         {"nothere.cfg", ""},
                                                         {"plain.cfg", "4"}};
    for (const auto& [name, want] : cases) {
        int driver_rc = 0;
        // The lookup runs in a child so that a blocking open can be ended at its deadline. The
        // brackets keep an empty result visible in r.out.
        const Child_result r =
            Run_child([&name] { return "[" + Envisinfile(name, "TARVEL", "COLUMNX") + "]"; },
                      [](pid_t) { return 0; }, driver_rc);
        EXPECT_EQ(r.status, 0) << name << ": killed at the deadline, the open waited";
        EXPECT_EQ(r.out, "[" + want + "]") << name;
    }
    // The same under the candidate's own name.
    fs::remove(work / "pipe.cfg");
    // The FIFO now sits at candidate 1's own name. With no other candidate present, the lookup
    // must pass it over and find nothing.
    ASSERT_EQ(mkfifo((work / "tarvel.cfg").c_str(), 0644), 0);
    int driver_rc = 0;
    const Child_result r = Run_child([] { return Gettarvelenv("Tarvel", "ColumnX"); },
                                     [](pid_t) { return 0; }, driver_rc);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

// Candidates in order: working directory tarvel.cfg, then tarvelgx.cfg, then the same two in bin.
// Removing files[0] exposes res2, and so on. None left gives "".
TEST_F(Lookup, CandidateOrder) {
    const fs::path files[] = {work / "tarvel.cfg", work / "tarvelgx.cfg", bin / "tarvel.cfg",
                              bin / "tarvelgx.cfg"};
    for (int i = 0; i < 4; ++i)
        Write(files[i], "[Tarvel]\nOutputFileName = res" + std::to_string(i + 1) + ".txt\n");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Gettarvelenv("Tarvel", "OutputFileName"), "res" + std::to_string(i + 1) + ".txt");
        fs::remove(files[i]);
    }
    EXPECT_EQ(Gettarvelenv("Tarvel", "OutputFileName"), "");
}

// An empty value, also one left empty by a comment cut, counts as not found, so the next
// candidate, bin/tarvel.cfg, answers.
TEST_F(Lookup, EmptyValueFallsThrough) {
    Write(bin / "tarvel.cfg", "[Tarvel]\nOutputFileName=other.txt\n");
    Cfg("[Tarvel]\nOutputFileName = res.txt\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "OutputFileName"), "res.txt");
    Cfg("[Tarvel]\nOutputFileName=\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "OutputFileName"), "other.txt");
    Cfg("[Tarvel]\nOutputFileName= # none\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "OutputFileName"), "other.txt");
}

// Nothing is cached: a rewritten file is seen by the next call.
TEST_F(Lookup, EveryCallReadsAnew) {
    Cfg("[Tarvel]\nKey=1\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "1");
    Cfg("[Tarvel]\nKey=2\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "2");
}

// Candidates 1 and 2 are a directory and a FIFO. The lookup skips both and takes candidate 3 in
// bin.
TEST_F(Lookup, SpecialCandidatesSkipped) {
    Write(bin / "tarvel.cfg", "[Tarvel]\nKey=from bin\n");
    fs::create_directory(work / "tarvel.cfg");
    ASSERT_EQ(mkfifo((work / "tarvelgx.cfg").c_str(), 0644), 0);
    EXPECT_FALSE(Is_regular_file("tarvel.cfg"));
    EXPECT_FALSE(Is_regular_file("tarvelgx.cfg"));
    EXPECT_FALSE(Is_regular_file("missing.cfg"));
    // A FIFO opened for reading would block: it must not be opened at all.
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "from bin");
}

// Is_regular_file follows the link to its target. A link to a missing file is not regular.
TEST_F(Lookup, SymbolicLinksFollowed) {
    Write(root / "real.cfg", "[Tarvel]\nKey=linked\n");
    fs::create_symlink(root / "real.cfg", work / "tarvel.cfg");
    EXPECT_TRUE(Is_regular_file("tarvel.cfg"));
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "linked");
    fs::create_symlink(root / "nothing.cfg", work / "tarvelgx.cfg");
    EXPECT_FALSE(Is_regular_file("tarvelgx.cfg"));
}

// Without a directory in the program name, the program directory is the working directory with a
// trailing slash.
TEST_F(Lookup, ProgramDirectoryIsWorkingDirectory) {
    // Candidates 3 and 4 are then 1 and 2 read again: no harm.
    Lookup_set_program_name("tarvelgx");
    Cfg("[Tarvel]\nKey=here\n");
    EXPECT_EQ(Program_directory(), work.string() + "/");
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "here");
}

using LookupDeath = Cfgdir;

// The death test's child must exit with 42 after one line that names the program and the relative
// path ./tarvel.cfg.
TEST_F(LookupDeath, UnreadableFileIsInputOutputError) {
    // Reading /proc/self/mem from offset 0 fails even for root.
    fs::create_symlink("/proc/self/mem", work / "tarvel.cfg");
    ASSERT_TRUE(Is_regular_file("tarvel.cfg"));
    EXPECT_EXIT(Gettarvelenv("Tarvel", "Key"), ::testing::ExitedWithCode(42),
                "^tarvelgx: cannot read file '\\./tarvel\\.cfg'[^\n]*\n$");
}

// A mode of 000 stops a normal user's open. Root instead gets a link to a write-only kernel
// setting.
TEST_F(LookupDeath, FileWithoutReadPermission) {
    if (geteuid() != 0) {
        Cfg("[Tarvel]\nKey=1\n");
        fs::permissions(work / "tarvel.cfg", fs::perms::none);
    } else {
        // Root reads a file of mode 000; a write-only kernel setting refuses it.
        const char* write_only = "/proc/sys/vm/compact_memory";
        std::FILE* probe = std::fopen(write_only, "r");
        // The test is skipped if root can open the setting after all, or if it is not a regular
        // file.
        if (probe != nullptr || !Is_regular_file(write_only)) {
            if (probe != nullptr) std::fclose(probe);
            GTEST_SKIP() << "no regular file that root cannot open";
        }
        fs::create_symlink(write_only, work / "tarvel.cfg");
    }
    EXPECT_EXIT(Gettarvelenv("Tarvel", "Key"), ::testing::ExitedWithCode(42),
                "^tarvelgx: cannot open file '\\./tarvel\\.cfg'[^\n]*\n$");
}

// Program_path resolves links and dot components against the working directory: link gives
// bin/tarvelgx.v2.bin. Program_name drops up to two extensions.
TEST_F(Lookup, ProgramPath) {
    Write(bin / "tarvelgx.v2.bin", "");
    fs::create_symlink(bin / "tarvelgx.v2.bin", root / "link");
    fs::create_directory(work / "sub");
    struct Case {
        std::string argv0, path, name;
    } cases[] = {
        {(bin / "tarvelgx").string(), (bin / "tarvelgx").string(), "tarvelgx"},
        {(root / "link").string(), (bin / "tarvelgx.v2.bin").string(), "tarvelgx"},
        {"../bin/./tarvelgx.v2.bin", (bin / "tarvelgx.v2.bin").string(), "tarvelgx"},
        {"sub/../sub/prog.bin", (work / "sub/prog.bin").string(), "prog"},
        {"tarvelgx", (work / "tarvelgx").string(), "tarvelgx"},
        // Nothing of the name exists: the working directory and the last component.
        {"/no/such/dir/tarvelgx", (work / "tarvelgx").string(), "tarvelgx"},
        {"nodir/tarvel.gx.v2.bin", (work / "tarvel.gx.v2.bin").string(), "tarvel.gx"},
        {"/tarvelgx", "/tarvelgx", "tarvelgx"},
        {".tarvelgx", (work / ".tarvelgx").string(), ".tarvelgx"},
        {"", work.string() + "/", ""},
    };
    for (const Case& c : cases) {
        Lookup_set_program_name(c.argv0.c_str());
        EXPECT_EQ(Program_path(), c.path) << c.argv0;
        // The directory is the path up to and including its last slash.
        EXPECT_EQ(Program_directory(), c.path.substr(0, c.path.rfind('/') + 1)) << c.argv0;
        EXPECT_EQ(Program_name(), c.name) << c.argv0;
    }
}

// The path keeps its first 255 characters; the directory part, the short working directory, is
// still found and searched.
TEST_F(Lookup, ProgramPathCutTo255) {
    std::string name(300, 'p');
    Lookup_set_program_name(name.c_str());
    std::string path = Program_path();
    EXPECT_EQ(path.size(), 255u);
    EXPECT_EQ(path, (work / name).string().substr(0, 255));
    EXPECT_EQ(Program_directory(), work.string() + "/");
    Cfg("[Tarvel]\nKey=ok\n");
    EXPECT_EQ(Gettarvelenv("Tarvel", "Key"), "ok");
}

// At most two extensions are removed, and a leading dot is no extension. "a..b" loses ".b", then
// ".", leaving "a".
TEST(Names, ExtensionRemovedTwice) {
    const char* cases[][2] = {
        {"/x/tarvelgx", "tarvelgx"},
        {"/x/tarvelgx.bin", "tarvelgx"},
        {"/x/tarvelgx.v2.bin", "tarvelgx"},
        {"/x/tarvel.gx.v2.bin", "tarvel.gx"},
        {"/x/.tarvelgx", ".tarvelgx"},
        {"/x/.tarvelgx.bin", ".tarvelgx"},
        {"/x/a..b", "a"},
        {"/x/", ""},
    };
    for (const auto& c : cases) {
        Lookup_set_program_name(c[0]);
        EXPECT_EQ(Program_name(), c[1]) << c[0];
    }
    // A plain TEST has no fixture TearDown, so the name is reset here.
    Lookup_set_program_name("");
}

// Upper-casing goes byte by byte: bytes from 128 up stay as they are, and an embedded NUL is kept
// with the length 3.
TEST(Strupcase, BytewiseUnderTheEnvironmentLocale) {
    std::setlocale(LC_CTYPE, "");
    EXPECT_EQ(Strupcase("Tarvel col_x 1=a"), "TARVEL COL_X 1=A");
    // Bytes from 128 up are single bytes, never characters of a multibyte locale.
    EXPECT_EQ(Strupcase("\xe4\xc3\xa4z"), "\xe4\xc3\xa4Z");
    EXPECT_EQ(Strupcase(std::string("a\0b", 3)), std::string("A\0B", 3));
    // The C locale is restored so that later tests do not run under the environment's.
    std::setlocale(LC_CTYPE, "C");
}

// Only the first 255 bytes are kept; shorter texts come back unchanged.
TEST(Cut255, ShortTexts) {
    EXPECT_EQ(Cut255(std::string(256, 'a')), std::string(255, 'a'));
    EXPECT_EQ(Cut255("abc"), "abc");
}
