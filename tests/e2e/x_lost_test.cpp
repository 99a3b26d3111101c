// The display going away under a running program, under a private X server:
// another client destroys the window (the run ends as the quit key ends it),
// the server closes the program's connection or ends itself (the log says the
// display was lost, and the run ends as a failing input or output does: one
// line on standard error, exit status 42, every file as written so far). The
// same for the dialog layer's connection while the file dialog is up.
#include <gtest/gtest.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/same.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

const std::vector<std::string> Run_log = Started_log(Version, 40);

const std::string Lost_line = "The display was lost!";

// The output file of a run of the memory driver: what the first pass writes.
std::string First_output() {
    Temp_dir dir;
    dir.write("tarvel.cfg", Memory_cfg);
    dir.write("sine.dat", Sine_data());
    EXPECT_EQ(Run_program(dir, {"sine.dat"}, "q").status, 0);
    return dir.read("tarvel.out");
}

class Xlost : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        ASSERT_TRUE(x.ok());
        dir.write("tarvel.cfg", "[Tarvel]\n");
        dir.write("sine.dat", Sine_data());
    }
    // The program's window once its first pass is done and shown.
    unsigned long start(Program& run) {
        const unsigned long w = Find_window(run, "^" + Version + "$");
        EXPECT_NE(w, 0u) << dir.read("child.txt");
        EXPECT_TRUE(Wait_for([&] { return Output_complete(dir); }));
        EXPECT_TRUE(Pixels().shown(w));
        return w;
    }
    // Exit status 42, the one line on standard error, the log with the lost
    // display's line after log_before, and the output file of the first pass.
    void expect_lost(Program& run, const std::vector<std::string>& log_before,
                     const std::string& out) {
        ASSERT_EQ(run.finish(), 42) << dir.read("child.txt");
        EXPECT_EQ(dir.read("child.txt"),
                  "tarvelgx: cannot use display '" + x.display() + "': the connection is lost\n");
        std::vector<std::string> log = log_before;
        log.push_back(Lost_line);
        EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
        EXPECT_TRUE(Same_bytes(dir.read("tarvel.out"), out));
    }

    Xvfb x{"1024x768x24"};
    Temp_dir dir;
};

}   // namespace

TEST_P(Xlost, WindowDestroyedByAnotherClientQuits) {
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    const unsigned long w = start(run);
    ASSERT_TRUE(Xdo("windowclose " + std::to_string(w)));
    ASSERT_EQ(run.finish(), 0) << dir.read("child.txt");
    std::vector<std::string> log = Run_log;
    log.push_back(Version + " has stopped nicely.");
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
    EXPECT_EQ(dir.read("child.txt"), "");
}

TEST_P(Xlost, ServerEndedUnderTheWindow) {
    const std::string out = First_output();
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    start(run);
    x.stop();
    expect_lost(run, Run_log, out);
}

TEST_P(Xlost, ConnectionClosedByTheServer) {
    const std::string out = First_output();
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    ASSERT_TRUE(Xdo("windowkill " + std::to_string(start(run))));
    expect_lost(run, Run_log, out);
}

TEST_P(Xlost, ServerEndedUnderTheFileDialog) {
    Program run(dir, {}, X_run(GetParam()));
    ASSERT_NE(Find_window(run, "^Open data file: $"), 0u) << dir.read("child.txt");
    x.stop();
    expect_lost(run, {Version + " has started ..."}, "");
}

INSTANTIATE_TEST_SUITE_P(Programs, Xlost, testing::ValuesIn(Programs()), Program_name);
