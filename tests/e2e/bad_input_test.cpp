// Bad input, nothing lost: runs of the built program (and of the static one when
// it is built) in fresh working directories with the memory driver, keys on
// standard input. Each failure must end with its log line and exit status 0, or
// with the one-line input/output report and 42; never a signal or a hang.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <tuple>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "datafiles/logfile.hpp"
#include "tests/support/ci.hpp"
#include "tests/support/program.hpp"
#include "tests/support/same.hpp"
#include "tests/support/testdata.hpp"

namespace {

const std::string Started = std::string(Version_text) + " has started ...";
const std::string Stopped_nicely = std::string(Version_text) + " has stopped nicely.";
const std::string Too_few = "The number of data is less than two!";
const std::string F3 = "\x1bOR", F4 = "\x1bOS";

// The time limit of the runs that take tens of seconds on an idle machine.
// Only a hang reaches it: with every core busy they take several minutes.
constexpr unsigned Long_run_s = 600;

// One run of the program under test in dir; a run longer than seconds dies of
// SIGALRM, so that a hang fails instead of blocking.
Outcome Run_in(const std::string& program, const Temp_dir& dir,
               const std::vector<std::string>& args, const std::string& keys,
               unsigned seconds = 60) {
    Program_setup setup;
    setup.program = program;
    setup.seconds = seconds;
    return Run_program(dir, args, keys, setup);
}

std::vector<std::string> Normal_log(int n) {
    const std::string N = std::to_string(n);
    return {Started,
            Allocated("X[1.." + N + ",1..1]"),
            Allocated("Y[1.." + N + ",1..1]"),
            Allocated("D[1.." + N + ",1..1]"),
            Allocated("A[0.." + N + ",0..4]"),
            Allocated("R[0.." + N + ",0..6]"),
            "Sorting ...",
            Stopped_nicely};
}

int Count_lines(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// Where text has a control byte other than a line end, DEL or the UTF-8 form
// of a C1 control; npos where it has none.
std::size_t First_control_byte(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char b = text[i], next = i + 1 < text.size() ? text[i + 1] : 0;
        if ((b < 0x20 && b != '\n') || b == 0x7f || (b == 0xc2 && next >= 0x80 && next <= 0x9f))
            return i;
    }
    return std::string::npos;
}

class BadInput : public ::testing::TestWithParam<std::string> {
protected:
    const std::string& program() const { return GetParam(); }
    // The case's directory: the memory driver's configuration plus keys, and the data.
    void Prepare(const std::string& keys, const std::string& data) {
        dir.write("tarvel.cfg", Memory_cfg + keys);
        dir.write("data.dat", data);
    }
    Temp_dir dir;
};

}   // namespace

// A name that names nothing, a directory, a pipe or a device that never ends:
// the two lines of the error box, never a run that blocks or reads for ever.
TEST_P(BadInput, DataFileThatCannotBeOpenedLogsTwoLines) {
    Prepare("", "");
    ASSERT_EQ(mkdir(dir.file("adir.dat").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("pipe.dat").c_str(), 0644), 0);
    for (const std::string name : {"nothere.dat", "adir.dat", "pipe.dat", "/dev/zero"}) {
        Outcome o = Run_in(program(), dir, {name}, "q", 20);
        EXPECT_EQ(o.status, 0) << o;
        const std::vector<std::string> want{
            Started, "Input file (" + name + ") cannot be read!",
            "Check the configuration file and/or the first command line parameter!"};
        EXPECT_EQ(dir.lines("tarvel.log"), want);
    }
}

// A data file that gives no point, or one: the check for two points.
TEST_P(BadInput, FilesWithoutTwoPointsStopAtTheCheck) {
    const std::string cases[] = {
        "",      "   \n\t\t\n\r\n  \n", std::string(4096, ' '), "nan nan\ninf 1\n",
        "1 2\n", "x y\n1 2 3\n# 3 4\n"};
    for (const std::string& data : cases) {
        Temp_dir d;
        d.write("tarvel.cfg", Memory_cfg);
        d.write("data.dat", data);
        Outcome o = Run_in(program(), d, {"data.dat"}, "q");
        EXPECT_EQ(o.status, 0) << o << " data: " << data;
        std::vector<std::string> log = d.lines("tarvel.log");
        ASSERT_EQ(log.size(), 7u) << data;
        EXPECT_EQ(log.back(), Too_few) << data;
        EXPECT_FALSE(d.exists("tarvel.out"));
    }
}

// Random bytes, and a soup of number characters: any stop of the catalogue
// with status 0, never a signal or a hang.
TEST_P(BadInput, BinaryAndGarbledDataEndCleanly) {
    const std::string soup = "0123456789.eE+-   \t\n\r\n";
    for (unsigned seed = 1; seed <= 6; seed++) {
        std::mt19937 gen(seed);
        std::string data(size_t(20000 + seed * 5000), '\0');
        for (char& c : data) c = seed % 2 ? char(gen() & 0xFF) : soup[gen() % soup.size()];
        Temp_dir d;
        d.write("tarvel.cfg", Memory_cfg);
        d.write("data.dat", data);
        Outcome o = Run_in(program(), d, {"data.dat"}, "5x" + F3 + "-`q");
        EXPECT_EQ(o.status, 0) << o << " seed " << seed;
        EXPECT_EQ(o.err, "") << "seed " << seed;
        std::vector<std::string> log = d.lines("tarvel.log");
        ASSERT_FALSE(log.empty()) << "seed " << seed;
        const std::string& last = log.back();
        EXPECT_TRUE(last == Too_few || last == Stopped_nicely ||
                    last.starts_with("Duplicated independent value at ") ||
                    last.ends_with(" iterations are not enough!"))
            << "seed " << seed << ": " << last;
    }
}

TEST_P(BadInput, HugeDataFileRunsNormally) {
    const int n = 200000;
    Prepare("", Noisy_sine(n, 0.001));
    Outcome o = Run_in(program(), dir, {"data.dat"}, "5" + F3 + "q", Long_run_s);
    EXPECT_EQ(o.status, 0) << o;
    EXPECT_EQ(dir.lines("tarvel.log"), Normal_log(n));
    EXPECT_GT(Count_lines(dir.read("tarvel.out")), n);
    EXPECT_EQ(Count_lines(dir.read("tarvel.cal")), 4);   // three head lines and the row
}

// Lines of thousands of characters: long tokens count by their first 30 bytes,
// columns past the examined ones and long blank runs are passed over.
TEST_P(BadInput, LongLinesRunNormally) {
    std::string data;
    for (int i = 0; i < 50; i++) {
        data += std::string(3000, ' ') + std::to_string(i) + "\t" + std::to_string(i % 7) + ".5";
        data += " " + std::string(5000, '7') + " " + std::string(4000, 'z') + "\r\n";
        data += std::string(6000, '\t') + "\n";
    }
    // Tokens of thousands of bytes are read from their first 30 only.
    data += "50." + std::string(10000, '0') + "1 1.25" + std::string(8000, '0') + "9\n";
    Prepare("", data);
    Outcome o = Run_in(program(), dir, {"data.dat"}, "5q");
    EXPECT_EQ(o.status, 0) << o;
    EXPECT_EQ(dir.lines("tarvel.log"), Normal_log(51));
}

// Values at the ends of the extended range, and tokens that are no numbers.
TEST_P(BadInput, ExtremeValuesEndWithoutCrashOrHang) {
    auto column = [](auto f) {
        std::string text;
        for (int i = 1; i <= 30; i++) text += f(i) + "\n";
        return text;
    };
    const std::string cases[] = {
        column([](int i) { return std::to_string(i) + (i % 2 ? " 1e4000" : " -1e4000"); }),
        column([](int i) { return std::to_string(i) + " " + std::to_string(i % 5) + "e-4000"; }),
        column([](int i) { return std::to_string(i) + "e4000 " + std::to_string(i % 3); }),
        column([](int i) { return std::to_string(i) + "e-4000 " + std::to_string(i % 3); }),
        column([](int i) { return std::to_string(i) + "e-4000 1e4000"; }),
        column([](int i) {
            return std::string(i % 2 ? "-" : "") + std::to_string(i) + "e4900 " + std::to_string(i) +
                   "e-4900";
        }),
        column([](int i) { return std::to_string(i) + " 1 1e-4000"; }),
        column([](int i) { return std::to_string(i) + " 1 1e4000"; }),
        column([](int i) { return std::to_string(i) + " " + std::to_string(i) + " 0"; }),
        column([](int i) {
            return std::to_string(i) + (i % 3 ? " nan" : " 2") + "\nnan " + std::to_string(i);
        }),
        column([](int i) { return std::to_string(i) + " 1e5000 1e-5000 NaN Inf -inf"; }),
    };
    const std::string keys = "5" + F3 + "x\x1b[A\x1b[C`X-9" + F3 + "q";
    int k = 0;
    for (const std::string& data : cases) {
        Temp_dir d;
        d.write("tarvel.cfg", Memory_cfg + "ColumnError = 3\n");
        d.write("data.dat", data);
        Outcome o = Run_in(program(), d, {"data.dat"}, keys, 60);
        EXPECT_EQ(o.status, 0) << o << " case " << k;
        EXPECT_EQ(o.err, "") << "case " << k;
        std::vector<std::string> log = d.lines("tarvel.log");
        ASSERT_FALSE(log.empty()) << "case " << k;
        const std::string& last = log.back();
        EXPECT_TRUE(last == Stopped_nicely || last == Too_few ||
                    last.ends_with(" iterations are not enough!"))
            << "case " << k << ": " << last;
        k++;
    }
}

// /proc/self/mem opens for reading, but reading its start fails: as the
// configuration, before the log exists; as the data file, after its start line.
TEST_P(BadInput, UnreadableFilesAreTheIoReport) {
    ASSERT_EQ(symlink("/proc/self/mem", dir.file("tarvel.cfg").c_str()), 0);
    dir.write("data.dat", Noisy_sine(20));
    Outcome o = Run_in(program(), dir, {"data.dat"}, "q");
    EXPECT_EQ(o.status, 42) << o;
    EXPECT_EQ(Count_lines(o.err), 1) << o.err;
    EXPECT_NE(o.err.find("tarvel.cfg"), std::string::npos) << o.err;
    EXPECT_FALSE(dir.exists("tarvel.log"));

    Temp_dir d;
    d.write("tarvel.cfg", Memory_cfg);
    // A line feed in the name is written escaped: still one line.
    for (const std::string name : {"mem.dat", "mem\nline\tfeed.dat"}) {
        ASSERT_EQ(symlink("/proc/self/mem", d.file(name).c_str()), 0);
        o = Run_in(program(), d, {name}, "q");
        EXPECT_EQ(o.status, 42) << o;
        EXPECT_EQ(Count_lines(o.err), 1) << o.err;
        const std::string shown = name == "mem.dat" ? name : "mem\\nline\\tfeed.dat";
        EXPECT_NE(o.err.find("'" + shown + "'"), std::string::npos) << o.err;
        EXPECT_EQ(d.lines("tarvel.log"), std::vector<std::string>{Started});
    }
}

// A directory named tarvel.cfg is skipped: the keys come from the file named
// after the program, the second candidate.
TEST_P(BadInput, DirectoryNamedLikeTheConfigurationIsSkipped) {
    ASSERT_EQ(mkdir(dir.file("tarvel.cfg").c_str(), 0755), 0);
    std::string name = program().substr(program().rfind('/') + 1);
    dir.write(name.substr(0, name.find('.')) + ".cfg", Memory_cfg);
    dir.write("data.dat", Noisy_sine(20));
    Outcome o = Run_in(program(), dir, {"data.dat"}, "q");
    EXPECT_EQ(o.status, 0) << o;
    EXPECT_EQ(dir.lines("tarvel.log"), Normal_log(20));
}

// 20 MB read anew at every lookup: long lines, comments, other sections.
TEST_P(BadInput, HugeConfigurationRunsNormally) {
    std::string cfg = Memory_cfg;
    cfg.reserve(21u << 20);
    const std::string filler[] = {
        "# " + std::string(1000, 'c') + "\n", "Other" + std::string(300, 'K') + " = 1\n",
        std::string(700, ' ') + "\n", "LongKey = " + std::string(4000, 'v') + "\n"};
    for (int i = 0; cfg.size() < (20u << 20); i++) cfg += filler[i % 4];
    cfg += "[Other]\nGraphGRXDriver = nothing\n";
    dir.write("tarvel.cfg", cfg);
    dir.write("data.dat", Noisy_sine(20));
    Outcome o = Run_in(program(), dir, {"data.dat"}, "5q", Long_run_s);
    EXPECT_EQ(o.status, 0) << o;
    EXPECT_EQ(dir.lines("tarvel.log"), Normal_log(20));
}

// A file the run cannot write: the one-line report naming it, status 42, and
// the log kept as far as it had come.
TEST_P(BadInput, UnwritableResultFilesAreTheIoReport) {
    struct Case {
        std::string keys, input, file;
        bool log_made;
    };
    const Case cases[] = {
        {"OutputFileName = nodir/out.txt\n", "q", "nodir/out.txt", true},
        {"OutputFileName = /dev/full\n", "q", "/dev/full", true},
        {"CalcDataFileName = nodir/calc.txt\n", F3 + "q", "nodir/calc.txt", true},
        {"CalcDataFileName = /dev/full\n", F3 + "q", "/dev/full", true},
        {"LogFileName = /dev/full\n", "q", "/dev/full", false},
        {"LogFileName = nodir/run.log\n", "q", "nodir/run.log", false},
    };
    for (const Case& c : cases) {
        Temp_dir d;
        d.write("tarvel.cfg", Memory_cfg + c.keys);
        d.write("data.dat", Noisy_sine(20));
        Outcome o = Run_in(program(), d, {"data.dat"}, c.input);
        EXPECT_EQ(o.status, 42) << o << " keys " << c.keys;
        EXPECT_EQ(Count_lines(o.err), 1) << o.err;
        EXPECT_NE(o.err.find(c.file), std::string::npos) << o.err;
        if (!c.log_made) {
            EXPECT_FALSE(d.exists("tarvel.log")) << c.keys;
            continue;
        }
        std::vector<std::string> log = d.lines("tarvel.log");
        std::vector<std::string> want = Normal_log(20);
        want.pop_back();   // no stop line: the report ends the run
        EXPECT_EQ(log, want) << c.keys;
    }
}

// Every name the program writes on standard error shows its control bytes
// and the UTF-8 forms of the C1 controls escaped, so that a name can neither
// break the line nor steer the terminal (ESC [ and U+009B both start a
// control sequence): the data file in the error box (which goes to standard
// error without a display), a file of the input/output report and a display
// that cannot be opened. The log keeps the names as they are.
TEST_P(BadInput, NamesOnStandardErrorCarryNoControlByte) {
    const std::string name = "e\x1b[31m\x1f\xc2\x9b" "x", shown = "e\\x1b[31m\\x1f\\xc2\\x9bx";
    struct Case {
        std::string cfg, arg, display;
        int status;
        std::string shown;
    };
    const Case cases[] = {
        {Memory_cfg, name + "\n.dat", "", 0, shown + "\\n.dat"},
        {Memory_cfg, name + "dir", "", 0, shown + "dir"},
        {Memory_cfg + "OutputFileName = " + name + "/out\n", "data.dat", "", 42, shown + "/out"},
        {Memory_cfg + "CalcDataFileName = " + name + "/cal\n", "data.dat", "", 42, shown + "/cal"},
        {Memory_cfg + "LogFileName = " + name + "/log\n", "data.dat", "", 42, shown + "/log"},
        {"", "data.dat", name + "\n:0", 0, shown + "\\n:0"},
    };
    for (const Case& c : cases) {
        Temp_dir d;
        d.write("tarvel.cfg", c.cfg);
        d.write("data.dat", Noisy_sine(20));
        ASSERT_EQ(mkdir(d.file(name + "dir").c_str(), 0755), 0);
        Program_setup setup;
        setup.program = program();
        setup.display = c.display;
        const Outcome o = Run_program(d, {c.arg}, F3 + "q", setup);
        EXPECT_EQ(o.status, c.status) << o;
        EXPECT_NE(o.err.find(c.shown), std::string::npos) << o;
        EXPECT_EQ(First_control_byte(o.err), std::string::npos) << o;
    }
    Temp_dir d;
    d.write("tarvel.cfg", Memory_cfg);
    ASSERT_EQ(Run_in(program(), d, {name + ".dat"}, "q").status, 0);
    EXPECT_EQ(d.lines("tarvel.log").at(1), "Input file (" + name + ".dat) cannot be read!");
}

// Standard error a pipe whose reader has gone (a launcher that has quit,
// "2>&1 | head"): writing to it fails like any other write, it is no signal.
// The error box's lines, which go to standard error without a display, still
// reach the log and the stop still ends with 0; the input/output report still
// ends with 42, the log kept as far as it had come.
TEST_P(BadInput, ClosedPipeOnStandardErrorEndsNoRun) {
    struct Case {
        std::string keys, data_file;
        int status;
        std::vector<std::string> log;
    };
    std::vector<std::string> before_stop = Normal_log(20);
    before_stop.pop_back();
    const Case cases[] = {
        {"",
         "nosuch.dat",
         0,
         {Started, "Input file (nosuch.dat) cannot be read!",
          "Check the configuration file and/or the first command line parameter!"}},
        {"OutputFileName = /dev/full\n", "data.dat", 42, before_stop},
        {"", "data.dat", 0, Normal_log(20)},
    };
    for (const Case& c : cases) {
        Temp_dir d;
        d.write("tarvel.cfg", Memory_cfg + c.keys);
        d.write("data.dat", Noisy_sine(20));
        Program_setup setup;
        setup.program = program();
        setup.broken_stderr = true;
        Outcome o = Run_program(d, {c.data_file}, "q", setup);
        EXPECT_EQ(o.status, c.status) << o << " keys " << c.keys << c.data_file;
        EXPECT_EQ(o.signal, 0) << c.keys << c.data_file;
        EXPECT_EQ(d.lines("tarvel.log"), c.log) << c.keys << c.data_file;
    }
}

// A file-size limit (ulimit -f) that a write reaches: a failed write, not the
// end of the run by SIGXFSZ with the file cut. The log, output and calc files
// end the run with the report naming the file and 42 (the output file in the
// middle of the coefficient table, while worker threads still build the rows
// ahead); an image with its log line and 0, and no part of it left. The
// program is copied beside the run's files, where its images go; the output
// file goes to /dev/null, which no size limit reaches, where another file is
// to reach the limit first.
TEST_P(BadInput, FileSizeLimitIsAFailedWrite) {
    struct Case {
        const char* file;
        std::string cfg;
        int points;
        std::string keys;
        long limit;   // bytes
    };
    std::string rows;   // 60 calc rows, some 5 kB
    for (int i = 0; i < 60; ++i) rows += F3;
    const Case cases[] = {
        {"tarvel.log", "", 20, "q", 200},
        {"tarvel.out", "", 20000, "q", 1 << 20},
        {"tarvel.cal", "OutputFileName = /dev/null\n", 20, rows + "q", 4096},
        {"tarve000.png", "OutputFileName = /dev/null\n", 20, F4 + "q", 4096},
    };
    for (const Case& c : cases) {
        Temp_dir d;
        std::filesystem::copy_file(program(), d.file("tarvelgx"));
        d.write("tarvel.cfg", Memory_cfg + c.cfg);
        d.write("data.dat", Noisy_sine(c.points));
        Program_setup setup;
        setup.program = d.file("tarvelgx");
        setup.file_size = c.limit;
        const Outcome o = Run_program(d, {"data.dat"}, c.keys, setup);
        EXPECT_EQ(o.signal, 0) << c.file;
        if (std::string(c.file).ends_with(".png")) {
            EXPECT_EQ(o.status, 0) << o;
            EXPECT_EQ(o.err, "");
            std::vector<std::string> want = Normal_log(c.points);
            want.back() = "The image file creating has failed!";
            EXPECT_EQ(d.lines("tarvel.log"), want);
            EXPECT_FALSE(d.exists(c.file));
        } else {
            EXPECT_EQ(o.status, 42) << o << c.file;
            EXPECT_EQ(o.err, "tarvelgx: cannot write file '" + std::string(c.file) +
                                 "': File too large\n");
            EXPECT_EQ(std::filesystem::file_size(d.file(c.file)), std::uintmax_t(c.limit))
                << c.file;
        }
    }
}

// Started with standard descriptors closed (<&- >&- 2>&-): the files hold
// what they hold when the descriptors are open, and a line meant for standard
// error reaches no file: not the log created first, whatever the run ends
// in (the end of input, the input/output report, a display that cannot be
// opened). So also where there is no /dev/null to fill them with (an empty
// /dev, as in a chroot without it).
TEST_P(BadInput, ClosedStandardDescriptorsLeaveTheFilesAlone) {
    struct Case {
        const char* name;
        std::string cfg;
        bool out_dir;   // tarvel.out a directory: the report at the first pass
        int status;
        bool said;   // a line on standard error
    };
    const Case cases[] = {
        {"quit", Memory_cfg, false, 0, false},
        {"report", Memory_cfg, true, 42, true},
        {"no display", "[Tarvel]\nGraphGRXDriver = xwin\n", false, 0, true},
    };
    const std::vector<int> closings[] = {{}, {0}, {1}, {2}, {0, 1, 2}};
    for (const Case& c : cases) {
        std::string want_log;
        for (bool no_dev : {false, true})
            for (const std::vector<int>& closed : closings) {
                std::string trace = c.name + std::string(no_dev ? ", no /dev" : "") + ", closed:";
                for (int fd : closed) {
                    trace += ' ';
                    trace += std::to_string(fd);
                }
                Temp_dir d;
                d.write("tarvel.cfg", c.cfg);
                d.write("data.dat", Noisy_sine(20));
                if (c.out_dir) {
                    ASSERT_EQ(mkdir(d.file("tarvel.out").c_str(), 0755), 0);
                }
                Program_setup setup;
                setup.program = program();
                setup.closed = closed;
                setup.no_dev = no_dev;
                const Outcome o = Run_program(d, {"data.dat"}, "q", setup);
                if (o.status == Setup_failed) {
                    if (In_ci()) FAIL() << "no mount namespace for an empty /dev";
                    GTEST_SKIP() << "no mount namespace for an empty /dev (a failure in CI)";
                }
                EXPECT_EQ(o.status, c.status) << o << trace;
                const std::string log = d.read("tarvel.log");
                EXPECT_EQ(log.find("tarvelgx:"), std::string::npos) << trace << "\n" << log;
                if (want_log.empty()) {
                    want_log = log;
                } else {
                    EXPECT_TRUE(Same_bytes(log, want_log)) << trace;
                }
                const bool err_open = std::find(closed.begin(), closed.end(), 2) == closed.end();
                EXPECT_EQ(o.err.starts_with("tarvelgx: "), c.said && err_open) << o << trace;
            }
    }
}

// Standard output and error closed, as ">&- 2>&-": the calc file, the first
// file created after the log, is no stand-in for standard error. A later pass
// that cannot create the output file ends with the report and 42, the calc
// file keeping its rows alone.
TEST_P(BadInput, ClosedStandardErrorIsNotTheCalcFile) {
    Prepare("", Noisy_sine(20));
    Program_setup setup;
    setup.program = program();
    setup.closed = {1, 2};
    Program run(dir, {"data.dat"}, setup);
    run.send(F3);
    ASSERT_TRUE(Wait_for([&] { return Count_lines(dir.read("tarvel.cal")) == 4; }));
    std::filesystem::remove(dir.file("tarvel.out"));
    ASSERT_EQ(mkdir(dir.file("tarvel.out").c_str(), 0755), 0);
    run.send("5");
    EXPECT_EQ(run.finish(), 42);
    const std::string cal = dir.read("tarvel.cal");
    EXPECT_EQ(Count_lines(cal), 4) << cal;
    EXPECT_EQ(cal.find("tarvelgx:"), std::string::npos) << cal;
}

// A process limit that leaves the run fewer threads than it asks for, or none
// (ulimit -u): the files are those of a run without the limit, and the run
// ends as always. The program is copied to a directory its limited user may
// write (a test as root runs it as a user of its own).
TEST_P(BadInput, RunUnderAProcessLimitWritesTheSameFiles) {
    const std::string keys = "2" + F3 + "x" + F3 + "q";
    Prepare("ErrorValue = 0.05\n", Noisy_sine(20000, 0.0005));
    ASSERT_EQ(Run_in(program(), dir, {"data.dat"}, keys).status, 0);
    ASSERT_EQ(dir.lines("tarvel.log"), Normal_log(20000));
    const std::string files[] = {"tarvel.log", "tarvel.out", "tarvel.cal"};
    for (long limit : {1, 3}) {
        Temp_dir d;
        ASSERT_EQ(chmod(d.path().c_str(), 0777), 0);
        std::filesystem::copy_file(program(), d.file("tarvelgx"));
        d.write("tarvel.cfg", dir.read("tarvel.cfg"));
        d.write("data.dat", dir.read("data.dat"));
        Program_setup setup;
        setup.program = d.file("tarvelgx");
        setup.max_processes = limit;
        const Outcome o = Run_program(d, {"data.dat"}, keys, setup);
        EXPECT_EQ(o.status, 0) << o << " limit " << limit;
        EXPECT_EQ(o.signal, 0) << " limit " << limit;
        for (const std::string& f : files)
            EXPECT_TRUE(Same_bytes(d.read(f), dir.read(f))) << f << ", limit " << limit;
    }
}

TEST_P(BadInput, ImageInMissingDirectoryStopsWithItsLogLine) {
    Prepare("ImageBaseFileName = no_such_dir_e2e/img\n", Noisy_sine(20));
    Outcome o = Run_in(program(), dir, {"data.dat"}, F4 + "q");
    EXPECT_EQ(o.status, 0) << o;
    std::vector<std::string> want = Normal_log(20);
    want.back() = "The image file creating has failed!";
    EXPECT_EQ(dir.lines("tarvel.log"), want);
}

namespace {

// Points from 0 to 49 and one at 1e30: the curve's step shrinks by the
// steepness on the screen, about 1e33 there, so the formula alone would take
// some 1e36 samples in the first pass.
std::string Runaway_data() {
    std::string data;
    for (int i = 0; i < 50; i++) data += std::to_string(i) + " " + std::to_string(i % 7) + ".5\n";
    return data + "1e30 1\n";
}

struct Sampling_case {
    const char* name;
    std::string cfg, data, keys;
    std::string last_x;   // X[N] as the curve table writes it
};

// Passes whose samples would never end without the sampling budget: the
// runaway data, and zooms in by 1e-19, 2e-5, 5e-301 and 0.92 to the 200th
// (the SizingSteps 0.4999999999999999999, 0.49999, -1e300 and the default).
// The last key writes the curve table of the view it leaves.
const Sampling_case Sampling_cases[] = {
    {"RunawayData", "", Runaway_data(), "", " 1.000000e+30"},
    {"Sizing0_4999999999999999999", "SizingStep = 0.4999999999999999999\n", Noisy_sine(40), "xXbB`",
     " 3.900000e+00"},
    {"Sizing0_49999", "SizingStep = 0.49999\n", Noisy_sine(40), "xxXXbbBB`", " 3.900000e+00"},
    {"SizingMinus1e300", "SizingStep = -1e300\n", Noisy_sine(40), "XxBb`", " 3.900000e+00"},
    {"TwoHundredZoomsIn", "", Noisy_sine(40), std::string(200, 'x') + "`", " 3.900000e+00"},
};

void PrintTo(const Sampling_case& c, std::ostream* os) { *os << c.name; }

class Sampling : public ::testing::TestWithParam<std::tuple<std::string, Sampling_case>> {};

}   // namespace

// Each run ends long before its deadline, which only catches hangs, and the
// curve table ends at X[N]. The table, up to some 270 MB, is read a line at a
// time.
TEST_P(Sampling, EveryPassEnds) {
    const auto& [program, c] = GetParam();
    Temp_dir dir;
    dir.write("tarvel.cfg", Memory_cfg + c.cfg);
    dir.write("data.dat", c.data);
    Outcome o = Run_in(program, dir, {"data.dat"}, c.keys + "q", Long_run_s);
    ASSERT_EQ(o.status, 0) << o;
    EXPECT_EQ(dir.lines("tarvel.log"),
              Normal_log(int(std::count(c.data.begin(), c.data.end(), '\n'))));
    std::ifstream out(dir.file("tarvel.out"));
    std::string line, last;
    while (std::getline(out, line) && line.find("Der1") == std::string::npos) {}
    while (std::getline(out, line) && !line.empty()) last = line;
    EXPECT_TRUE(last.starts_with(c.last_x + " ")) << last;
}

INSTANTIATE_TEST_SUITE_P(Programs, Sampling,
                         ::testing::Combine(::testing::ValuesIn(Programs()),
                                            ::testing::ValuesIn(Sampling_cases)),
                         [](const auto& info) {
                             return std::string(std::get<1>(info.param).name) +
                                    (std::get<0>(info.param) == TARVELGX_BIN ? "_dynamic"
                                                                             : "_static");
                         });

INSTANTIATE_TEST_SUITE_P(Programs, BadInput, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.index == 0 ? std::string("dynamic")
                                                    : std::string("static");
                         });
