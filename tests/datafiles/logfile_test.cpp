// The log file, the allocation lines and tables, the common stop and the
// input/output error report.
#include "datafiles/logfile.hpp"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "datafiles/iofail.hpp"
#include "tests/support/allocations.hpp"
#include "tests/support/same.hpp"
#include "tests/support/tempdir.hpp"

namespace {

// Test programs run side by side under ctest: names carry the id of the
// test program, taken once, so that a death test's child writes where its
// parent reads.
const std::string Process_tag = std::to_string(getpid());

std::string temp_name(const char* base) {
    return testing::TempDir() + "logfile_test_" + Process_tag + "_" + base;
}

// The one place the version text is spelled: every other test takes the
// program's constant, which the title and the first line of each file show.
TEST(Logfile, VersionText) { EXPECT_STREQ(Version_text, "Tarvelonix v2.12a-20080419"); }

TEST(Logfile, CreateEmptiesAndEveryWriteReachesTheFile) {
    std::string name = temp_name("a.log");
    std::ofstream(name) << "old content that must go\n";
    Logfile log;
    Log_create(log, name);
    EXPECT_TRUE(Same_bytes(Read_file(name), std::string(Version_text) + " has started ...\n"));
    Log_write(log, "Allocating ");   // no line end: still in the file at once
    EXPECT_TRUE(
        Same_bytes(Read_file(name), std::string(Version_text) + " has started ...\nAllocating "));
    Log_line(log, "x");
    EXPECT_TRUE(Same_bytes(Read_file(name),
                           std::string(Version_text) + " has started ...\nAllocating x\n"));
    Log_close(log);
    EXPECT_EQ(log.f, nullptr);
}

TEST(LogfileDeath, FailingFileOperationsAreTheIoReport) {
    EXPECT_EXIT(Io_failure("write", "x"), testing::ExitedWithCode(42),
                "^tarvelgx: cannot write file 'x'\n$");
    Logfile log;
    EXPECT_EXIT(
        Log_create(log, "/nonexistent-dir/t.log"), testing::ExitedWithCode(42),
        "^tarvelgx: cannot create file '/nonexistent-dir/t.log': No such file or directory\n$");
    EXPECT_EXIT(
        {
            Logfile full;
            full.name = "/dev/full";
            full.f = std::fopen("/dev/full", "w");
            Log_line(full, "x");
        },
        testing::ExitedWithCode(42),
        "^tarvelgx: cannot write file '/dev/full': No space left on device\n$");
    // Memory that runs out before there is a log to say so in: the report
    // itself asks for none. Nor does any other report: a write can fail
    // when memory has run out too.
    EXPECT_EXIT(
        {
            Logfile none;
            Tables t;
            Failing_allocation = Allocations + 1;
            Stop_short_of_memory(none, t, false);
        },
        testing::ExitedWithCode(42), "^tarvelgx: there is not enough memory\n$");
    EXPECT_EXIT(
        {
            errno = ENOSPC;
            Failing_allocation = Allocations + 1;
            Io_failure("write", "tarvel\n.out");
        },
        testing::ExitedWithCode(42),
        "^tarvelgx: cannot write file 'tarvel\\\\n.out': No space left on device\n$");
    EXPECT_EXIT(
        {
            Failing_allocation = Allocations + 1;
            Io_failure_display(":0");
        },
        testing::ExitedWithCode(42), "^tarvelgx: cannot use display ':0': the connection is lost\n$");
}

// The report can end a run while worker threads still read the tables: it
// ends the process at once, so no static destructor and no exit handler runs
// under them; its line is out by then.
TEST(LogfileDeath, TheReportRunsNoExitHandler) {
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            errno = 0;
            Io_failure("write", "x");
        },
        testing::ExitedWithCode(42), testing::Eq("tarvelgx: cannot write file 'x'\n"));
}

// Control bytes, DEL and the UTF-8 forms of the C1 controls in a name are
// written escaped, so that the report stays one line and a terminal obeys
// nothing in it; every other byte, a backslash too, stands as it is (names in
// any encoding are ordinary). So is the name of a display that is lost.
TEST(LogfileDeath, TheReportNamesAnyFileOnOneLine) {
    const struct {
        std::string name, shown;
    } cases[] = {
        {"two\nlines.dat", "two\\nlines.dat"},
        {"tab\tcr\r.dat", "tab\\tcr\\r.dat"},
        {std::string("nul\0esc\x1b del\x7f", 13), "nul\\x00esc\\x1b del\\x7f"},
        {"us\x1f sp\x20.dat", "us\\x1f sp .dat"},
        {"csi\xc2\x9b" "31m first\xc2\x80 last\xc2\x9f",
         "csi\\xc2\\x9b31m first\\xc2\\x80 last\\xc2\\x9f"},
        {"nbsp\xc2\xa0 lone\x9b latin\xe9 cut\xc2", "nbsp\xc2\xa0 lone\x9b latin\xe9 cut\xc2"},
        {"caf\xc3\xa9 back\\slash 'q'.dat", "caf\xc3\xa9 back\\slash 'q'.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EXIT(
            {
                errno = 0;
                Io_failure("write", c.name);
            },
            testing::ExitedWithCode(42),
            testing::Eq("tarvelgx: cannot write file '" + c.shown + "'\n"))
            << c.shown;
    for (const auto& c : cases)
        EXPECT_EXIT(
            Io_failure_display(c.name), testing::ExitedWithCode(42),
            testing::Eq("tarvelgx: cannot use display '" + c.shown + "': the connection is lost\n"))
            << c.shown;
}

// A name of some kilobytes (a display's can be any length) makes a report
// longer than its room: it is cut, and still ends its one line.
TEST(LogfileDeath, AReportPastItsRoomIsCutToOneLine) {
    const std::string name(8000, '\x01');   // 32000 bytes escaped
    auto one_cut_line = [](const std::string& err) {
        return err.starts_with("tarvelgx: cannot use display '\\x01") && err.size() > 4096 &&
               err.size() < 32000 && err.find('\n') == err.size() - 1;
    };
    EXPECT_EXIT(Io_failure_display(name), testing::ExitedWithCode(42),
                testing::Truly(one_cut_line));
}

struct Headcase {
    int Lo1, Lo2, Hi1, Hi2;
    char Name;
    const char* head;
};

const Headcase head_cases[] = {
    {1, 1, 120, 1, 'X', "Allocating X[1..120,1..1] ............"},
    {0, 0, 120, 4, 'A', "Allocating A[0..120,0..4] ............"},
    {1, 1, 0, 1, 'X', "Allocating X[1..0,1..1] .............."},
    {0, 0, 2147483647, 6, 'R', "Allocating R[0..2147483647,0..6] ....."},
    {-2147483647 - 1, 1, -2147483647 - 1, 1, 'q', "Allocating q[-2147483648..-2147483648,"},
    {1, 1, 1234567, 1234567, 'd', "Allocating d[1..1234567,1..1234567] .."},
};

TEST(Placematrix, HeadIsThirtyEightCharacters) {
    for (const Headcase& c : head_cases)
        EXPECT_EQ(Allocation_head(c.Lo1, c.Lo2, c.Hi1, c.Hi2, c.Name), c.head);
}

TEST(Placematrix, CreatesTheFiveTablesAndLogsThem) {
    for (int nmax : {0, 120}) {
        std::string name = temp_name("alloc.log");
        Logfile log;
        Log_create(log, name);
        Tables t;
        Placematrix(log, t, false, 1, 1, nmax, 1, 'X');
        Placematrix(log, t, false, 1, 1, nmax, 1, 'y');
        Placematrix(log, t, false, 1, 1, nmax, 1, 'D');
        Placematrix(log, t, false, 0, 0, nmax, 4, 'a');
        Placematrix(log, t, false, 0, 0, nmax, 6, 'R');
        Log_close(log);
        ASSERT_TRUE(t.X.exists() && t.Y.exists() && t.D.exists() && t.A.exists() && t.R.exists());
        EXPECT_EQ(t.X.hi, nmax);
        EXPECT_EQ(t.R.hi, nmax);
        // The last entry of every range is usable (a sanitizer build checks the bounds).
        t.A(nmax, 4) = 1.0L;
        t.R(nmax, 6) = 2.0L;
        if (nmax > 0) t.X[nmax] = t.Y[nmax] = t.D[nmax] = 3.0L;
        std::string n = std::to_string(nmax);
        std::string dots = nmax == 0 ? ".............." : "............";
        EXPECT_TRUE(Same_bytes(Read_file(name), std::string(Version_text) +
                                                    " has started ...\n"
                                                    "Allocating X[1.." +
                                                    n + ",1..1] " + dots +
                                                    "successful.\n"
                                                    "Allocating y[1.." +
                                                    n + ",1..1] " + dots +
                                                    "successful.\n"
                                                    "Allocating D[1.." +
                                                    n + ",1..1] " + dots +
                                                    "successful.\n"
                                                    "Allocating a[0.." +
                                                    n + ",0..4] " + dots +
                                                    "successful.\n"
                                                    "Allocating R[0.." +
                                                    n + ",0..6] " + dots + "successful.\n"));
    }
}

struct Failcase {
    int Hi1;
    char Name;
    const char* head;
};

TEST(PlacematrixDeath, FailedCreationLogsAndStops) {
    const Failcase cases[] = {
#ifndef __SANITIZE_ADDRESS__
        // 240 GB: more than the machine can give.
        {2147483647, 'R', "Allocating R[0..2147483647,0..6] ....."},
#endif
        {-1, 'X', "Allocating X[1..-1,1..1] ............."},
        {-5, 'A', "Allocating A[0..-5,0..6] ............."},
        {10, 'Q', "Allocating Q[0..10,0..6] ............."},
    };
    for (const Failcase& c : cases) {
        std::string name = temp_name("fail.log");
        int lo = c.Name == 'X' ? 1 : 0, hi2 = c.Name == 'X' ? 1 : 6;
        EXPECT_EXIT(
            {
                Logfile log;
                Log_create(log, name);
                Tables t;
                Placematrix(log, t, false, 1, 1, 10, 1, 'X');
                Placematrix(log, t, true, lo, lo, c.Hi1, hi2, c.Name);
            },
            testing::ExitedWithCode(0), "");
        EXPECT_TRUE(Same_bytes(Read_file(name),
                               std::string(Version_text) +
                                   " has started ...\n"
                                   "Allocating X[1..10,1..1] .............successful.\n" +
                                   std::string(c.head) + "failed.\nThere is not enough memory!\n"));
    }
}

TEST(StoppedDeath, ExitsWithZeroAndFlushesOpenFiles) {
    std::string name = temp_name("open.txt");
    EXPECT_EXIT(
        {
            Tables t;
            t.X.e.reset(new long double[3]);
            std::FILE* f = std::fopen(name.c_str(), "w");
            std::fputs("held in the buffer", f);
            Stopped(t, true);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(Same_bytes(Read_file(name), "held in the buffer"));
}

}   // namespace
