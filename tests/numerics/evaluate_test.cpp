// Value: worked values of a cubic at and beyond the ends and between the knots,
// the binary search against a search from knot 1, and a fitted curve's pieces
// meeting at the knots. Parabola: the cases of its table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>

#include "fixture.hpp"
#include "numerics/evaluate.hpp"

namespace {

// A table whose pieces are all the one cubic x^3 on knots 1, 2, 3, 4: per knot
// the value, slope, half the second and a sixth of the third derivative, and
// the integral from the first knot.
Tables Cube() {
    Tables t = Make_tables(4);
    for (int i = 1; i <= 4; i++) {
        const long double x = i;
        t.X[i] = x;
        t.A(i, 0) = x * x * x;
        t.A(i, 1) = 3 * x * x;
        t.A(i, 2) = 3 * x;
        t.A(i, 3) = 1;
        t.A(i, 4) = (x * x * x * x - 1) / 4;
    }
    return t;
}

bool Close(long double got, long double want) {
    return std::fabs(got - want) <= 1e-17L * std::max(1.0L, std::fabs(want));
}

// The piece a search from knot 1 takes: the first i with X[i+1] > At, at most
// N - 1; 0 (a straight line) at and beyond the ends.
int Piece_by_search_from_knot_one(const Tables& t, long double At) {
    if (At <= t.X[1] || At >= t.X[t.N]) return 0;
    int i = 1;
    while (i < t.N - 1 && !(t.X[i + 1] > At)) i++;
    return i;
}

}   // namespace

// Worked values of x^3 and its integral from 1; at and beyond the ends the
// straight line through the end knot with its slope, and that line's integral.
TEST(Value, WorkedValuesOfTheCube) {
    const Tables t = Cube();
    struct Case {
        long double at;
        Splinevalues want;
    };
    const Case cases[] = {
        {1.5L, {3.375L, 6.75L, 9, 6, 1.015625L}},
        {2, {8, 12, 12, 6, 3.75L}},
        {3, {27, 27, 18, 6, 20}},
        {3.25L, {34.328125L, 31.6875L, 19.5L, 6, 27.6416015625L}},
        {1, {1, 3, 0, 0, 0}},
        {4, {64, 48, 0, 0, 63.75L}},
        {0, {-2, 3, 0, 0, 0.5L}},
        {-1, {-5, 3, 0, 0, 4}},
        {5, {112, 48, 0, 0, 151.75L}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(double(c.at));
        Splinevalues v;
        EXPECT_EQ(Value(t, c.at, v), v.y);
        EXPECT_TRUE(Close(v.y, c.want.y)) << double(v.y);
        EXPECT_TRUE(Close(v.d1, c.want.d1)) << double(v.d1);
        EXPECT_TRUE(Close(v.d2, c.want.d2)) << double(v.d2);
        EXPECT_TRUE(Close(v.d3, c.want.d3)) << double(v.d3);
        EXPECT_TRUE(Close(v.integral, c.want.integral)) << double(v.integral);
    }
}

// Each piece of the table marked by its own third derivative: the binary
// search takes exactly the piece of a search from knot 1, at the knots, one
// step either side of them and between them.
TEST(Value, BinarySearchTakesThePieceOfTheSearchFromKnotOne) {
    for (int N : {2, 3, 4, 57, 1000}) {
        Tables t = Noisy_sine(N, 0.1L, unsigned(N));
        for (int i = 1; i <= N; i++)
            for (int j = 0; j <= 4; j++) t.A(i, j) = j == 3 ? i : 0;
        std::vector<long double> at;
        for (int i = 1; i <= N; i++) {
            at.push_back(t.X[i]);
            at.push_back(std::nextafter(t.X[i], -INFINITY));
            at.push_back(std::nextafter(t.X[i], INFINITY));
        }
        std::mt19937_64 gen(N);
        std::uniform_real_distribution<double> u(double(t.X[1] - 1), double(t.X[N] + 1));
        for (int k = 0; k < 2000; k++) at.push_back(u(gen));
        for (long double At : at) {
            Splinevalues v;
            Value(t, At, v);
            EXPECT_EQ(v.d3, 6 * Piece_by_search_from_knot_one(t, At)) << "At = " << double(At);
        }
    }
}

// An abscissa that is not a number takes the last piece, like a search from
// knot 1 that finds no larger knot, and reads nothing beyond it.
TEST(Value, NotANumberTakesTheLastPieceAndGivesNotANumber) {
    Tables t = Noisy_sine(30, 0.1L);
    Fit(t);
    Splinevalues v;
    EXPECT_TRUE(std::isnan(Value(t, Poison, v)));
    EXPECT_TRUE(std::isnan(v.d1) && std::isnan(v.d2) && std::isnan(v.integral));
    EXPECT_EQ(v.d3, 6 * t.A(t.N - 1, 3));
}

// A fitted spline's pieces meet at every inner knot in value, slope, second
// derivative and integral.
TEST(Value, FittedPiecesMeetAtTheKnots) {
    Tables t = Noisy_sine(40, 0.1L);
    ASSERT_EQ(Fit(t), Fit_converged);
    for (int k = 2; k < t.N; k++) {
        SCOPED_TRACE(k);
        Splinevalues below, at;
        Value(t, std::nextafter(t.X[k], -INFINITY), below);
        Value(t, t.X[k], at);
        EXPECT_NEAR(double(below.y), double(at.y), 1e-12);
        EXPECT_NEAR(double(below.d1), double(at.d1), 1e-10);
        EXPECT_NEAR(double(below.d2), double(at.d2), 1e-8);
        EXPECT_NEAR(double(below.integral), double(at.integral), 1e-12);
    }
}

TEST(Parabola, RootsAndCounts) {
    const long double untouched = 99;
    struct Case {
        long double a, b, c;
        int count;
        long double x1, x2;
    };
    const Case cases[] = {
        {0, 0, 5, 0, untouched, untouched},
        {0, 0, 0, 0, untouched, untouched},
        {0, 2, 4, 1, -2, untouched},
        {1, -2, 1, 1, 1, untouched},
        {1, 0, -1, 2, -1, 1},
        {-1, 0, 1, 2, 1, -1},
        {2, -10, 12, 2, 2, 3},
        {1, 0, 1, 0, untouched, untouched},
        // disc = -4e-13, against 4 a c = 4: within the tolerance, a double root
        {1, -2, 1.0000000000001L, 1, 1, untouched},
        // disc = -4e-11: beyond it
        {1, -2, 1.00000000001L, 0, untouched, untouched},
    };
    for (const Case& c : cases) {
        int count = -1;
        long double x1 = untouched, x2 = untouched;
        Parabola(c.a, c.b, c.c, count, x1, x2);
        SCOPED_TRACE(testing::Message() << double(c.a) << " " << double(c.b) << " " << double(c.c));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(x1, c.x1);
        EXPECT_EQ(x2, c.x2);
    }
}
