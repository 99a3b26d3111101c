// The dialog layer under a private X server: the modal call runs in a child
// process while the test drives it with xdotool (a dialog that never closes
// only costs that child); and the fallbacks without a display.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/dialogs/dialogs.hpp"
#include "tests/support/child.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/xtools.hpp"
#include "tests/support/xvfb.hpp"

namespace {

namespace fs = std::filesystem;
const char* Title = "Open data file: ";

// The file choice as a text: "none" or "path:" and the path.
std::string Choose() {
    swgopt("USER", "MASK");
    char* p = dwgfil(Title, " ", "*.dat");
    std::string text = p ? "path:" + std::string(p) : "none";
    std::free(p);
    return text;
}

class DialogsX : public ::testing::Test {
protected:
    static void SetUpTestSuite() { x_ = new Xvfb(); }
    static void TearDownTestSuite() {
        delete x_;
        x_ = nullptr;
    }
    void SetUp() override {
        XVFB_REQUIRED(*x_);
        old_ = fs::current_path();
        ASSERT_FALSE(dir_.path().empty());
        fs::current_path(dir_.path());
    }
    void TearDown() override {
        if (!old_.empty()) fs::current_path(old_);
    }
    static Xvfb* x_;
    Temp_dir dir_;   // the working directory
    fs::path old_;
};
Xvfb* DialogsX::x_ = nullptr;

// The selection field starts with the working directory; the name typed
// after it is the file chosen.
TEST_F(DialogsX, TypedNameAndReturnGiveThatPath) {
    int rc = -1;
    Child_result r = Run_child(
        Choose,
        [](pid_t pid) {
            return Answer_dialog(pid, Title, {"type 'chosen by hand.dat'", "key Return"}) ? 0 : 1;
        },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "path:" + fs::current_path().string() + "/chosen by hand.dat");
}

TEST_F(DialogsX, ANonBlankDefaultIsTheFirstSelection) {
    const std::string def = fs::current_path().string() + "/preset.dat";
    auto choose_preset = [&def] {
        char* p = dwgfil(Title, def.c_str(), "*.dat");
        std::string text = p ? "path:" + std::string(p) : "none";
        std::free(p);
        return text;
    };
    int rc = -1;
    Child_result r = Run_child(
        choose_preset, [](pid_t pid) { return Answer_dialog(pid, Title, {"key Return"}) ? 0 : 1; },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "path:" + def);
}

TEST_F(DialogsX, ReturnOnADirectoryOpensItAndKeepsTheDialog) {
    fs::create_directory("sub");
    int rc = -1;
    // The dialog reads the keys in order: the directory is open when "b.dat" comes.
    Child_result r = Run_child(
        Choose,
        [](pid_t pid) {
            return Answer_dialog(pid, Title, {"type sub", "key Return", "type b.dat", "key Return"})
                       ? 0
                       : 1;
        },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "path:" + fs::current_path().string() + "/sub/b.dat");
}

TEST_F(DialogsX, CancelGivesNone) {
    // Escape is the cancel key of a Motif dialog.
    int rc = -1;
    Child_result r = Run_child(
        Choose, [](pid_t pid) { return Answer_dialog(pid, Title, {"key Escape"}) ? 0 : 1; }, rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "none");
}

// Sends the window manager's close request to the visible window of process
// pid titled name.
int Close_window(pid_t pid, const std::string& name) {
    const unsigned long id = Find_window(pid, "^" + name + "$");
    Display* d = id != 0 ? XOpenDisplay(nullptr) : nullptr;
    if (!d) return 1;
    XEvent ev{};
    ev.xclient.type = ClientMessage;
    ev.xclient.window = Window(id);
    ev.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
    ev.xclient.format = 32;
    ev.xclient.data.l[0] = long(XInternAtom(d, "WM_DELETE_WINDOW", False));
    ev.xclient.data.l[1] = CurrentTime;
    XSendEvent(d, Window(id), False, NoEventMask, &ev);
    XCloseDisplay(d);
    return 0;
}

TEST_F(DialogsX, WindowManagerCloseGivesNone) {
    int rc = -1;
    Child_result r = Run_child(
        Choose, [](pid_t pid) { return Close_window(pid, Title); }, rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "none");
}

TEST_F(DialogsX, MessageBoxShowsAndClosesWithReturnThenAFileDialogOpens) {
    auto both = [] {
        dwgmsg("Stopped with error!||Input file (x.dat) cannot be read!|Check it!");
        // The message's connection is closed; a new dialog opens cleanly.
        return "closed " + Choose();
    };
    int rc = -1;
    Child_result r = Run_child(
        both,
        [](pid_t pid) {
            return Answer_dialog(pid, "tarvelgx", {"key Return"}) &&
                           Answer_dialog(pid, Title, {"key Escape"})
                       ? 0
                       : 1;
        },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "closed none");
}

// Another client destroys the visible window of process pid titled exactly
// title (XDestroyWindow, as a session's tools may do), not a request to close.
bool Destroy_window(pid_t pid, const std::string& title) {
    const unsigned long w = Find_window(pid, "^" + title + "$");
    return w != 0 && Xdo("windowclose " + std::to_string(w)) && Pixels().closed(w);
}

// A destroyed dialog ends as a closed one, and the layer's connection still
// serves the next dialog.
TEST_F(DialogsX, FileDialogDestroyedByAnotherClientGivesNone) {
    auto both = [] {
        const std::string choice = Choose();
        dwgmsg("Stopped with error!||Input file (tarvel.dat) cannot be read!|Check it!");
        return choice + " closed";
    };
    int rc = -1;
    Child_result r = Run_child(
        both,
        [](pid_t pid) {
            return Destroy_window(pid, Title) && Answer_dialog(pid, "tarvelgx", {"key Return"}) ? 0
                                                                                                : 1;
        },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0) << "killed at the deadline: a dialog kept waiting";
    EXPECT_EQ(r.out, "none closed");
}

TEST_F(DialogsX, MessageBoxDestroyedByAnotherClientReturns) {
    auto both = [] {
        dwgmsg("Stopped with error!||Input file (x.dat) cannot be read!|Check it!");
        return "closed " + Choose();
    };
    int rc = -1;
    Child_result r = Run_child(
        both,
        [](pid_t pid) {
            return Destroy_window(pid, "tarvelgx") && Answer_dialog(pid, Title, {"key Escape"}) ? 0
                                                                                                : 1;
        },
        rc);
    EXPECT_EQ(rc, 0);
    ASSERT_EQ(r.status, 0) << "killed at the deadline: a dialog kept waiting";
    EXPECT_EQ(r.out, "closed none");
}

// DISPLAY unset, or naming a server that is not there.
class Headless : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const char* d = getenv("DISPLAY");
        had_ = d != nullptr;
        old_ = d ? d : "";
        if (GetParam()) setenv("DISPLAY", GetParam(), 1);
        else unsetenv("DISPLAY");
    }
    void TearDown() override {
        if (had_) setenv("DISPLAY", old_.c_str(), 1);
        else unsetenv("DISPLAY");
    }
    std::string old_;
    bool had_ = false;
};

// Without a server the choice must not wait for one: in a child with the
// helper's deadline, which only a hang can reach.
TEST_P(Headless, FileChoiceGivesNoneWithoutWaiting) {
    int driver_rc = 0;
    const Child_result r = Run_child(
        [] { return std::string(dwgfil(Title, " ", "*.dat") == nullptr ? "none" : "a file"); },
        [](pid_t) { return 0; }, driver_rc);
    EXPECT_EQ(r.status, 0) << "killed at the deadline: the choice waited";
    EXPECT_EQ(r.out, "none");
}

TEST_P(Headless, MessageGoesToStderrLineByLine) {
    testing::internal::CaptureStderr();
    dwgmsg("Stopped with error!||Input file (a|b.dat) cannot be read!|Check!");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Stopped with error!\n\nInput file (a\nb.dat) cannot be read!\nCheck!\n");
}

INSTANTIATE_TEST_SUITE_P(NoServer, Headless, ::testing::Values(nullptr, ":4711"),
                         [](const auto& info) { return info.param ? "Unreachable" : "Unset"; });

}   // namespace
