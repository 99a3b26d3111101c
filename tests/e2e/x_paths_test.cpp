// The paths around a session under a private X server: the file dialog when
// no data file is named, the error box for a data file that cannot be read,
// and the mode listing for a malformed resolution.
#include <gtest/gtest.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

class Xpaths : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        XVFB_REQUIRED(x);
        dir.write("sine.dat", Sine_data());
    }
    Xvfb x{"1024x768x24"};
    Temp_dir dir;
};

}   // namespace

// The path is typed over the selection field's text and Return takes it.
TEST_P(Xpaths, FileDialogChoosesTheDataFile) {
    dir.write("tarvel.cfg", "[Tarvel]\n");
    Program run(dir, {}, X_run(GetParam()));
    const unsigned long box = Find_window(run, "^Open data file: $");
    ASSERT_NE(box, 0u) << dir.read("child.txt");
    ASSERT_TRUE(Focus_window(box));
    Xdo("key ctrl+slash");   // select all: what is typed replaces it
    Xdo("type '" + dir.file("sine.dat") + "'");
    Xdo("key Return");
    const unsigned long w = Find_window(run, "^" + Version + "$");
    ASSERT_NE(w, 0u) << "exit status " << run.finish(0) << ", output:\n" << dir.read("child.txt");
    ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }));
    Key(w, "q");
    ASSERT_EQ(run.finish(20000), 0);
    const std::vector<std::string> log = Lines_of(dir.read("tarvel.log"));
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], Version + " has started ...");
    EXPECT_EQ(log[6], "Sorting ...");
    EXPECT_EQ(log[7], Version + " has stopped nicely.");
    EXPECT_EQ(Lines_of(dir.read("tarvel.out"))[1],
              "Task: " + dir.file("sine.dat") + " x1 y2 r0 e0 .");
}

TEST_P(Xpaths, ErrorBoxForAMissingDataFile) {
    dir.write("tarvel.cfg", "[Tarvel]\n");
    Program run(dir, {"nosuch.dat"}, X_run(GetParam()));
    const unsigned long box = Find_window(run, "^tarvelgx$");
    ASSERT_NE(box, 0u) << dir.read("child.txt");
    // The box holds the run until it is closed.
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")).size(), 1u);
    Key(box, "Return");
    ASSERT_EQ(run.finish(20000), 0) << dir.read("child.txt");
    const std::vector<std::string> log = {
        Version + " has started ...",
        "Input file (nosuch.dat) cannot be read!",
        "Check the configuration file and/or the first command line parameter!",
    };
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
    EXPECT_FALSE(dir.exists("tarvel.out"));
}

TEST_P(Xpaths, MalformedResolutionListsTheModes) {
    dir.write("tarvel.cfg", "[Tarvel]\nGraphResolution = 640*480\n");
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    ASSERT_EQ(run.finish(20000), 0);
    const std::string log = dir.read("tarvel.log");
    EXPECT_NE(
        log.find(
            "\nThe required graphic mode cannot be initialized. Supported graphic modes for\n"),
        std::string::npos);
    const std::string last = Version + " has stopped.\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_FALSE(dir.exists("tarvel.out"));
}

INSTANTIATE_TEST_SUITE_P(Programs, Xpaths, testing::ValuesIn(Programs()), Program_name);
