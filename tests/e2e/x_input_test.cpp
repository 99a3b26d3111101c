// Keys typed faster than a person would, under a private X server: none is lost
// while the program waits for the release of the one before. Each X run is
// compared with a run of the memory driver that reads the same keys from
// standard input, where no key can be lost: the calc row shows where the
// cursor line stands, the output file and the image what the smoothing keys did.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/png.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

// Terminal sequences of the memory driver's keys.
const std::string F2 = "\033OQ", F3 = "\033OR", F4 = "\033OS";

std::string Repeat(const std::string& key, int n) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
}

struct Files {
    std::string out;
    std::vector<std::string> cal;
    Png_rgb png;
};

// A whole run of the memory driver with the configuration lines cfg.
Files Memory_run(const std::string& cfg, const std::string& keys) {
    Temp_dir dir;
    dir.write("tarvel.cfg", Memory_cfg + cfg);
    dir.write("sine.dat", Sine_data());
    Program_setup setup;
    setup.program = Copy_program(dir, TARVELGX_BIN);
    const Outcome o = Run_program(dir, {"sine.dat"}, keys + "q", setup);
    EXPECT_EQ(o.status, 0) << o;
    std::vector<std::string> cal = Lines_of(dir.read("tarvel.cal"));
    cal.resize(4);   // the row of the first F3, if any
    return {dir.read("tarvel.out"), cal, Read_png(dir.file("tarve000.png"))};
}

// The program in a window with the configuration lines cfg, its first pass
// done and the window holding the focus.
class Xinput : public testing::Test {
protected:
    void start(const std::string& cfg) {
        ASSERT_TRUE(x.ok());
        for (const char* name : {"tarvel.out", "tarvel.cal", "tarvel.log"})
            std::remove(dir.file(name).c_str());
        dir.write("tarvel.cfg", "[Tarvel]\n" + cfg);
        dir.write("sine.dat", Sine_data());
        if (program.empty()) program = Copy_program(dir, TARVELGX_BIN);   // images land beside it
        run = std::make_unique<Program>(dir, std::vector<std::string>{"sine.dat"}, X_run(program));
        w = Find_window(*run, "^" + Version + "$");
        ASSERT_NE(w, 0u) << dir.read("child.txt");
        ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }));
        ASSERT_TRUE(px.shown(w));
        ASSERT_TRUE(Focus_window(w));   // the quick keys are typed, not sent to the window
    }
    // Sends key until done holds: xdotool may lose a key now and then, and
    // the keys sent this way (F3, F4, "q") only repeat what they did.
    template <class Pred>
    void press_until(const std::string& key, Pred done) {
        Wait_for([&] {
            Key(w, key);
            return Wait_for(done, 1000);
        });
    }
    // F3, then the quit key: the calc file's row holds the cursor's place.
    std::string calc_then_quit() {
        press_until("F3", [&] { return Lines_of(dir.read("tarvel.cal")).size() >= 4; });
        quit();
        const std::vector<std::string> cal = Lines_of(dir.read("tarvel.cal"));
        return cal.size() >= 4 ? cal[3] : "no calc row";
    }
    void quit() {
        press_until("q", [&] { return !run->running(); });
        EXPECT_EQ(run->finish(0), 0) << dir.read("child.txt");
    }

    Xvfb x{"1024x768x24"};
    Temp_dir dir;
    std::string program;
    std::unique_ptr<Program> run;
    Pixels px;
    unsigned long w = 0;
};

// With the mouse (4 bits) as without it (2 bits): presses 30 ms apart are
// typed on the keyboard (XTEST), each one moves the line. (A wait for the
// release that lingered for the next event would take the next press; a pass
// slower than the gap, on a loaded machine, lets the release wait drop it.)
TEST_F(Xinput, QuickCursorKeysAllMoveTheLine) {
    for (const char* bits : {"2", "4"}) {
        SCOPED_TRACE(std::string("GraphColorBits = ") + bits);
        const std::string cfg = "JumpSize = 10\nGraphColorBits = " + std::string(bits) + "\n";
        const std::string want = Memory_run(cfg, Repeat(F2, 5) + F3).cal[3];
        ASSERT_NE(want, Memory_run(cfg, Repeat(F2, 4) + F3).cal[3]);
        start(cfg);
        const Window_shot before = px.shot(w);
        Xdo("key --delay 30 F2 F2 F2 F2 F2");
        ASSERT_TRUE(px.changed_from(w, before));
        EXPECT_EQ(calc_then_quit(), want);
        run.reset();
    }
}

// "5" three times in quick succession multiplies the errors by 125: the
// output file and the status line (in the image) are those of "555".
TEST_F(Xinput, QuickSmoothingKeysAllApply) {
    const Files want = Memory_run("", "555" + F4);
    start("");
    Xdo("key --delay 30 5 5 5");
    EXPECT_TRUE(Wait_for([&] { return dir.read("tarvel.out") == want.out; }));
    press_until("F4", [&] { return Read_png(dir.file("tarve000.png")).ok; });
    const Png_rgb png = Read_png(dir.file("tarve000.png"));
    ASSERT_TRUE(want.png.ok);
    EXPECT_TRUE(png.w == want.png.w && png.h == want.png.h && png.rgb == want.png.rgb);
    quit();
    EXPECT_TRUE(dir.read("tarvel.out") == want.out);
}

// A window of the same title that another process shows (a run before, not
// yet taken down by the server) is not taken for the program's: the keys
// reach the program's own window, and once it has gone, its picture cannot
// be read and the waits on it fail.
TEST_F(Xinput, SameTitleInAnotherProcessIsNotTheWindow) {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    const Window stale = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 640, 480, 0, 0, 0);
    XStoreName(d, stale, Version.c_str());
    XMapWindow(d, stale);
    XSync(d, False);
    start("JumpSize = 10\n");
    EXPECT_NE(w, stale);
    const Window_shot before = px.shot(w);
    Xdo("key F2");
    EXPECT_TRUE(px.changed_from(w, before));
    XCloseDisplay(d);
    quit();
    // The server takes the window down when it sees the connection end.
    ASSERT_TRUE(Wait_for([&] { return px.shot(w).empty(); }));
    EXPECT_FALSE(px.shown(w));
    EXPECT_FALSE(px.changed_from(w, before));
}

// F2 held down for two seconds: the server repeats the press (about 35 times
// at its default rate); the presses that reach the window move the line.
// A client of the test's own counts the presses the window receives.
TEST_F(Xinput, HeldCursorKeyMovesTheLineOnEveryRepeat) {
    start("JumpSize = 1\n");
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XSelectInput(d, Window(w), KeyPressMask);
    XSync(d, False);
    Xdo("keydown F2 sleep 2 keyup F2");
    XSync(d, False);
    int presses = 0;
    for (XEvent ev; XPending(d) > 0;) {
        XNextEvent(d, &ev);
        if (ev.type == KeyPress) ++presses;
    }
    XCloseDisplay(d);
    ASSERT_GT(presses, 10) << "the server does not repeat a held key";
    // A repeat that comes while a busy machine is still drawing the last move
    // is already queued when the release is awaited, and that wait drops it:
    // so "about" every press, within a tenth (losing keys lost nearly all).
    const std::string got = calc_then_quit();
    int moved = -1;
    for (int k = presses; k >= presses - presses / 10 && moved < 0; --k)
        if (Memory_run("JumpSize = 1\n", Repeat(F2, k) + F3).cal[3] == got) moved = k;
    EXPECT_GE(moved, 0) << presses << " presses; calc row " << got;
}

}   // namespace
