// The data file choice: which name is tried, and the error path with its box,
// its two log lines and the stop. Without a display the dialog gives none and
// the box goes to standard error; under a private X server both are driven
// with xdotool while the choice runs in a child process.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "tests/support/child.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/xtools.hpp"
#include "tests/support/xvfb.hpp"
#include "viewer/startup.hpp"

namespace {

namespace fs = std::filesystem;

const std::string Line2 = "Check the configuration file and/or the first command line parameter!";

// A private working directory with the log created in it; DISPLAY unset
// unless a test starts its own server.
class Choice : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd_ = fs::current_path();
        ASSERT_FALSE(dir_.path().empty());
        fs::current_path(dir_.path());
        const char* d = getenv("DISPLAY");
        had_display_ = d != nullptr;
        old_display_ = d ? d : "";
        unsetenv("DISPLAY");
        Log_create(r_.log, "tarvel.log");
    }
    void TearDown() override {
        if (r_.W.f) std::fclose(r_.W.f);
        if (r_.log.f) std::fclose(r_.log.f);
        fs::current_path(old_cwd_);
        if (had_display_) setenv("DISPLAY", old_display_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    void Key(const std::string& value) {
        dir_.write("tarvel.cfg", "[Tarvel]\nInputFileName = " + value + "\n");
    }
    // The first line of the opened data file tells which file it is.
    std::string Opened_content() {
        char buf[512] = {};
        if (!r_.W.f || !std::fgets(buf, sizeof buf, r_.W.f)) return "(not open)";
        return buf;
    }

    ::Run r_;
    Temp_dir dir_;   // the working directory
    fs::path old_cwd_;
    bool had_display_ = false;
    std::string old_display_;
};

struct Name_case {
    const char* what;
    std::string param;   // parameter 1
    const char* key;     // InputFileName, or none
    std::string want;    // the name tried and opened
};

TEST_F(Choice, NameRules) {
    const std::string long_name(300, 'x');
    const Name_case cases[] = {
        {"parameter over the key", "a.dat", "b.dat", "a.dat"},
        {"the key without a parameter", "", "b.dat", "b.dat"},
        {"? opens the dialog although the key names a file", "?", "b.dat", "tarvel.dat"},
        {"key ? opens the dialog", "", "?", "tarvel.dat"},
        {"no name at all", "", nullptr, "tarvel.dat"},
        {"a trailing blank is part of the name", "a.dat ", "b.dat", "a.dat "},
        {"a parameter is cut at 255 characters", long_name, nullptr, long_name.substr(0, 255)},
    };
    for (const std::string& f : std::vector<std::string>{"a.dat", "a.dat ", "b.dat", "tarvel.dat",
                                                         long_name.substr(0, 255)})
        dir_.write(f, "file " + f + "\n");
    for (const Name_case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove("tarvel.cfg");
        if (c.key) Key(c.key);
        r_.prm.p[1] = c.param;
        r_.s.Prms[1].clear();
        Choose_data_file(r_);   // closes the file of the case before
        EXPECT_EQ(r_.s.Prms[1], c.want);
        EXPECT_EQ(Opened_content(), "file " + c.want + "\n");
    }
}

struct Failure_case {
    const char* what;
    std::string param;
    std::string line1;   // as logged
    const char* shown;   // stderr fallback of the box, as a pattern
};

TEST_F(Choice, UnreadableFileShowsTheBoxLogsTwoLinesAndStops) {
    const std::string long_name(240, 'n');
    const Failure_case cases[] = {
        {"missing file", "missing.dat", "Input file (missing.dat) cannot be read!",
         "Stopped with error!\n\nInput file \\(missing.dat\\) cannot be read!\nCheck the "
         "configuration"},
        {"a bar breaks the box line but not the log line", "a|b.dat",
         "Input file (a|b.dat) cannot be read!", "\nInput file \\(a\nb.dat\\) cannot be read!\n"},
        {"no name falls back to tarvel.dat", "", "Input file (tarvel.dat) cannot be read!",
         "Input file \\(tarvel.dat\\)"},
        {"line 1 is cut at 255 characters", long_name,
         ("Input file (" + long_name + ") cannot be read!").substr(0, 255), "n\\) c\nCheck"},
        {"a directory cannot be read as data", ".", "Input file (.) cannot be read!",
         "Input file \\(.\\)"},
        {"a pipe cannot be read twice", "pipe.dat", "Input file (pipe.dat) cannot be read!",
         "Input file \\(pipe.dat\\)"},
        {"a device never ends", "/dev/zero", "Input file (/dev/zero) cannot be read!",
         "Input file \\(/dev/zero\\)"},
        {"the box shows control bytes escaped, the log as they are", "no\x1b[31m\xc2\x9bred\x1f.dat",
         "Input file (no\x1b[31m\xc2\x9bred\x1f.dat) cannot be read!",
         "\nInput file \\(no\\\\x1b\\[31m\\\\xc2\\\\x9bred\\\\x1f\\.dat\\) cannot be read!\n"},
    };
    ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
    for (const Failure_case& c : cases) {
        SCOPED_TRACE(c.what);
        Log_create(r_.log, "tarvel.log");
        r_.prm.p[1] = c.param;
        EXPECT_EXIT(
            {
                alarm(Wait_ms / 1000);   // a pipe without a writer blocks its opening
                Choose_data_file(r_);
            },
            ::testing::ExitedWithCode(0), c.shown);
        const std::vector<std::string> log = dir_.lines("tarvel.log");
        ASSERT_EQ(log.size(), 3u);
        EXPECT_EQ(log[0], std::string(Version_text) + " has started ...");
        EXPECT_EQ(log[1], c.line1);
        EXPECT_EQ(log[2], Line2);
    }
}

// The choice in a child under a private X server, the driver script here.
class Choice_x : public Choice {
protected:
    void SetUp() override {
        Choice::SetUp();
        XVFB_REQUIRED(x_);
        setenv("DISPLAY", x_.display().c_str(), 1);
    }
    // Returns the child's exit status (-1: killed at the deadline) and its Prms[1].
    int Run_choice(const std::function<bool(pid_t)>& driver, std::string& name, int& driver_rc) {
        auto choose = [this] {
            Choose_data_file(r_);
            return r_.s.Prms[1];
        };
        // 3: the choice went on, distinct from the stop's 0.
        const Child_result res = Run_child(
            choose, [&driver](pid_t pid) { return driver(pid) ? 0 : 1; }, driver_rc, 3);
        name += res.out;
        return res.status;
    }
    Xvfb x_;
};

TEST_F(Choice_x, QuestionMarkOpensTheDialogAndTheTypedNameIsOpened) {
    Key("b.dat");
    dir_.write("b.dat", "b\n");
    dir_.write("picked.dat", "picked\n");
    r_.prm.p[1] = "?";
    std::string name;
    int rc = -1;
    EXPECT_EQ(
        Run_choice(
            [](pid_t pid) {
                return Answer_dialog(pid, "Open data file: ", {"type picked.dat", "key Return"});
            },
            name, rc),
        3);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(name, fs::current_path().string() + "/picked.dat");
}

TEST_F(Choice_x, CancelFallsBackToTarvelDat) {
    dir_.write("tarvel.dat", "t\n");
    std::string name;
    int rc = -1;
    EXPECT_EQ(
        Run_choice([](pid_t pid) { return Answer_dialog(pid, "Open data file: ", {"key Escape"}); },
                   name, rc),
        3);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(name, "tarvel.dat");
}

TEST_F(Choice_x, TheErrorBoxClosesWithReturnThenTheLinesAreLogged) {
    r_.prm.p[1] = "missing.dat";
    std::string name;
    int rc = -1;
    EXPECT_EQ(Run_choice([](pid_t pid) { return Answer_dialog(pid, "tarvelgx", {"key Return"}); },
                         name, rc),
              0);
    EXPECT_EQ(rc, 0);
    const std::vector<std::string> log = dir_.lines("tarvel.log");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "Input file (missing.dat) cannot be read!");
    EXPECT_EQ(log[2], Line2);
}

}   // namespace
