// End-to-end runs of the program with the memory driver: keys on standard
// input, then the log and the output file as the run leaves them.
#include <gtest/gtest.h>
#include <cstdio>
#include "datafiles/logfile.hpp"
#include "tests/support/program.hpp"
#include "tests/support/same.hpp"
#include "tests/support/testdata.hpp"

namespace {

const std::string Started = std::string(Version_text) + " has started ...";

// A directory with the memory driver's configuration (plus extra keys) and the data.
void Prepare(const Temp_dir& dir, const std::string& extra_keys = "") {
    dir.write("tarvel.cfg", Memory_cfg + extra_keys);
    dir.write("sine.dat", Sine_data());
}

// The output file of a complete run with these keys.
std::string Output_after(const std::string& keys) {
    Temp_dir dir;
    Prepare(dir);
    EXPECT_EQ(Run_program(dir, {"sine.dat"}, keys).status, 0) << keys;
    return dir.read("tarvel.out");
}

}   // namespace

TEST(Program, NormalRunLogsEightLines) {
    Temp_dir dir;
    Prepare(dir);
    ASSERT_EQ(Run_program(dir, {"sine.dat"}, "x5\x1b[Dq").status, 0);
    const std::vector<std::string> want = {
        Started,
        Allocated("X[1..40,1..1]"),
        Allocated("Y[1..40,1..1]"),
        Allocated("D[1..40,1..1]"),
        Allocated("A[0..40,0..4]"),
        Allocated("R[0..40,0..6]"),
        "Sorting ...",
        std::string(Version_text) + " has stopped nicely.",
    };
    EXPECT_EQ(dir.lines("tarvel.log"), want);
    EXPECT_TRUE(dir.exists("tarvel.out"));
    EXPECT_FALSE(dir.exists("tarvel.cal"));
}

// The first pass writes the output file; pan and zoom keys leave it alone,
// a smoothing key writes it anew. The file is removed after the first pass
// to see which later passes write it.
TEST(Program, OutputFileWrittenOnRefittingPassesOnly) {
    const std::string first = Output_after("q");
    ASSERT_FALSE(first.empty());
    struct Case {
        std::string keys;
        bool rewritten;
    };
    const Case cases[] = {
        {"x", false},        {"XyY\x1b[A\x1b[B\x1b[C\x1b[Dbb\x1b[1;5A\x1b[1;5B", false},
        {"aZ\r\x1b", false}, {"5", true},
        {"x`", true},        {"-", true},
    };
    for (const Case& c : cases) {
        Temp_dir dir;
        Prepare(dir);
        Program p(dir, {"sine.dat"});
        ASSERT_TRUE(Wait_for([&] { return dir.read("tarvel.out") == first; })) << c.keys;
        std::remove(dir.file("tarvel.out").c_str());
        p.send(c.keys);
        ASSERT_EQ(p.finish(), 0) << c.keys;
        EXPECT_EQ(dir.exists("tarvel.out"), c.rewritten) << c.keys;
    }
    EXPECT_NE(Output_after("5q"), first);
    EXPECT_TRUE(Same_bytes(Output_after("5q"), Output_after("5xXq")));
}

// "0" then "-" gives back exactly the errors of the start, and so the same fit;
// "-" before any smoothing key changes nothing.
TEST(Program, MinusUndoesTheLastFactor) {
    const std::string first = Output_after("q");
    EXPECT_TRUE(Same_bytes(Output_after("0-q"), first));
    EXPECT_TRUE(Same_bytes(Output_after("-q"), first));
    EXPECT_TRUE(Same_bytes(Output_after("0--q"), Output_after("2q")));
}

TEST(Program, IterationLimitLeavesTheHeaderOnly) {
    std::string data;
    for (int i = 1; i <= 100; ++i)
        data += std::to_string(i) + " " + std::to_string(i % 2) + " 500000\n";
    Temp_dir limited, full;
    limited.write("tarvel.cfg", Memory_cfg + "MaxIteration = 10\nColumnError = 3\n");
    full.write("tarvel.cfg", Memory_cfg + "MaxIteration = 20\nColumnError = 3\n");
    limited.write("lim.dat", data);
    full.write("lim.dat", data);
    ASSERT_EQ(Run_program(limited, {"lim.dat"}, "q").status, 0);
    ASSERT_EQ(Run_program(full, {"lim.dat"}, "q").status, 0);
    const std::vector<std::string> log = limited.lines("tarvel.log");
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[7], "10 iterations are not enough!");
    const std::string header = limited.read("tarvel.out");
    const std::string whole = full.read("tarvel.out");
    EXPECT_EQ(limited.lines("tarvel.out").size(), 4u);
    EXPECT_GT(whole.size(), header.size());
    EXPECT_EQ(whole.substr(0, header.size()), header);
}

TEST(Program, MissingDataFileLogsTwoLines) {
    Temp_dir dir;
    Prepare(dir);
    ASSERT_EQ(Run_program(dir, {"nosuch.dat"}, "q").status, 0);
    const std::vector<std::string> want = {
        Started, "Input file (nosuch.dat) cannot be read!",
        "Check the configuration file and/or the first command line parameter!"};
    EXPECT_EQ(dir.lines("tarvel.log"), want);
    EXPECT_FALSE(dir.exists("tarvel.out"));
}

// Each of these ends with the mode listing in the log and no output file; the
// first is no configuration at all, so the window driver, without a display.
TEST(Program, ModeListing) {
    const std::string cases[] = {
        "",
        "[Tarvel]\nGraphGRXDriver = ?\nGraphResolution = ?\n",
        Memory_cfg + "GraphResolution = 640*480\n",
        Memory_cfg + "GraphResolution = 1024x768x8\n",
        Memory_cfg + "GraphResolution = 0x0\n",
    };
    for (const std::string& cfg : cases) {
        Temp_dir dir;
        if (!cfg.empty()) dir.write("tarvel.cfg", cfg);
        dir.write("sine.dat", Sine_data());
        ASSERT_EQ(Run_program(dir, {"sine.dat"}, "q").status, 0) << cfg;
        const std::vector<std::string> log = dir.lines("tarvel.log");
        ASSERT_GT(log.size(), 8u) << cfg;
        EXPECT_EQ(log[0], Started);
        EXPECT_EQ(log[2],
                  "The required graphic mode cannot be initialized. Supported graphic modes for");
        EXPECT_EQ(log[7], std::string(24, ' ') + "*** Driver: memory (!) ***") << cfg;
        EXPECT_EQ(log.back(), std::string(Version_text) + " has stopped.");
        EXPECT_FALSE(dir.exists("tarvel.out"));
    }
}

// The window driver without a display: the same listing and status, and one
// line on standard error naming the display that could not be opened, as X
// programs give, its control bytes escaped as the input/output report
// escapes names. A listing for any other cause says nothing there. :4711
// lies past the numbers the tests' own X servers take.
TEST(Program, UnopenedDisplayIsNamedOnStandardError) {
    const std::string Hint = " (without a window: GraphGRXDriver = memory)\n";
    struct Case {
        std::string cfg, display, err;
    };
    const Case cases[] = {
        {"", "", "tarvelgx: cannot open display: DISPLAY is not set" + Hint},
        {"[Tarvel]\nGraphGRXDriver = xwin\n", ":4711",
         "tarvelgx: cannot open display ':4711'" + Hint},
        {"", "bad\nline\x1b[31m:0", "tarvelgx: cannot open display 'bad\\nline\\x1b[31m:0'" + Hint},
        {"", ":4711\t\r\x7f \\'", "tarvelgx: cannot open display ':4711\\t\\r\\x7f \\''" + Hint},
        {Memory_cfg + "GraphResolution = 640*480\n", ":4711", ""},
    };
    for (const Case& c : cases) {
        Temp_dir dir;
        if (!c.cfg.empty()) dir.write("tarvel.cfg", c.cfg);
        dir.write("sine.dat", Sine_data());
        Program_setup setup;
        setup.display = c.display;
        const Outcome o = Run_program(dir, {"sine.dat"}, "q", setup);
        EXPECT_EQ(o.status, 0) << o;
        EXPECT_EQ(o.err, c.err) << c.cfg;
        const std::vector<std::string> log = dir.lines("tarvel.log");
        ASSERT_GT(log.size(), 8u) << c.cfg;
        EXPECT_EQ(log[7], std::string(24, ' ') + "*** Driver: memory (!) ***") << c.cfg;
        EXPECT_EQ(log.back(), std::string(Version_text) + " has stopped.");
    }
}

// The chart path: no data file is looked at, the log holds its first line only.
TEST(Program, ColourChartEndsAfterOneKey) {
    Temp_dir dir;
    dir.write("tarvel.cfg", Memory_cfg + "GraphColorBits = 8\nGetColorCodes = yes\n");
    ASSERT_EQ(Run_program(dir, {"nosuch.dat"}, "a").status, 0);
    EXPECT_EQ(dir.lines("tarvel.log"), std::vector<std::string>{Started});
}
