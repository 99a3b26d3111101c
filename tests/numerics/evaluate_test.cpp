// Value: the branches at and beyond the ends, the pieces at the knots, and the
// binary search against a search from knot 1. Parabola: the cases of its table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "fixture.hpp"
#include "numerics/evaluate.hpp"

namespace {

// The piece of the first i with X[i+1] > At, counting from knot 1 (stopping at
// N - 1), evaluated as the curve's cubic; the ends as straight lines.
Splinevalues Linear_search_value(const Tables& t, long double At) {
    const int N = t.N;
    Splinevalues r;
    if (At <= t.X[1]) {
        Value(t, At, r);
        return r;
    }
    if (At >= t.X[N]) {
        Value(t, At, r);
        return r;
    }
    int i = 1;
    while (i < N - 1 && !(t.X[i + 1] > At)) i++;
    long double tt = At - t.X[i];
    long double a = t.A(i, 0), b = t.A(i, 1), c = t.A(i, 2), d = t.A(i, 3);
    r.y = a + tt * (b + tt * (c + tt * d));
    r.d1 = b + tt * (2.0L * c + 3.0L * d * tt);
    r.d2 = 2.0L * c + 6.0L * d * tt;
    r.d3 = 6.0L * d;
    r.integral = t.A(i, 4) + (a + r.y) * tt * 0.5L - tt * tt * tt * (c + r.d2 * 0.5L) / 12.0L;
    return r;
}

bool Same(long double a, long double b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

void Expect_same(const Splinevalues& got, const Splinevalues& want, long double At) {
    EXPECT_TRUE(Same(got.y, want.y) && Same(got.d1, want.d1) && Same(got.d2, want.d2) &&
                Same(got.d3, want.d3) && Same(got.integral, want.integral))
        << "At = " << double(At);
}

TEST(Value, BinarySearchTakesThePieceOfTheSearchFromKnotOne) {
    for (int N : {2, 3, 4, 57, 1000}) {
        Tables t = Noisy_sine(N, 0.1L, unsigned(N));
        Fit(t);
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
            Splinevalues got;
            long double y = Value(t, At, got);
            EXPECT_EQ(y, got.y);
            Expect_same(got, Linear_search_value(t, At), At);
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

TEST(Value, EndsKnotsAndLines) {
    Tables t = Noisy_sine(40, 0.1L);
    ASSERT_EQ(Fit(t), Fit_converged);
    const int N = t.N;
    auto row = [&](int k, int j) { return t.A(k, j); };
    struct Case { const char* name; long double at; Splinevalues want; };
    const long double h = 0.75L, x1 = t.X[1], xn = t.X[N];
    const Case cases[] = {
        {"first knot", x1, {row(1, 0), row(1, 1), 0, 0, 0}},
        {"last knot", xn, {row(N, 0), row(N, 1), 0, 0, row(N, 4)}},
        {"inner knot 2", t.X[2], {row(2, 0), row(2, 1), 2 * row(2, 2), 6 * row(2, 3), row(2, 4)}},
        {"inner knot 20", t.X[20],
         {row(20, 0), row(20, 1), 2 * row(20, 2), 6 * row(20, 3), row(20, 4)}},
        {"inner knot N-1", t.X[N - 1],
         {row(N - 1, 0), row(N - 1, 1), 2 * row(N - 1, 2), 6 * row(N - 1, 3), row(N - 1, 4)}},
        {"left of the data", x1 - h,
         {row(1, 0) - h * row(1, 1), row(1, 1), 0, 0, -h * row(1, 0) + h * h * row(1, 1) / 2}},
        {"right of the data", xn + h,
         {row(N, 0) + h * row(N, 1), row(N, 1), 0, 0,
          row(N, 4) + h * row(N, 0) + h * h * row(N, 1) / 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Splinevalues v;
        EXPECT_EQ(Value(t, c.at, v), v.y);
        EXPECT_NEAR(double(v.y), double(c.want.y), 1e-15);
        EXPECT_NEAR(double(v.d1), double(c.want.d1), 1e-15);
        EXPECT_NEAR(double(v.d2), double(c.want.d2), 1e-15);
        EXPECT_NEAR(double(v.d3), double(c.want.d3), 1e-15);
        EXPECT_NEAR(double(v.integral), double(c.want.integral), 1e-14);
    }
}

TEST(Value, ThirdDerivativeChangesPieceAtTheKnot) {
    Tables t = Noisy_sine(40, 0.1L);
    Fit(t);
    for (int k = 2; k < t.N; k++) {
        Splinevalues below, at, above;
        Value(t, std::nextafter(t.X[k], -INFINITY), below);
        Value(t, t.X[k], at);
        Value(t, std::nextafter(t.X[k], INFINITY), above);
        EXPECT_EQ(below.d3, 6 * t.A(k - 1, 3));
        EXPECT_EQ(at.d3, 6 * t.A(k, 3));
        EXPECT_EQ(above.d3, 6 * t.A(k, 3));
    }
}

TEST(Parabola, RootsAndCounts) {
    const long double untouched = 99;
    struct Case { long double a, b, c; int count; long double x1, x2; };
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

}  // namespace
