// The extremum and inflection search on hand-made cubics with known points,
// and on a fitted curve checked through Value.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fixture.hpp"
#include "numerics/evaluate.hpp"
#include "numerics/extrema.hpp"

namespace {

struct Piece {
    long double a, b, c, d;
};

Tables Spline_of(const std::vector<long double>& knots, const std::vector<Piece>& pieces) {
    Tables t = Make_tables(int(knots.size()));
    for (int i = 1; i <= t.N; i++) {
        t.X[i] = knots[i - 1];
        Piece p = pieces[i - 1 < int(pieces.size()) ? i - 1 : 0];
        long double row[5] = {p.a, p.b, p.c, p.d, 0};
        for (int j = 0; j < 5; j++) t.A(i, j) = row[j];
    }
    return t;
}

TEST(Analyse_interval, PointsInOrder) {
    struct Case {
        const char* name;
        std::vector<long double> knots;
        std::vector<Piece> pieces;
        int I;
        std::vector<Marker> want;
    };
    const Case cases[] = {
        {"maximum, minimum, inflection",
         {10, 14},
         {{-2, 9, -6, 1}},
         1,
         {{Kind_maximum, 11}, {Kind_minimum, 13}, {Kind_inflection_up, 12}}},
        {"d < 0: the larger root first",
         {10, 14},
         {{2, -9, 6, -1}},
         1,
         {{Kind_maximum, 13}, {Kind_minimum, 11}, {Kind_inflection_down, 12}}},
        {"roots on both ends",
         {4, 5},
         {{0, 0, -1.5L, 1}},
         1,
         {{Kind_maximum, 4}, {Kind_minimum, 5}, {Kind_inflection_up, 4.5L}}},
        // roots +-1e-21 vanish against x0 = 1, where y'' is then exactly 0
        {"second derivative exactly 0",
         {1, 2},
         {{0, -3e-42L, 0, 1}},
         1,
         {{Kind_flat, 1}, {Kind_flat, 1}, {Kind_inflection_up, 1}}},
        {"double root: no stationary point", {0, 2}, {{0, 3, -3, 1}}, 1, {{Kind_inflection_up, 1}}},
        {"d = 0: nothing though y' changes sign", {0, 2}, {{0, -1, 1, 0}}, 1, {}},
        {"c = 0: inflection on the left knot",
         {3, 4},
         {{1, 1, 0, 2}},
         1,
         {{Kind_inflection_up, 3}}},
        {"inflection on the right knot", {3, 4}, {{0, 10, -3, 1}}, 1, {{Kind_inflection_up, 4}}},
        {"all points outside", {0, 0.5L}, {{-2, 9, -6, 1}}, 1, {}},
        // y = x^3 - 3x on knots -1, 1, 3: the minimum at 1 belongs to both intervals
        {"shared knot, left interval",
         {-1, 1, 3},
         {{2, 0, -3, 1}, {-2, 0, 3, 1}},
         1,
         {{Kind_maximum, -1}, {Kind_minimum, 1}, {Kind_inflection_up, 0}}},
        {"shared knot, right interval",
         {-1, 1, 3},
         {{2, 0, -3, 1}, {-2, 0, 3, 1}},
         2,
         {{Kind_minimum, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = Spline_of(c.knots, c.pieces);
        Interval_analysis out;
        out.count = 99;
        Analyse_interval(t, c.I, out);
        ASSERT_EQ(out.count, int(c.want.size()));
        for (int k = 0; k < out.count; k++) {
            EXPECT_EQ(out.points[k].kind, c.want[k].kind) << k;
            EXPECT_EQ(out.points[k].x, c.want[k].x) << k;
        }
    }
}

TEST(Analyse_interval, GlobalCoefficients) {
    // (x - 12)^3 - 3 (x - 12) written from x0 = 10: x^3 - 36 x^2 + 429 x - 1692
    Tables t = Spline_of({10, 14}, {{-2, 9, -6, 1}});
    Interval_analysis out;
    Analyse_interval(t, 1, out);
    EXPECT_EQ(out.A3, 1);
    EXPECT_EQ(out.A2, -36);
    EXPECT_EQ(out.A1, 429);
    EXPECT_EQ(out.A0, -1692);
}

// On a fitted curve: every point lies in its interval, y' (or y'') vanishes
// there, and the kind agrees with the sign of y'' (or of y''').
TEST(Analyse_interval, AgreesWithValueOnAFit) {
    Tables t = Noisy_sine(300, 0.05L);
    ASSERT_EQ(Fit(t), Fit_converged);
    int maxima = 0, minima = 0;
    for (int I = 1; I < t.N; I++) {
        Interval_analysis out;
        Analyse_interval(t, I, out);
        for (int k = 0; k < out.count; k++) {
            const Marker& m = out.points[k];
            EXPECT_TRUE(t.X[I] <= m.x && m.x <= t.X[I + 1]);
            Splinevalues v;
            Value(t, m.x, v);
            bool stationary = m.kind == Kind_maximum || m.kind == Kind_minimum;
            if (stationary) {
                EXPECT_NEAR(double(v.d1), 0, 1e-9);
                EXPECT_EQ(m.kind == Kind_maximum, v.d2 < 0);
                (m.kind == Kind_maximum ? maxima : minima)++;
            } else if (m.x < t.X[I + 1]) {
                EXPECT_NEAR(double(v.d2), 0, 1e-9);
                EXPECT_EQ(m.kind == Kind_inflection_up, v.d3 > 0);
            }
        }
    }
    // sin on (0, 10]: maxima near pi/2 and 5pi/2, minima near 3pi/2 (and the
    // noise may add turning points in pairs)
    EXPECT_GE(maxima, 2);
    EXPECT_GE(minima, 1);
    EXPECT_EQ(maxima - minima, 1);
}

}   // namespace
