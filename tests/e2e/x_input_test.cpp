// Keys typed faster than the program takes them, under a private X server.
// Keys that come while the program cannot take them (it is stopped, as on a
// machine too busy to run it) all wait in its queue: without the mouse it
// reads them one by one; with the mouse it takes the first and drops the rest,
// so that a held key does not run on after it is let go. A key typed once the
// program has taken the one before is carried out, even while its pass still
// runs. Each X run is compared with a run of the memory driver that reads the
// keys it carried out from standard input: the calc rows show where the cursor
// line stands, the output file and the images what the smoothing keys did.
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/png.hpp"
#include "tests/support/same.hpp"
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
    Png_rgb png[2];   // the images of the first two F4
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
    return {dir.read("tarvel.out"),
            Calc_rows(dir),
            {Read_png(dir.file("tarve000.png")), Read_png(dir.file("tarve001.png"))}};
}

// The program in a window with the configuration lines cfg, its first pass
// shown and the window holding the focus, so that keys typed on the keyboard
// (XTEST) go to it.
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
        ASSERT_TRUE(Focus_window(w));
    }
    // Types keys while the program is stopped, then lets it go on: they all
    // wait in its queue when it looks for the first.
    void type_while_stopped(const std::string& keys) {
        ASSERT_TRUE(run->suspend());
        ASSERT_TRUE(Xdo("key " + keys));
        px.sync();
        run->resume();
    }
    // Types key and waits for the picture it gives; the program has then
    // taken every key before and waits for the next.
    bool type_and_see(const std::string& key) { return Input_shows(px, w, "key " + key); }
    // F3, once the program has taken every key before: the calc file's row
    // number row holds the cursor's place.
    std::string calc_row(std::size_t row) {
        if (!Xdo("key F3")) return "F3 not sent";
        EXPECT_TRUE(Wait_for([&] { return Calc_rows(dir).size() > row; })) << "calc row " << row;
        const std::vector<std::string> cal = Calc_rows(dir);
        return cal.size() > row ? cal[row] : "no calc row";
    }
    void quit() {
        ASSERT_TRUE(Xdo("key q"));
        EXPECT_EQ(run->finish(), 0) << dir.read("child.txt");
    }

    Xvfb x{"1024x768x24"};
    Temp_dir dir;
    std::string program;
    std::unique_ptr<Program> run;
    Pixels px;
    unsigned long w = 0;
};

// Five F2 typed while the program is stopped, then four more, each once the
// line has moved for the one before. Without the mouse (2 bits) every press
// moves the line; with it (4 bits) only the first of the five, and each of
// the four.
TEST_F(Xinput, QuickCursorKeysMoveTheLineOncePerTakenKey) {
    struct Case {
        const char* bits;
        int moves;   // of the five typed while the program is stopped
    };
    for (const Case c : {Case{"2", 5}, Case{"4", 1}}) {
        SCOPED_TRACE(std::string("GraphColorBits = ") + c.bits);
        const std::string cfg = "JumpSize = 10\nGraphColorBits = " + std::string(c.bits) + "\n";
        const Files want = Memory_run(cfg, Repeat(F2, c.moves) + F3 + Repeat(F2, 4) + F3);
        ASSERT_EQ(want.cal.size(), 2u);
        ASSERT_NE(want.cal[0], Memory_run(cfg, Repeat(F2, c.moves + 1) + F3).cal[0]);
        ASSERT_NO_FATAL_FAILURE(start(cfg));
        const Window_shot before = px.shot(w);
        ASSERT_NO_FATAL_FAILURE(type_while_stopped("F2 F2 F2 F2 F2"));
        // The first move is shown once the program has taken (or dropped) them all.
        ASSERT_TRUE(px.changed_from(w, before));
        EXPECT_EQ(calc_row(0), want.cal[0]);
        for (int i = 0; i < 4; ++i) ASSERT_TRUE(type_and_see("F2")) << i;
        EXPECT_EQ(calc_row(1), want.cal[1]);
        quit();
        run.reset();
    }
}

// "5" three times while the program is stopped applies once: the output file
// and the status line (in the image) are those of "5". Then "5" twice, the
// second typed as soon as the output file shows that the first was taken (its
// pass may still be writing it): both apply, and the run has the files of
// "555".
TEST_F(Xinput, QuickSmoothingKeysApplyOncePerTakenKey) {
    const std::string out5 = Memory_run("", "5").out;
    const Files want = Memory_run("", "5" + F4 + "55" + F4);
    ASSERT_TRUE(want.png[0].ok && want.png[1].ok);
    ASSERT_TRUE(out5 != want.out);
    ASSERT_NO_FATAL_FAILURE(start(""));
    ASSERT_TRUE(dir.read("tarvel.out") != out5);
    const Window_shot before = px.shot(w);
    ASSERT_NO_FATAL_FAILURE(type_while_stopped("5 5 5"));
    // The pass draws the status line after the output file is closed.
    ASSERT_TRUE(px.changed_from(w, before));
    EXPECT_TRUE(Same_bytes(dir.read("tarvel.out"), out5));
    ASSERT_TRUE(Xdo("key F4"));
    ASSERT_TRUE(Wait_for([&] { return Read_png(dir.file("tarve000.png")).ok; }));
    EXPECT_TRUE(Same_png(Read_png(dir.file("tarve000.png")), want.png[0]));

    ASSERT_TRUE(Xdo("key 5"));
    ASSERT_TRUE(Wait_for([&] { return dir.read("tarvel.out") != out5; }));
    ASSERT_TRUE(Xdo("key 5"));
    EXPECT_TRUE(Wait_for([&] { return dir.read("tarvel.out") == want.out; }));
    ASSERT_TRUE(Xdo("key F4"));
    ASSERT_TRUE(Wait_for([&] { return Read_png(dir.file("tarve001.png")).ok; }));
    EXPECT_TRUE(Same_png(Read_png(dir.file("tarve001.png")), want.png[1]));
    quit();
    EXPECT_TRUE(Same_bytes(dir.read("tarvel.out"), want.out));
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
    ASSERT_NO_FATAL_FAILURE(start("JumpSize = 10\n"));
    EXPECT_NE(w, stale);
    const Window_shot before = px.shot(w);
    EXPECT_TRUE(type_and_see("F2"));
    XCloseDisplay(d);
    quit();
    // The server takes the window down when it sees the connection end.
    ASSERT_TRUE(Wait_for([&] { return px.shot(w).empty(); }));
    EXPECT_FALSE(px.shown(w));
    EXPECT_FALSE(px.changed_from(w, before));
}

// F2 held down while the program is stopped: the server repeats the press,
// and a client of the test's own counts the presses the window receives.
// Without the mouse (2 bits) each of them moves the line; with it (4 bits)
// the held key moves it once and does not run on after it is let go.
TEST_F(Xinput, HeldCursorKeyRunsOnOnlyWithoutTheMouse) {
    for (const char* bits : {"2", "4"}) {
        SCOPED_TRACE(std::string("GraphColorBits = ") + bits);
        const std::string cfg = "JumpSize = 1\nGraphColorBits = " + std::string(bits) + "\n";
        ASSERT_NO_FATAL_FAILURE(start(cfg));
        Display* d = XOpenDisplay(nullptr);
        ASSERT_NE(d, nullptr);
        XSelectInput(d, Window(w), KeyPressMask);
        XSync(d, False);
        int presses = 0;
        auto count = [&] {
            for (XEvent ev; XPending(d) > 0;) {
                XNextEvent(d, &ev);
                if (ev.type == KeyPress) ++presses;
            }
            return presses;
        };
        const Window_shot before = px.shot(w);
        ASSERT_TRUE(run->suspend());
        // Only a key typed on the keyboard (XTEST) repeats, and it goes to the
        // window that holds the focus.
        ASSERT_TRUE(Focus_window(w));
        const bool down = Xdo("keydown F2");
        const bool repeated = down && Wait_for([&] { return count() > 10; });
        const bool up = Xdo("keyup F2");   // also after a failure: no key stays down
        XSync(d, False);
        count();
        XCloseDisplay(d);
        px.sync();
        run->resume();
        ASSERT_TRUE(down && up) << "xdotool could not press or release F2";
        ASSERT_TRUE(repeated) << "the server does not repeat a held key: " << presses << " presses";
        ASSERT_TRUE(px.changed_from(w, before));
        const int moves = std::string(bits) == "2" ? presses : 1;
        EXPECT_EQ(calc_row(0), Memory_run(cfg, Repeat(F2, moves) + F3).cal[0]) << presses;
        quit();
        run.reset();
    }
}

}   // namespace
