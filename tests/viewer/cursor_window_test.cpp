// The cursor and the pointer read-out in an X window on a private Xvfb, driven
// with xdotool: a left click in the graph box moves the line by whole JumpSize
// steps, the right button appends a calc row, and the pointer read-out shows
// only while the pointer is over the graph box.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include "datafiles/numtext.hpp"
#include "tests/support/window_run.hpp"
#include "viewer/layout.hpp"
#include "viewer/view.hpp"

namespace {

constexpr int Points = 40;

// x = 0 .. 39 are exact in any text form, so the test can place the view as
// the program does.
std::string Points_text() {
    std::string text;
    for (int i = 0; i < Points; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %.6f\n", i, std::sin(i * 0.2));
        text += line;
    }
    return text;
}

// The first view of these points and the geometry of a 640 x 480 screen.
struct First_view {
    View v;
    Screen sc;
    First_view() {
        Tables t;
        t.X.hi = t.Y.hi = Points;
        t.X.e = std::make_unique<long double[]>(Points);
        t.Y.e = std::make_unique<long double[]>(Points);
        t.N = Points;
        for (int i = 1; i <= Points; ++i) t.X[i] = i - 1;
        v.Yi = -1;
        v.Ya = 1;
        View_setup(v, t);
        sc.Xmin = 2;
        sc.Xami = 635;
    }
};

// Pixels other than the background at the right end of the status line, where
// the pointer read-out ends (Xmax 637, status rows 450 .. 465 at 640 x 480);
// -1 when the window cannot be read.
int Pointer_text_pixels(Window_run& w) {
    const Window_shot img = w.px.shot(w.id);
    if (img.w < 640 || img.h < 480) return -1;
    const uint32_t bg = img.at(0, 0);
    int n = 0;
    for (int y = 450; y <= 465; ++y)
        for (int x = 560; x <= 637; ++x) n += img.at(x, y) != bg;
    return n;
}

TEST(CursorWindow, ClicksMoveTheLineRightButtonWritesPointerShows) {
    Window_run w;
    XVFB_REQUIRED(w.x);
    ASSERT_TRUE(w.start("[Tarvel]\nJumpSize = 10\n", "pts.dat", Points_text()));
    const Temp_dir& dir = w.dir;
    const std::string& window = w.window;

    const First_view first;
    const int xri = Data_to_col(first.sc, first.v, first.v.Xr);
    // The right button: a row at the midpoint of the data.
    ASSERT_TRUE(Xdo("mousemove --window " + window + " 300 200 click 3"));
    ASSERT_TRUE(Wait_for([&] { return Calc_rows(dir).size() == 1; }));
    EXPECT_EQ(Calc_rows(dir)[0].substr(0, 13), Realtext(first.v.Xr, 13));

    // 25 pixels left of the line with JumpSize 10: two steps, 20 pixels.
    ASSERT_TRUE(
        Xdo("mousemove --window " + window + " " + std::to_string(xri - 25) + " 200 click 1"));
    ASSERT_TRUE(Xdo("mousemove --window " + window + " 300 200 click 3"));
    ASSERT_TRUE(Wait_for([&] { return Calc_rows(dir).size() == 2; }));
    EXPECT_EQ(Calc_rows(dir)[1].substr(0, 13),
              Realtext(Col_to_data(first.sc, first.v, xri - 20), 13));

    // The pointer read-out: shown over the graph box, gone over the read-out band.
    for (const auto& [y, shows] : {std::pair{150, true}, std::pair{440, false}}) {
        const Window_shot before = w.px.shot(w.id);
        ASSERT_TRUE(Xdo("mousemove --window " + window + " 250 " + std::to_string(y))) << y;
        ASSERT_TRUE(w.px.changed_from(w.id, before)) << y;
        EXPECT_EQ(Pointer_text_pixels(w) > 0, shows) << y;
    }

    ASSERT_TRUE(Xdo("mousemove --window " + window + " 250 150 key q"));
    EXPECT_EQ(w.p->finish(), 0);
}

}   // namespace
