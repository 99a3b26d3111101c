// The X11 driver under a private Xvfb: opening, the window's title, size,
// fixed-size hints and process id, key codes and clicks sent with xdotool, the
// close message, and the window's pixels, read back from the server, that must
// show what the screen context holds.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/graphics/grx.hpp"
#include "tests/support/xtools.hpp"
#include "tests/support/xvfb.hpp"

namespace {

class XwinTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new Xvfb("1024x768x24"); }
    static void TearDownTestSuite() {
        GrSetDriver("memory");   // closes the connection before the server goes
        delete server;
        server = nullptr;
    }

    // A window of w x h titled title, holding the focus; its X id in win.
    void open(int w, int h, const char* title, int bpp = 24) {
        ASSERT_NE(GrSetDriver("xwin"), 0);
        ASSERT_NE(GrSetMode(26, w, h, bpp, 0, 0), 0);
        GrSetWindowTitle(title);
        win = Find_window(getpid(), std::string("^") + title + "$");
        ASSERT_NE(win, 0ul) << "no window titled " << title;
        ASSERT_TRUE(Focus_window(win));
        GrMouseEvent e;
        GrMouseGetEventT(0, &e, 0);   // the first Expose
    }

    // The keys that arrive through the event call, in order, until n of them.
    std::vector<int> event_keys(size_t n) {
        std::vector<int> keys;
        GrMouseEvent e;
        Wait_for([&] {
            GrMouseGetEventT(0x9f, &e, 50);
            if (e.flags & Gr_m_keypress) keys.push_back(e.key);
            return keys.size() >= n;
        });
        return keys;
    }

    Window_shot shot() { return Pixels().shot(win); }

    // Every pixel of the screenshot shows the screen context's colour, within
    // the precision of channels of bits_per_channel bits.
    void expect_shows_screen(const Window_shot& s, int tolerance) {
        const GrContext* c = GrScreenContext();
        ASSERT_EQ(s.w, c->w);
        ASSERT_EQ(s.h, c->h);
        int bad = 0;
        for (int i = 0; i < s.w * s.h && bad < 5; ++i) {
            uint32_t want = Gr_rgb(c->px[i]), got = s.rgb[i];
            for (int sh : {16, 8, 0})
                if (std::abs(int((want >> sh) & 0xFF) - int((got >> sh) & 0xFF)) > tolerance) {
                    ADD_FAILURE() << "pixel " << i % s.w << "," << i / s.w << ": " << std::hex
                                  << got << " instead of " << want;
                    ++bad;
                    break;
                }
        }
    }

    void draw_pattern() {
        GrClearScreen(GrAllocColor(0, 0, 0));
        GrBox(10, 10, 59, 39, GrAllocColor(255, 0, 0));
        GrBox(60, 20, 99, 99, GrAllocColor(0, 200, 0));
        GrFilledCircle(150, 60, 25, GrAllocColor(40, 80, 250));
        GrBox(0, 0, 0, 0, GrAllocColor(255, 255, 255));
        GrBox(GrMaxX(), GrMaxY(), GrMaxX(), GrMaxY(), GrAllocColor(128, 64, 32));
    }

    void present() {
        GrMouseEvent e;
        GrMouseGetEventT(0, &e, 0);   // every wait for input presents first
    }

    void SetUp() override { XVFB_REQUIRED(*server); }

    static Xvfb* server;
    unsigned long win = 0;
};

Xvfb* XwinTest::server = nullptr;

TEST_F(XwinTest, NoDriverWithoutADisplay) {
    std::string display = getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_EQ(GrSetDriver("xwin"), 0);
    setenv("DISPLAY", ":4093", 1);   // nothing listens there
    EXPECT_EQ(GrSetDriver("xwin"), 0);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_NE(GrSetDriver("xwin"), 0);
    EXPECT_NE(GrMouseDetect(), 0);
}

TEST_F(XwinTest, WindowHasTheTitleTheSizeAndAFixedSize) {
    open(320, 200, "tarvelgx title test");
    GrSetWindowTitle("tarvelgx title test \xe9");
    EXPECT_NE(Shell("xdotool getwindowgeometry " + std::to_string(win)).find("Geometry: 320x200"),
              std::string::npos);
    std::string props = Shell("xprop -id " + std::to_string(win) +
                              " WM_NORMAL_HINTS _NET_WM_NAME WM_PROTOCOLS _NET_WM_PID");
    EXPECT_NE(props.find("minimum size: 320 by 200"), std::string::npos) << props;
    EXPECT_NE(props.find("maximum size: 320 by 200"), std::string::npos) << props;
    EXPECT_NE(props.find("_NET_WM_NAME(UTF8_STRING) = \"tarvelgx title test \xc3\xa9\""),
              std::string::npos)
        << props;
    EXPECT_NE(props.find("WM_DELETE_WINDOW"), std::string::npos) << props;
    // The process it belongs to, as window managers and tests look for it.
    EXPECT_NE(props.find("_NET_WM_PID(CARDINAL) = " + std::to_string(getpid())), std::string::npos)
        << props;
}

// Key names as xdotool sends them and the codes the program must see.
struct KeyCase {
    const char* name;
    int code;
};
const KeyCase key_cases[] = {
    {"a", 'a'},         {"5", '5'},           {"shift+a", 'A'},
    {"Left", 0x14B},    {"Right", 0x14D},     {"Up", 0x148},
    {"Down", 0x150},    {"ctrl+Left", 0x173}, {"ctrl+Right", 0x174},
    {"ctrl+Up", 0x18D}, {"ctrl+Down", 0x191}, {"F1", 0x13B},
    {"F3", 0x13D},      {"F4", 0x13E},        {"Escape", 0x1B},
    {"grave", '`'},     {"minus", '-'},       {"eacute", 0xE9},
};

// xdotool types a key that the keyboard map lacks by mapping a spare key code
// for a moment; a client that reads the event later finds the map restored.
// Give the Latin-1 key a key code of its own for the whole test instead.
void map_eacute() {
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    if (XKeysymToKeycode(d, XK_eacute) == 0) {
        int lo, hi, per;
        XDisplayKeycodes(d, &lo, &hi);
        KeySym* map = XGetKeyboardMapping(d, lo, hi - lo + 1, &per);
        for (int kc = hi; kc >= lo; --kc) {
            bool empty = true;
            for (int i = 0; i < per; ++i) empty = empty && map[(kc - lo) * per + i] == NoSymbol;
            if (empty) {
                KeySym sym = XK_eacute;
                XChangeKeyboardMapping(d, kc, 1, &sym, 1);
                break;
            }
        }
        XFree(map);
    }
    XSync(d, False);
    XCloseDisplay(d);
}

std::string key_names() {
    std::string names;
    for (const KeyCase& k : key_cases) names += std::string(" ") + k.name;
    return names;
}

TEST_F(XwinTest, KeysArriveThroughKeyRead) {
    map_eacute();
    open(300, 200, "tarvelgx keys");
    ASSERT_TRUE(Xdo("key" + key_names()));
    alarm(Wait_ms / 1000);   // a lost key would block the read for ever
    for (const KeyCase& k : key_cases) EXPECT_EQ(GrKeyRead(), k.code) << k.name;
    alarm(0);
}

TEST_F(XwinTest, KeysArriveThroughMouseEvents) {
    map_eacute();
    open(300, 200, "tarvelgx key events");
    ASSERT_TRUE(Xdo("key" + key_names()));
    std::vector<int> keys = event_keys(std::size(key_cases));
    ASSERT_EQ(keys.size(), std::size(key_cases));
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(keys[i], key_cases[i].code) << key_cases[i].name;
}

TEST_F(XwinTest, ClicksArriveWithPositionAndButtonState) {
    open(400, 300, "tarvelgx clicks");
    ASSERT_TRUE(Xdo("mousemove --window " + std::to_string(win) +
                    " 37 23 click 1 mousemove --window " + std::to_string(win) +
                    " 200 150 click 3"));
    struct Want {
        int flags, x, y, buttons;
    };
    const Want want[] = {{Gr_m_left_down, 37, 23, 1},
                         {Gr_m_left_up, 37, 23, 0},
                         {Gr_m_right_down, 200, 150, 2},
                         {Gr_m_right_up, 200, 150, 0}};
    size_t next = 0;
    GrMouseEvent e;
    int last_motion_x = -1;
    EXPECT_TRUE(Wait_for([&] {
        GrMouseGetEventT(0x9f, &e, 50);
        if (e.flags == Gr_m_motion) {
            last_motion_x = e.x;
            EXPECT_EQ(e.buttons, 0);
        } else if (e.flags) {
            EXPECT_EQ(e.flags, want[next].flags) << next;
            EXPECT_EQ(e.x, want[next].x) << next;
            EXPECT_EQ(e.y, want[next].y) << next;
            EXPECT_EQ(e.buttons, want[next].buttons) << next;
            EXPECT_EQ(e.key, 0);
            ++next;
        }
        return next == std::size(want);
    }));
    EXPECT_EQ(last_motion_x, 200);
}

// With nothing queued, a time-out of 0 gives nothing and a time-out of 300 ms
// waits that long; a wait for ever ends at the first event, and a time-out of
// 0 takes the press queued behind it.
TEST_F(XwinTest, EventCallTimeOuts) {
    open(200, 100, "tarvelgx idle");
    GrMouseEvent e;
    for (int i = 0; i < 3; ++i) GrMouseGetEventT(0x9f, &e, 100);   // the first Expose and motion
    auto ms_of = [&](long timeout) {
        auto t0 = std::chrono::steady_clock::now();
        GrMouseGetEventT(0x9f, &e, timeout);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
            .count();
    };
    ms_of(0);
    EXPECT_EQ(e.flags, 0);
    EXPECT_EQ(e.key, 0);
    EXPECT_GE(ms_of(300), 299.0);
    EXPECT_EQ(e.flags, 0);

    ASSERT_TRUE(Key(win, "a b"));
    alarm(Wait_ms / 1000);   // a lost key would block the wait for ever
    GrMouseGetEventT(0x9f, &e, -1);
    alarm(0);
    EXPECT_EQ(e.flags, Gr_m_keypress);
    EXPECT_EQ(e.key, 'a');
    ASSERT_TRUE(Wait_for([&] {
        GrMouseGetEventT(0x9f, &e, 0);
        return e.flags != 0;
    }));
    EXPECT_EQ(e.key, 'b');
}

// The window manager's close button reads as Key_closed.
TEST_F(XwinTest, CloseMessageReadsAsClosed) {
    open(200, 100, "tarvelgx close");
    Pixels wm;
    ASSERT_TRUE(wm.close_request(win));
    alarm(Wait_ms / 1000);
    EXPECT_EQ(GrKeyRead(), Key_closed);
    alarm(0);
    ASSERT_TRUE(wm.close_request(win));
    EXPECT_EQ(event_keys(1), std::vector<int>{Key_closed});
}

// Another client destroys the window while the program still draws into it:
// the requests that find it gone are no error, and the wait reads Key_closed
// once; a later wait for ever also ends with it, as nothing can come any more.
TEST_F(XwinTest, DestroyedWindowReadsAsClosed) {
    open(200, 100, "tarvelgx destroyed");
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XDestroyWindow(d, win);
    XSync(d, False);
    XCloseDisplay(d);
    GrBox(0, 0, 199, 99, GrAllocColor(255, 0, 0));
    GrSetWindowTitle("tarvelgx gone");   // a round trip that meets the window's absence
    alarm(Wait_ms / 1000);
    GrMouseEvent e;
    GrMouseGetEventT(0x9f, &e, -1);
    EXPECT_EQ(e.flags, Gr_m_keypress);
    EXPECT_EQ(e.key, Key_closed);
    GrMouseGetEventT(0x9f, &e, 0);
    EXPECT_EQ(e.flags, 0);
    GrMouseGetEventT(0x9f, &e, -1);
    EXPECT_EQ(e.key, Key_closed);
    EXPECT_EQ(GrKeyRead(), Key_closed);
    alarm(0);
}

TEST_F(XwinTest, ScreenshotShowsTheScreenContext) {
    open(240, 120, "tarvelgx shot");
    draw_pattern();
    present();
    expect_shows_screen(shot(), 0);
    // Drawing reaches the window only when the program waits for input.
    GrBox(0, 0, 239, 119, GrAllocColor(255, 255, 0));
    Window_shot before = shot();
    ASSERT_FALSE(before.rgb.empty());
    EXPECT_EQ(before.rgb[0], 0xFFFFFFu);
    present();
    expect_shows_screen(shot(), 0);
}

TEST_F(XwinTest, ExposeRepaintsFromTheScreenContext) {
    open(240, 120, "tarvelgx expose");
    draw_pattern();
    present();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    XClearArea(d, win, 0, 0, 0, 0, True);   // wipes the window and sends Expose
    XSync(d, False);
    XCloseDisplay(d);
    present();
    present();
    expect_shows_screen(shot(), 0);
}

TEST_F(XwinTest, CursorCanBeBuiltAndShown) {
    open(200, 100, "tarvelgx cursor");
    std::vector<char> data(24 * 24, 0);
    for (int i = 0; i < 24; ++i) data[i * 24 + i] = 1, data[i * 24 + 23 - i] = 2;
    GrColorTable colours = {2, {GrAllocColor(255, 255, 255), GrAllocColor(255, 0, 0)}};
    GrMouseInit();
    GrCursor* c = GrBuildCursor(data.data(), 24, 24, 24, 11, 11, &colours);
    ASSERT_NE(c, nullptr);
    GrMouseSetCursor(c);
    GrMouseDisplayCursor();
    // An X error would end the process on the next round trip.
    GrMouseEvent e;
    GrMouseGetEventT(0x9f, &e, 0);
    std::string props = Shell("xprop -id " + std::to_string(win) + " WM_NAME");
    EXPECT_NE(props.find("tarvelgx cursor"), std::string::npos);
    GrMouseUnInit();
}

// A 16-bit TrueColor server: pixels are built from the visual's masks.
TEST(Xwin16Test, ScreenshotAtSixteenBits) {
    Xvfb server("640x480x16");
    XVFB_REQUIRED(server);
    ASSERT_NE(GrSetDriver("xwin"), 0);
    ASSERT_NE(GrSetMode(26, 160, 90, 24, 0, 0), 0);
    GrSetWindowTitle("tarvelgx sixteen");
    GrClearScreen(GrAllocColor(0, 0, 0));
    GrBox(5, 5, 60, 40, GrAllocColor(255, 0, 0));
    GrBox(61, 5, 120, 40, GrAllocColor(0, 255, 0));
    GrBox(5, 41, 120, 80, GrAllocColor(0, 0, 255));
    GrBox(121, 0, 159, 89, GrAllocColor(200, 100, 50));
    GrMouseEvent e;
    GrMouseGetEventT(0, &e, 0);
    const unsigned long win = Find_window(getpid(), "^tarvelgx sixteen$");
    ASSERT_NE(win, 0ul);
    Window_shot s = Pixels().shot(win);
    const GrContext* c = GrScreenContext();
    ASSERT_EQ(s.w, c->w);
    ASSERT_EQ(s.h, c->h);
    for (int i = 0; i < s.w * s.h; ++i)
        for (int sh : {16, 8, 0})
            ASSERT_LE(std::abs(int((Gr_rgb(c->px[i]) >> sh) & 0xFF) - int((s.rgb[i] >> sh) & 0xFF)),
                      8)
                << i % s.w << "," << i / s.w;
    GrSetDriver("memory");
}

}   // namespace
