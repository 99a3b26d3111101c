// The smoothing fit: fixed cases with known tables, and the properties that
// characterise the smoothing spline checked on noisy data without the fit's
// own formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "fixture.hpp"
#include "numerics/evaluate.hpp"

namespace {

long double Residual_sum(const Tables& t) {
    long double F = 0;
    for (int i = 1; i <= t.N; i++) {
        long double r = (t.Y[i] - t.A(i, 0)) / t.D[i];
        F += r * r;
    }
    return F;
}

// Bit for bit, over the 10 bytes of an extended real (not its padding).
bool Same_rows(const Coefmatrix& a, const Coefmatrix& b, int rows) {
    for (int i = 0; i <= rows; i++)
        for (int j = 0; j < 5; j++)
            if (std::memcmp(&a(i, j), &b(i, j), 10) != 0) return false;
    return true;
}

void Expect_rows_untouched(const Tables& t) {
    for (int i = t.N + 1; i <= t.A.hi; i++)
        for (int j = 0; j < 5; j++) EXPECT_TRUE(std::isnan(t.A(i, j))) << i << "," << j;
}

TEST(Smooth_spline, TwoPointsGiveTheLineThroughThem) {
    Tables t = Make_points({1, 3}, {2, 6}, {0.1L, 0.1L});
    EXPECT_EQ(Fit(t), Fit_converged);
    const long double want[3][5] = {{0, 0, 0, 0, 0}, {2, 2, 0, 0, 0}, {6, 2, 0, 0, 8}};
    for (int i = 0; i <= 2; i++)
        for (int j = 0; j < 5; j++) EXPECT_EQ(t.A(i, j), want[i][j]) << i << "," << j;
    Expect_rows_untouched(t);
}

TEST(Smooth_spline, PointsOnALineGiveThatLine) {
    struct Case {
        long double slope, offset, err;
    };
    const Case cases[] = {{2, 1, 0.5L}, {-0.25L, 3, 1e-6L}, {0, -4, 100}};
    const std::vector<long double> x = {0, 1, 3, 4, 8, 9};
    for (const Case& c : cases) {
        std::vector<long double> y, d;
        for (long double xi : x) {
            y.push_back(c.slope * xi + c.offset);
            d.push_back(c.err);
        }
        Tables t = Make_points(x, y, d);
        EXPECT_EQ(Fit(t), Fit_converged);
        for (int i = 1; i <= t.N; i++) {
            EXPECT_EQ(t.A(i, 0), t.Y[i]);
            EXPECT_EQ(t.A(i, 1), c.slope);
            EXPECT_EQ(t.A(i, 2), 0);
            EXPECT_EQ(t.A(i, 3), 0);
        }
    }
}

// The weighted least-squares line (equal errors): slope and value at x.
struct Line {
    long double slope, icpt;
};
Line Least_squares(const Tables& t) {
    long double sx = 0, sy = 0, sxx = 0, sxy = 0, n = t.N;
    for (int i = 1; i <= t.N; i++) {
        sx += t.X[i];
        sy += t.Y[i];
        sxx += t.X[i] * t.X[i];
        sxy += t.X[i] * t.Y[i];
    }
    long double b = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return {b, (sy - b * sx) / n};
}

TEST(Smooth_spline, ResultCodes) {
    struct Case {
        const char* name;
        long double err;
        int max_iter;
        int code;
    };
    const Case cases[] = {
        {"errors as the noise", 0.1L, 1000, Fit_converged},
        {"huge errors", 1e6L, 1000, Fit_early},
        {"tiny errors", 1e-11L, 1000, Fit_early},
        {"one iteration", 0.1L, 1, Fit_limit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tables t = Noisy_sine(200, 0.1L);
        for (int i = 1; i <= t.N; i++) t.D[i] = c.err;
        EXPECT_EQ(Fit(t, c.max_iter), c.code);
        for (int i = 0; i <= t.N; i++)
            for (int j = 0; j < 5; j++) ASSERT_TRUE(std::isfinite(t.A(i, j))) << i << "," << j;
        if (c.code == Fit_early) {
            EXPECT_LT(Residual_sum(t), t.N);
        }
    }
}

// The exit tests at their bounds, a neighbour on either side and a NaN.
// Random problems never land on a bound, so a comparison turned from strict
// to inclusive or back shows only here.
constexpr long double Inf = std::numeric_limits<long double>::infinity();

TEST(Smooth_spline, StopsEarlyOnlyPastTheBoundAndBelowTheTarget) {
    struct Case {
        long double p, span, F;
        bool stop;
    };
    const long double bound = 1000000.0L, over = std::nextafterl(bound, Inf);
    const long double quarter = 250000.0L;   // times a span of 4: the bound, exactly
    const int N = 5;
    const Case cases[] = {
        {bound, 1, 1, false},
        {over, 1, 1, true},
        {std::nextafterl(bound, 0), 1, 1, false},
        {-bound, 1, 1, false},
        {-over, 1, 1, true},
        {quarter, 4, 1, false},
        {std::nextafterl(quarter, Inf), 4, 1, true},
        {over, 1, 0, true},
        {over, 1, N, false},   // F must be strictly below N
        {over, 1, std::nextafterl(N, 0), true},
        {over, 1, Poison, false},
        {Poison, 1, 1, false},
    };
    for (std::size_t k = 0; k < std::size(cases); k++) {
        const Case& c = cases[k];
        EXPECT_EQ(Stops_early(N, c.p, c.span, c.F), c.stop) << "case " << k;
    }
}

TEST(Smooth_spline, WithinTargetIncludesBothBounds) {
    // N / 10000 and N +- N / 10000 are exact for these N, so the bounds are met exactly.
    for (int N : {625, 10000, 1000000}) {
        const long double n = N, margin = n / 10000.0L;
        const long double lo = n - margin, hi = n + margin;
        ASSERT_EQ(n - lo, margin);
        ASSERT_EQ(hi - n, margin);
        struct Case {
            long double F;
            bool within;
        };
        const Case cases[] = {
            {n, true},
            {lo, true},
            {hi, true},
            {std::nextafterl(lo, n), true},
            {std::nextafterl(hi, n), true},
            {std::nextafterl(lo, 0), false},
            {std::nextafterl(hi, Inf), false},
            {0, false},
            {Inf, false},
            {Poison, false},
        };
        for (std::size_t k = 0; k < std::size(cases); k++)
            EXPECT_EQ(Within_target(N, cases[k].F), cases[k].within) << N << ", case " << k;
    }
}

TEST(Smooth_spline, HugeErrorsGiveTheLeastSquaresLine) {
    Tables t = Noisy_sine(200, 0.1L);
    for (int i = 1; i <= t.N; i++) t.D[i] = 1e6L;
    ASSERT_EQ(Fit(t), Fit_early);
    Line ls = Least_squares(t);
    for (int i = 1; i <= t.N; i++) {
        EXPECT_NEAR(double(t.A(i, 1)), double(ls.slope), 1e-4);
        EXPECT_NEAR(double(t.A(i, 0)), double(ls.icpt + ls.slope * t.X[i]), 1e-4);
    }
}

TEST(Smooth_spline, TinyErrorsKeepTheCurveOnThePoints) {
    Tables t = Noisy_sine(200, 0.1L);
    for (int i = 1; i <= t.N; i++) t.D[i] = 1e-11L;
    ASSERT_EQ(Fit(t), Fit_early);
    for (int i = 1; i <= t.N; i++) EXPECT_NEAR(double(t.A(i, 0)), double(t.Y[i]), 1e-9);
}

// Without a solve the curve is the broken line through the points; nothing
// that this call did not write is read (the tables start as NaN).
TEST(Smooth_spline, NoIterationGivesTheBrokenLine) {
    for (int max_iter : {0, -5}) {
        Tables t = Noisy_sine(20, 0.1L);
        EXPECT_EQ(Fit(t, max_iter), Fit_limit);
        long double integral = 0;
        for (int i = 1; i <= t.N; i++) {
            EXPECT_EQ(t.A(i, 0), t.Y[i]);
            EXPECT_EQ(t.A(i, 2), 0);
            EXPECT_EQ(t.A(i, 3), 0);
            if (i > 1) integral += (t.X[i] - t.X[i - 1]) * (t.Y[i] + t.Y[i - 1]) / 2;
            EXPECT_NEAR(double(t.A(i, 4)), double(integral), 1e-15);
            int k = i < t.N ? i : i - 1;
            EXPECT_NEAR(double(t.A(i, 1)), double((t.Y[k + 1] - t.Y[k]) / (t.X[k + 1] - t.X[k])),
                        1e-12);
        }
        Expect_rows_untouched(t);
    }
}

TEST(Smooth_spline, ZeroErrorInterpolatesItsPoint) {
    Tables t = Noisy_sine(100, 0.1L);
    for (int k : {1, 2, 37, 99, 100}) t.D[k] = 0;
    ASSERT_EQ(Fit(t), Fit_converged);
    for (int k : {1, 2, 37, 99, 100}) EXPECT_EQ(t.A(k, 0), t.Y[k]) << k;
}

// Nothing carries over from an earlier call, and nothing unwritten is read:
// a second call and a call on zero-filled tables give the same table.
TEST(Smooth_spline, RepeatableAndIndependentOfTableContents) {
    Tables t = Noisy_sine(150, 0.1L);
    ASSERT_EQ(Fit(t), Fit_converged);
    Tables first = Make_tables(t.N);
    std::memcpy(first.A.e.get(), t.A.e.get(), sizeof(long double) * 5 * std::size_t(t.A.hi + 1));
    for (int i = 1; i <= t.N; i++) t.D[i] = t.D[i] * 3;   // another fit in between
    Fit(t);
    for (int i = 1; i <= t.N; i++) t.D[i] = t.D[i] / 3;
    ASSERT_EQ(Fit(t), Fit_converged);
    EXPECT_TRUE(Same_rows(t.A, first.A, t.N));
    Expect_rows_untouched(t);

    Tables zeroed = Make_tables(t.N, 2, 0.0L);
    for (int i = 1; i <= t.N; i++) {
        zeroed.X[i] = t.X[i];
        zeroed.Y[i] = t.Y[i];
        zeroed.D[i] = t.D[i];
    }
    ASSERT_EQ(Fit(zeroed), Fit_converged);
    EXPECT_TRUE(Same_rows(zeroed.A, first.A, t.N));
}

// The tables to the last bit, as a digest of every entry's ten bytes: the
// order of the fit's operations is part of what the output files show, and a
// rearranged sweep that rounds once differently changes them. Small N reach
// the sweeps' first and last knots; the digests are those of the fit as first
// written.
TEST(Smooth_spline, TablesToTheBit) {
    struct Case {
        int N, max_iter;
        long double scale;   // of the errors
        int code;
        std::uint64_t digest;
    };
    const Case cases[] = {
        {2, 1000, 1.0L, 0, 0x60297da49d9d45bau},   {3, 1000, 1.0L, 0, 0xc05c82a9a6cd7e02u},
        {4, 1000, 1.0L, 0, 0x2222a80eda616547u},   {5, 1000, 1.0L, 0, 0xce01e123dfc3c84du},
        {6, 1000, 0.3L, 0, 0x58b2f27bebb8c30au},   {9, 1000, 1.0L, 0, 0x1ad7c6104bdb6410u},
        {60, 1000, 1.0L, 0, 0x15219cd4bc140b0fu},  {60, 3, 1.0L, 2, 0x2652ed2617b0981au},
        {60, 0, 1.0L, 2, 0x96ff593cf15c2445u},     {400, 1000, 0.05L, 0, 0x39021ce2582d565du},
        {400, 1000, 20.0L, 1, 0xaa0a5ece09195c4fu},
    };
    for (const Case& c : cases) {
        Tables t = Make_tables(c.N);
        for (int i = 1; i <= c.N; i++) {
            t.X[i] = i + (i * i % 7) / 10.0L;
            t.Y[i] = (i * 37 % 11) / 5.0L - 1;
            t.D[i] = c.scale * (0.1L + (i % 3) * 0.05L);
        }
        const int code = Fit(t, c.max_iter);
        std::uint64_t h = 1469598103934665603u;   // FNV-1a
        auto add = [&h](unsigned char byte) { h = (h ^ byte) * 1099511628211u; };
        for (int i = 0; i <= c.N; i++)
            for (int j = 0; j < 5; j++) {
                unsigned char bytes[10];
                std::memcpy(bytes, &t.A(i, j), 10);
                for (unsigned char byte : bytes) add(byte);
            }
        add(static_cast<unsigned char>(code));
        EXPECT_EQ(code, c.code) << c.N;
        EXPECT_EQ(h, c.digest) << c.N << " " << c.max_iter;
    }
}

TEST(Smooth_spline, RefusesCallsOutsideItsContract) {
    Tables t = Make_points({1, 2, 3}, {1, 0, 1}, {1, 1, 1});
    int code = -1;
    Smooth_spline(1, 10, code, t.X, t.Y, t.D, t.A, t.R, 0);
    EXPECT_EQ(code, Fit_limit);
    code = -1;
    Smooth_spline(3, 10, code, t.X, t.Y, t.D, t.A, t.R, 5);
    EXPECT_EQ(code, Fit_limit);
    code = -1;
    Smooth_spline(t.A.hi + 1, 10, code, t.X, t.Y, t.D, t.A, t.R, t.A.hi);
    EXPECT_EQ(code, Fit_limit);
    EXPECT_TRUE(std::isnan(t.A(1, 0)));
}

// Properties of the converged fit, each checked from A alone.
struct Data_case {
    int N;
    long double sd;
    unsigned seed;
};
class Converged : public testing::TestWithParam<Data_case> {};

TEST_P(Converged, FitsTheTargetResidualSum) {
    Data_case c = GetParam();
    Tables t = Noisy_sine(c.N, c.sd, c.seed);
    ASSERT_EQ(Fit(t), Fit_converged);
    EXPECT_LE(std::fabs(Residual_sum(t) - c.N), c.N / 10000.0L + 1e-12L);
}

TEST_P(Converged, IsANaturalCubicSplineContinuousToTheSecondDerivative) {
    Data_case c = GetParam();
    Tables t = Noisy_sine(c.N, c.sd, c.seed);
    ASSERT_EQ(Fit(t), Fit_converged);
    EXPECT_EQ(t.A(1, 2), 0);
    EXPECT_EQ(t.A(t.N, 2), 0);
    EXPECT_EQ(t.A(t.N, 3), 0);
    long double scale[3] = {1, 1, 1};
    for (int i = 1; i <= t.N; i++)
        for (int j = 0; j < 3; j++) scale[j] = std::fmax(scale[j], std::fabs(t.A(i, j)));
    for (int k = 2; k <= t.N; k++) {
        long double h = t.X[k] - t.X[k - 1];
        long double a = t.A(k - 1, 0), b = t.A(k - 1, 1), cc = t.A(k - 1, 2), d = t.A(k - 1, 3);
        EXPECT_NEAR(double(a + h * b + h * h * cc + h * h * h * d), double(t.A(k, 0)),
                    1e-13 * double(scale[0]))
            << k;
        EXPECT_NEAR(double(b + 2 * h * cc + 3 * h * h * d), double(t.A(k, 1)),
                    1e-12 * double(scale[1]))
            << k;
        EXPECT_NEAR(double(cc + 3 * h * d), double(t.A(k, 2)), 1e-12 * double(scale[2])) << k;
    }
}

// Reinsch's smoothing condition: the residual at every knot, over its squared
// error, is one fixed multiple of the jump of the third derivative there.
TEST_P(Converged, ResidualsFollowTheThirdDerivativeJumps) {
    Data_case c = GetParam();
    Tables t = Noisy_sine(c.N, c.sd, c.seed);
    ASSERT_EQ(Fit(t), Fit_converged);
    std::vector<long double> r(t.N + 1), jump(t.N + 1);
    long double rj = 0, jj = 0, rmax = 0;
    for (int i = 1; i <= t.N; i++) {
        r[i] = (t.Y[i] - t.A(i, 0)) / (t.D[i] * t.D[i]);
        jump[i] = t.A(i, 3) - (i > 1 ? t.A(i - 1, 3) : 0);
        rj += r[i] * jump[i];
        jj += jump[i] * jump[i];
        rmax = std::fmax(rmax, std::fabs(r[i]));
    }
    long double factor = rj / jj;
    EXPECT_GT(factor, 0);
    for (int i = 1; i <= t.N; i++)
        EXPECT_NEAR(double(r[i]), double(factor * jump[i]), 1e-9 * double(rmax)) << i;
}

// Simpson's rule is exact for cubics: the integral column must agree with it.
TEST_P(Converged, IntegralColumnAgreesWithSimpson) {
    Data_case c = GetParam();
    Tables t = Noisy_sine(c.N, c.sd, c.seed);
    ASSERT_EQ(Fit(t), Fit_converged);
    Splinevalues v;
    long double sum = 0, scale = 0;
    for (int i = 1; i < t.N; i++) {
        long double x0 = t.X[i], x1 = t.X[i + 1];
        long double f0 = Value(t, x0, v), fm = Value(t, (x0 + x1) / 2, v), f1 = Value(t, x1, v);
        sum += (x1 - x0) / 6 * (f0 + 4 * fm + f1);
        scale += (x1 - x0) * std::fabs(fm);
        EXPECT_NEAR(double(t.A(i + 1, 4)), double(sum), 1e-14 * double(scale + 1)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(NoisySines, Converged,
                         testing::Values(Data_case{3, 0.3L, 1}, Data_case{10, 0.1L, 2},
                                         Data_case{300, 0.1L, 3}, Data_case{2000, 0.02L, 4}));

}   // namespace
