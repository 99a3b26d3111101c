// The error floor and the local-slope estimate of the errors.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "fixture.hpp"
#include "numerics/errorweights.hpp"

namespace {

// Adds the errors D[1] .. D[N], counted from 1 as the tables are, so a test can compare the total
// before and after Local_slope_errors.
long double Sum(const Tables& t) {
    long double s = 0;
    for (int i = 1; i <= t.N; i++) s += t.D[i];
    return s;
}

TEST(Error_floor, ErrorsAfterTheFloorStep) {
    const long double f = 4e-6L;   // a millionth of the y range 1 .. 5
    struct Case {
        const char* name;
        int Id;
        std::vector<long double> y, d, want;
    };
    // Each case gives y, the incoming errors d and the errors wanted after the floor step; x is
    // only 0, 1, 2, … and plays no part.
    const Case cases[] = {
        {"column values in units of the floor",
         3,
         {3, 1, 5, 2},
         {0.5L, -1, 0, 2},
         {0.5L * f, f, 0, 2 * f}},
        {"ErrorValue kept", 0, {3, 1, 5, 2}, {0.5L, 0.5L, 0.5L, 0.5L}, {0.5L, 0.5L, 0.5L, 0.5L}},
        {"ErrorValue 0 kept", 0, {3, 1, 5, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"no ErrorValue", 0, {3, 1, 5, 2}, {-1, -1, -1, -1}, {f, f, f, f}},
        {"negative column from the command line", -2, {3, 1, 5, 2}, {-1, -1, -1, -1}, {f, f, f, f}},
        {"all y equal: floor 0", 1, {2, 2, 2}, {-1, 0.5L, 3}, {0, 0, 0}},
        {"all y equal, ErrorValue", 0, {2, 2, 2}, {0.5L, 0.5L, 0.5L}, {0.5L, 0.5L, 0.5L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<long double> x;
        for (std::size_t i = 0; i < c.y.size(); i++) x.push_back(static_cast<long double>(i));
        Tables t = Make_points(x, c.y, c.d);
        long double Yi = 0, Ya = 0;
        Error_floor(t, c.Id, Yi, Ya);
        // Yi and Ya come back as the smallest and largest y: 1 and 5 for the four-point cases, 2
        // and 2 for the three-point ones.
        EXPECT_EQ(Yi, c.y.size() == 4 ? 1 : 2);
        EXPECT_EQ(Ya, c.y.size() == 4 ? 5 : 2);
        for (int i = 1; i <= t.N; i++) EXPECT_EQ(t.D[i], c.want[i - 1]) << i;
    }
}

TEST(Local_slope_errors, SquareRootsOfTheWindowSlopesKeepTheSum) {
    // y = x^2 at x = 0..3, half-window 1: slopes 1, 2, 4 and 5
    Tables t = Make_points({0, 1, 2, 3}, {0, 1, 4, 9}, {1, 1, 1, 1});
    Local_slope_errors(t, 1);
    // Each point is wanted at the square root of its slope, scaled so the four errors still add to
    // 4. Point 1, for example, gets 4 / (1 + √2 + 2 + √5), about 0.60.
    const long double r[4] = {1, std::sqrt(2.0L), 2, std::sqrt(5.0L)};
    const long double T = r[0] + r[1] + r[2] + r[3];
    for (int i = 1; i <= 4; i++) EXPECT_NEAR(double(t.D[i]), double(r[i - 1] * 4 / T), 1e-17) << i;
}

TEST(Local_slope_errors, WindowOverAllPointsGivesTheMeanError) {
    // With six points, a half-window of 5 or more reaches every point from every point. All slopes
    // are then equal, and each error becomes the mean (0.1 + … + 0.6) / 6 = 0.35.
    for (int K : {5, 6, 100, INT_MAX}) {
        SCOPED_TRACE(K);
        Tables t = Noisy_sine(6, 0.1L);
        for (int i = 1; i <= 6; i++) t.D[i] = 0.1L * i;
        const long double S = Sum(t);
        Local_slope_errors(t, K);
        for (int i = 1; i <= 6; i++) EXPECT_NEAR(double(t.D[i]), double(S / 6), 1e-17);
    }
}

TEST(Local_slope_errors, FlatWindowGivesZero) {
    // Point 3's window covers points 2 to 4, where y stays at 2, so its slope and error are 0. The
    // other points share the sum of 5.
    Tables t = Make_points({0, 1, 2, 3, 4}, {0, 2, 2, 2, 5}, {1, 1, 1, 1, 1});
    Local_slope_errors(t, 1);
    EXPECT_EQ(t.D[3], 0);
    EXPECT_GT(t.D[2], 0);
    EXPECT_NEAR(double(Sum(t)), 5, 1e-17);
}

TEST(Local_slope_errors, SumIsKept) {
    Tables t = Noisy_sine(500, 0.1L);
    // The errors cycle through 0.01 to 0.07, so the total is checked against uneven weights over
    // 500 points.
    for (int i = 1; i <= t.N; i++) t.D[i] = 0.01L * (1 + i % 7);
    const long double S = Sum(t);
    Local_slope_errors(t, 3);
    EXPECT_NEAR(double(Sum(t)), double(S), 1e-15 * double(S));
}

// All slopes 0: there is nothing to share the sum by, and the floor-step
// errors stay (no 0/0).
TEST(Local_slope_errors, AllSlopesZeroKeepTheErrors) {
    Tables t = Make_points({0, 1, 2, 5}, {3, 3, 3, 3}, {0.1L, 0.2L, 0, 0.4L});
    Local_slope_errors(t, 2);
    const long double want[4] = {0.1L, 0.2L, 0, 0.4L};
    for (int i = 1; i <= 4; i++) EXPECT_EQ(t.D[i], want[i - 1]);
}

// x = 2^40 and 2^40 + 1: the window's x spread rounds to 0 in the slope's
// denominator; that window counts as flat rather than giving 1/0.
TEST(Local_slope_errors, VanishingSpreadCountsAsFlat) {
    const long double big = std::ldexp(1.0L, 40);
    Tables t = Make_points({0, big, big + 1}, {0, 0, 1}, {1, 1, 1});
    // Only point 2's window has a usable nonzero slope, so point 2 takes the whole sum of 3.
    Local_slope_errors(t, 1);
    EXPECT_EQ(t.D[1], 0);
    EXPECT_NEAR(double(t.D[2]), 3, 1e-17);
    EXPECT_EQ(t.D[3], 0);
}

TEST(Local_slope_errors, HalfWindowBelowOneChangesNothing) {
    // A half-window of 0 or below must leave every error exactly as it was.
    for (int K : {0, -2}) {
        Tables t = Make_points({0, 1, 2}, {0, 1, 4}, {0.1L, 0.2L, 0.3L});
        Local_slope_errors(t, K);
        EXPECT_EQ(t.D[1], 0.1L);
        EXPECT_EQ(t.D[2], 0.2L);
        EXPECT_EQ(t.D[3], 0.3L);
    }
}

}   // namespace
