// The first view from the data, and the pan and zoom keys.
#include <gtest/gtest.h>
#include <cmath>
#include "viewer/view.hpp"

namespace {

Tables Points(std::initializer_list<long double> xs, std::initializer_list<long double> ys) {
    Tables t;
    const int n = int(xs.size());
    t.N = t.Nmax = n;
    t.X.hi = t.Y.hi = n;
    t.X.e = std::make_unique<long double[]>(n);
    t.Y.e = std::make_unique<long double[]>(n);
    std::copy(xs.begin(), xs.end(), t.X.e.get());
    std::copy(ys.begin(), ys.end(), t.Y.e.get());
    return t;
}

View First_view(const Tables& t, long double ymin, long double ymax) {
    View v;
    v.Yi = ymin;
    v.Ya = ymax;
    View_setup(v, t);
    return v;
}

Settings Step(long double S) {
    Settings s;
    s.Sizstp = S;
    return s;
}

// A view with the zoom factors of step S.
View Window(long double xi, long double xa, long double yi, long double ya, long double S = 0.04L) {
    View v;
    View_zoom_factors(v, S);
    v.Xi = xi, v.Xa = xa, v.Xd = xa - xi;
    v.Yi = yi, v.Ya = ya, v.Yd = ya - yi;
    v.Dif = v.Xd / 204;
    v.Tf = true;
    return v;
}

}   // namespace

TEST(ViewSetup, WorkedExample) {
    Tables t = Points({10, 12.5L, 20}, {-1, 3, 0});
    View v = First_view(t, -1, 3);
    EXPECT_NEAR(double(v.Xi), 9.9, 1e-15);
    EXPECT_NEAR(double(v.Xa), 20.1, 1e-15);
    EXPECT_NEAR(double(v.Xd), 10.2, 1e-15);
    EXPECT_NEAR(double(v.Yi), -1.04, 1e-15);
    EXPECT_NEAR(double(v.Ya), 3.04, 1e-15);
    EXPECT_NEAR(double(v.Yd), 4.08, 1e-15);
    EXPECT_EQ(v.Dif, 0.05L);
    EXPECT_NEAR(double(v.Xr), 15, 1e-15);
    EXPECT_EQ(v.Nm, 2);
    EXPECT_TRUE(v.Tf);
}

TEST(ViewSetup, TwoPointsCursorHalfway) {
    Tables t = Points({1, 3}, {5, 7});
    View v = First_view(t, 5, 7);
    EXPECT_EQ(v.Nm, 1);
    EXPECT_EQ(v.Xr, 2);
    EXPECT_EQ(v.Xi, 1 - 0.01L * 2);
    EXPECT_EQ(v.Xa, 3 + 0.01L * 2);
}

// All y equal: the height must not be 0, and the points sit in the middle.
TEST(ViewSetup, AllYEqualGivesPositiveHeight) {
    struct Case {
        long double y, height;
    };
    for (Case c : {Case{5, 5}, Case{-2, 2}, Case{0, 1}}) {
        Tables t = Points({0, 1, 2}, {c.y, c.y, c.y});
        View v = First_view(t, c.y, c.y);
        EXPECT_EQ(v.Yd, 1.02L * c.height) << double(c.y);
        EXPECT_GT(v.Yd, 0);
        EXPECT_EQ((v.Yi + v.Ya) / 2, c.y);
    }
}

// Worked values: a step of a quarter halves an extent and doubles it back, the
// ends moving out by half the extent; a step of a half has no zoom out.
TEST(PanZoom, ZoomFactorsOfTheStep) {
    struct Case {
        long double S, in, out, move;
    } cases[] = {
        {0.25L, 0.5L, 2.0L, 0.5L}, {0.0L, 1.0L, 1.0L, 0.0L}, {-0.25L, 1.5L, 2.0L / 3, -1.0L / 6}};
    for (const Case& c : cases) {
        View v;
        View_zoom_factors(v, c.S);
        EXPECT_EQ(v.Hrsm, c.in) << double(c.S);
        EXPECT_NEAR(double(v.Hrrp), double(c.out), 1e-18) << double(c.S);
        EXPECT_NEAR(double(v.Hrrm), double(c.move), 1e-18) << double(c.S);
    }
    View v;
    View_zoom_factors(v, 0.5L);
    EXPECT_EQ(v.Hrsm, 0.0L);
    EXPECT_TRUE(std::isinf(v.Hrrp) && v.Hrrp > 0);
    EXPECT_TRUE(std::isinf(v.Hrrm) && v.Hrrm > 0);
}

TEST(PanZoom, WorkedExampleWithStep004) {
    const Settings s = Step(0.04L);
    View v = Window(0, 100, 0, 10);
    ASSERT_TRUE(Pan_or_zoom(v, s, Key_left));
    EXPECT_NEAR(double(v.Xi), 4, 1e-15);
    EXPECT_NEAR(double(v.Xa), 104, 1e-13);
    EXPECT_FALSE(v.Tf);
    Pan_or_zoom(v, s, Key_right);
    EXPECT_NEAR(double(v.Xi), 0, 1e-15);
    EXPECT_NEAR(double(v.Xa), 100, 1e-13);
    Pan_or_zoom(v, s, 'x');
    EXPECT_NEAR(double(v.Xi), 4, 1e-15);
    EXPECT_NEAR(double(v.Xa), 96, 1e-13);
    EXPECT_NEAR(double(v.Xd), 92, 1e-13);
    Pan_or_zoom(v, s, 'X');
    EXPECT_NEAR(double(v.Xi), 0, 1e-13);
    EXPECT_NEAR(double(v.Xa), 100, 1e-13);
    EXPECT_NEAR(double(v.Xd), 100, 1e-13);
}

TEST(PanZoom, PansMoveByStepTimesExtent) {
    const Settings s = Step(0.04L);
    View v = Window(0, 100, 0, 10);
    Pan_or_zoom(v, s, Key_up);
    EXPECT_NEAR(double(v.Yi), -0.4, 1e-15);
    EXPECT_NEAR(double(v.Ya), 9.6, 1e-15);
    Pan_or_zoom(v, s, Key_down);
    Pan_or_zoom(v, s, Key_down);
    EXPECT_NEAR(double(v.Yi), 0.4, 1e-15);
    EXPECT_EQ(v.Xd, 100);
    EXPECT_EQ(v.Yd, 10);
    EXPECT_EQ(v.Dif, 100.0L / 204);
}

// A zoom in followed by its zoom out gives the view back up to rounding; x
// zooms scale Dif with Xd, y zooms leave it.
TEST(PanZoom, ZoomThenInverseRestores) {
    const Settings s = Step(0.04L);
    struct Case {
        int in, out;
        bool x, y;
    };
    for (Case c : {Case{'x', 'X', true, false}, Case{'y', 'Y', false, true},
                   Case{'b', 'B', true, true}, Case{Key_ctrl_up, Key_ctrl_down, true, true}}) {
        const View start = Window(3, 17, -2, 5);
        View v = start;
        ASSERT_TRUE(Pan_or_zoom(v, s, c.in));
        EXPECT_EQ(v.Xd != start.Xd, c.x);
        EXPECT_EQ(v.Yd != start.Yd, c.y);
        if (c.x) EXPECT_NEAR(double(v.Dif / start.Dif), 0.92, 1e-15);
        else EXPECT_EQ(v.Dif, start.Dif);
        ASSERT_TRUE(Pan_or_zoom(v, s, c.out));
        EXPECT_NEAR(double(v.Xi), double(start.Xi), 1e-15);
        EXPECT_NEAR(double(v.Xa), double(start.Xa), 1e-14);
        EXPECT_NEAR(double(v.Xd), double(start.Xd), 1e-14);
        EXPECT_NEAR(double(v.Yi), double(start.Yi), 1e-15);
        EXPECT_NEAR(double(v.Ya), double(start.Ya), 1e-15);
        EXPECT_NEAR(double(v.Yd), double(start.Yd), 1e-14);
        EXPECT_NEAR(double(v.Dif), double(start.Dif), 1e-16);
    }
}

// A step of 0.5 or more would make the extent 0 or negative: zooms leave the
// view alone, pans still work, and Tf is cleared by every one of these keys.
TEST(PanZoom, ZoomsRefusedForStepOfHalfOrMore) {
    for (long double S : {0.5L, 0.75L, 2.0L}) {
        const Settings s = Step(S);
        for (int key :
             std::initializer_list<int>{'x', 'X', 'y', 'Y', 'b', 'B', Key_ctrl_up, Key_ctrl_down}) {
            View v = Window(0, 100, 0, 10, S);
            ASSERT_TRUE(Pan_or_zoom(v, s, key));
            EXPECT_EQ(v.Xi, 0);
            EXPECT_EQ(v.Xd, 100);
            EXPECT_EQ(v.Yd, 10);
            EXPECT_FALSE(v.Tf);
        }
        View v = Window(0, 100, 0, 10, S);
        Pan_or_zoom(v, s, Key_left);
        EXPECT_EQ(v.Xi, S * 100);
    }
}

TEST(PanZoom, OtherKeysAreNotViewKeys) {
    const Settings s = Step(0.04L);
    for (int key : std::initializer_list<int>{'5', '-', Key_f1, Key_f3, 'q', 'a', 0, ' '}) {
        View v = Window(0, 100, 0, 10);
        EXPECT_FALSE(Pan_or_zoom(v, s, key));
        EXPECT_TRUE(v.Tf);
        EXPECT_EQ(v.Xi, 0);
    }
}
