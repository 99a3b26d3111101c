// The paths around a session under a private X server: the file dialog when
// no data file is named, the error box for a data file that cannot be read,
// both destroyed by another client, a data file replaced after its open, and
// the mode listing for a malformed resolution.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <sys/stat.h>
#include <cstdio>
#include "tests/e2e/x_run.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

// Holds the first window that asks to be mapped, as a window manager may
// (the redirect on the root window), until release maps it. The program waits
// for that map after it has opened the data file and before it reads it.
class Map_holder {
public:
    Map_holder() : d_(XOpenDisplay(nullptr)) {
        if (!d_) return;
        XSelectInput(d_, DefaultRootWindow(d_), SubstructureRedirectMask);
        XSync(d_, False);
    }
    ~Map_holder() { release(); }
    Map_holder(const Map_holder&) = delete;
    Map_holder& operator=(const Map_holder&) = delete;
    // The window held; 0 when none asked by the deadline of a wait.
    Window held() {
        Window w = 0;
        Wait_for([&] {
            for (XEvent ev; d_ && w == 0 && XPending(d_);)
                if (XNextEvent(d_, &ev) == 0 && ev.type == MapRequest) w = ev.xmaprequest.window;
            return w != 0;
        });
        return w;
    }
    // Maps the window and gives up the redirect.
    void release(Window w = 0) {
        if (!d_) return;
        if (w) XMapWindow(d_, w);
        XCloseDisplay(d_);
        d_ = nullptr;
    }

private:
    Display* d_;
};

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
    ASSERT_TRUE(Xdo("key ctrl+slash"));   // select all: what is typed replaces it
    ASSERT_TRUE(Xdo("type '" + dir.file("sine.dat") + "'"));
    ASSERT_TRUE(Xdo("key Return"));
    const unsigned long w = Find_window(run, "^" + Version + "$");
    ASSERT_NE(w, 0u) << "exit status " << run.finish(0) << ", output:\n" << dir.read("child.txt");
    ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }));
    ASSERT_TRUE(Closing_key(w, "q"));
    ASSERT_EQ(run.finish(), 0);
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
    ASSERT_TRUE(Closing_key(box, "Return"));
    ASSERT_EQ(run.finish(), 0) << dir.read("child.txt");
    const std::vector<std::string> log = {
        Version + " has started ...",
        "Input file (nosuch.dat) cannot be read!",
        "Check the configuration file and/or the first command line parameter!",
    };
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
    EXPECT_FALSE(dir.exists("tarvel.out"));
}

// Another client destroys the file dialog and then the error box (XDestroyWindow,
// not a close request): the dialog gave no name, so "tarvel.dat" is tried, and
// the box counts as closed.
TEST_P(Xpaths, DialogAndErrorBoxDestroyedByAnotherClient) {
    dir.write("tarvel.cfg", "[Tarvel]\n");
    Program run(dir, {"?"}, X_run(GetParam()));
    const unsigned long dialog = Find_window(run, "^Open data file: $");
    ASSERT_NE(dialog, 0u) << dir.read("child.txt");
    ASSERT_TRUE(Xdo("windowclose " + std::to_string(dialog)));
    const unsigned long box = Find_window(run, "^tarvelgx$");
    ASSERT_NE(box, 0u) << "exit status " << run.finish(0) << ", output:\n" << dir.read("child.txt");
    ASSERT_TRUE(Xdo("windowclose " + std::to_string(box)));
    ASSERT_EQ(run.finish(), 0) << dir.read("child.txt");
    const std::vector<std::string> log = {
        Version + " has started ...",
        "Input file (tarvel.dat) cannot be read!",
        "Check the configuration file and/or the first command line parameter!",
    };
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
}

// The data file's name is given to a FIFO after the file has been opened and
// before it is read: the run reads the file it opened, twice, and never the FIFO.
TEST_P(Xpaths, DataFileReplacedByAFifoAfterTheOpen) {
    dir.write("tarvel.cfg", "[Tarvel]\n");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    Map_holder holder;
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    const Window w = holder.held();
    ASSERT_NE(w, 0u) << dir.read("child.txt");
    ASSERT_EQ(std::rename(dir.file("pipe").c_str(), dir.file("sine.dat").c_str()), 0);
    holder.release(w);
    ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }))
        << "running " << run.running() << ", log:\n"
        << dir.read("tarvel.log");
    ASSERT_TRUE(Closing_key(w, "q"));
    ASSERT_EQ(run.finish(), 0) << dir.read("child.txt");
    std::vector<std::string> log = Started_log(Version, 40);
    log.push_back(Version + " has stopped nicely.");
    EXPECT_EQ(Lines_of(dir.read("tarvel.log")), log);
}

TEST_P(Xpaths, MalformedResolutionListsTheModes) {
    dir.write("tarvel.cfg", "[Tarvel]\nGraphResolution = 640*480\n");
    Program run(dir, {"sine.dat"}, X_run(GetParam()));
    ASSERT_EQ(run.finish(), 0);
    const std::string log = dir.read("tarvel.log");
    EXPECT_NE(
        log.find(
            "\nThe required graphic mode cannot be initialized. Supported graphic modes for\n"),
        std::string::npos);
    const std::string last = Version + " has stopped.\n";
    ASSERT_GE(log.size(), last.size());
    EXPECT_EQ(log.substr(log.size() - last.size()), last);
    EXPECT_FALSE(dir.exists("tarvel.out"));
    EXPECT_EQ(dir.read("child.txt"), "");   // the display was there: nothing to say of it
}

INSTANTIATE_TEST_SUITE_P(Programs, Xpaths, testing::ValuesIn(Programs()), Program_name);
