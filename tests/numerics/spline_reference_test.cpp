// Smooth_spline against the fit written out step by step
// (spline_reference.hpp) on random problems drawn from a fixed seed: the
// coefficient table to the bit, the result code and the number of
// iterations must agree. The problems reach every exit of the fit, both end
// knots of every sweep (N from 2), thousands of knots, points without error,
// and values, errors and spacings from 1e-2000 to 1e2000, where the numbers
// also overflow and the fit runs to its limit on values that are not numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "fixture.hpp"
#include "spline_reference.hpp"

namespace {

using Gen = std::mt19937_64;

int Pick(Gen& gen, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }

// Every bit of the significand is random.
long double Uniform(Gen& gen, long double lo, long double hi) {
    return std::uniform_real_distribution<long double>(lo, hi)(gen);
}

long double Power10(int e) { return std::pow(10.0L, static_cast<long double>(e)); }

// Three kinds of problem.
// - Ordinary, N up to 3000: x over a moderate span, values from 1e-1 to 1e3
//   with noise, errors near the noise (the fit converges after some
//   iterations) or off by a few decades (it stops early or at once), equal,
//   scattered or with a few points without error.
// - Hard, N up to 30: values from 1e-300 to 1e300, errors over twelve
//   decades or a quarter of the points without error. These can hold the
//   residual sum below N for every p: p then grows or swings until the
//   numbers fail, and the fit runs to its limit.
// - Wild, N up to 12: x, values and errors from 1e-2000 to 1e2000 each, where
//   the numbers underflow, overflow and become values that are not numbers.
// On values that are not numbers the x87 takes microseconds an operation, so
// only small problems may run to the limit of 1000 on them: hard ones up to
// 30 knots, wild ones up to 3.
enum Kind { Ordinary, Hard, Wild };

struct Problem {
    Kind kind = Ordinary;
    int N = 0, limit = 0;
    std::string what;   // how it was drawn, for the failure message
};

int Far_exponent(Gen& gen) {
    static const int far[] = {-2000, -300, -40, 0, 40, 300, 2000};
    return far[Pick(gen, 0, 6)];
}

// Mostly small N, which reach the first and last knots of every sweep at
// once; some hundreds; a few thousands.
int Draw_N(Gen& gen, Kind kind) {
    if (kind == Wild) return Pick(gen, 2, 12);
    if (kind == Hard) return Pick(gen, 2, 30);
    const int bucket = Pick(gen, 0, 99);
    if (bucket < 50) return Pick(gen, 2, 12);
    if (bucket < 80) return Pick(gen, 13, 200);
    if (bucket < 96) return Pick(gen, 201, 1000);
    return Pick(gen, 1001, 3000);
}

// Strictly increasing x. Far from 0 a step can round away; the next
// representable x is taken then.
void Draw_x(Gen& gen, Problem& pb, Tables& t) {
    static const char* spacings[] = {"even", "uneven", "six decades", "integers"};
    const int spacing = Pick(gen, 0, 3);
    const int ex = spacing == 3 ? 0 : pb.kind == Wild ? Far_exponent(gen) : Pick(gen, -3, 1);
    const long double h = Power10(ex);
    long double x = spacing == 3 ? Pick(gen, -1000, 1000) : h * Uniform(gen, -1, 1) * t.N;
    if (spacing != 3 && Pick(gen, 0, 4) == 0) x = x * 1e15L;
    for (int i = 1; i <= t.N; i++) {
        if (i > 1) {
            long double step = h;
            if (spacing == 1) step = h * Uniform(gen, 0.1L, 1.9L);
            if (spacing == 2) step = h * Power10(Pick(gen, -3, 3)) * Uniform(gen, 1, 10);
            const long double next = x + step;
            x = next > x ? next : std::nextafter(x, HUGE_VALL);
        }
        t.X[i] = x;
    }
    pb.what += std::string("x ") + spacings[spacing] + " 1e" + std::to_string(ex);
}

// A shape times the scale, plus noise; returns the noise's standard
// deviation, or the scale where there is none.
long double Draw_y(Gen& gen, Problem& pb, Tables& t) {
    static const char* shapes[] = {"sine", "random", "line", "constant", "spike"};
    const int shape = Pick(gen, 0, 4);
    const int ex = pb.kind == Wild   ? Far_exponent(gen)
                   : pb.kind == Hard ? Pick(gen, -300, 300)
                                     : Pick(gen, -1, 3);
    const long double ys = Power10(ex);
    // No noise on a line or a constant half the time: every slope jump is 0 then.
    const bool exact = (shape == 2 || shape == 3) && Pick(gen, 0, 1);
    const long double sd = exact ? 0.0L : ys * Power10(Pick(gen, -2, 0));
    const long double cycles = Uniform(gen, 0, 1) * Power10(Pick(gen, 0, 3));
    const long double a = Pick(gen, -5, 5), b = Pick(gen, -5, 5);
    const int spike = Pick(gen, 1, t.N);
    std::normal_distribution<long double> noise(0, 1);
    for (int i = 1; i <= t.N; i++) {
        long double y = 0;
        switch (shape) {
        case 0: y = std::sin(6.3L * cycles * i / t.N); break;
        case 1: y = Uniform(gen, -1, 1); break;
        case 2: y = a + b * (i - 1); break;
        case 3: y = a; break;
        case 4: y = i == spike ? 1 : 0; break;
        }
        t.Y[i] = ys * y;
        if (sd > 0) t.Y[i] = t.Y[i] + sd * noise(gen);
    }
    pb.what +=
        std::string(", y ") + shapes[shape] + " 1e" + std::to_string(ex) + (exact ? " exact" : "");
    return exact ? ys : sd;
}

void Draw_d(Gen& gen, Problem& pb, Tables& t, long double noise) {
    static const char* spreads[] = {"equal", "within 4x", "some 0", "twelve decades", "all 0"};
    const int spread = Pick(gen, 0, 19) == 0 ? 4 : Pick(gen, 0, pb.kind == Ordinary ? 2 : 3);
    long double base = noise * Power10(Pick(gen, 0, 2) ? 0 : Pick(gen, -4, 3));
    if (pb.kind == Wild && Pick(gen, 0, 1)) base = Power10(Far_exponent(gen));
    for (int i = 1; i <= t.N; i++) {
        long double d = base;
        if (spread == 1) d = base * Uniform(gen, 0.5L, 2);
        if (spread == 3) d = base * Power10(Pick(gen, -6, 5)) * Uniform(gen, 1, 10);
        if (spread == 4) d = 0;
        t.D[i] = d;
    }
    const int zeros = pb.kind == Ordinary ? Pick(gen, 1, 3) : t.N / 4 + 1;
    if (spread == 2)
        for (int k = 0; k < zeros; k++) t.D[Pick(gen, 1, t.N)] = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%.3Lg", base);
    pb.what += std::string(", d ") + spreads[spread] + " " + text;
}

Problem Draw_problem(Gen& gen, Tables& t) {
    static const Kind kinds[] = {Ordinary, Ordinary, Ordinary, Ordinary, Hard, Wild};
    static const int limits[] = {0, 1, 2, 3, 1000, 1000, 1000, 1000, 1000, 1000};
    Problem pb;
    pb.kind = kinds[Pick(gen, 0, 5)];
    pb.N = Draw_N(gen, pb.kind);
    t = Make_tables(pb.N);
    Draw_x(gen, pb, t);
    Draw_d(gen, pb, t, Draw_y(gen, pb, t));
    pb.limit = limits[Pick(gen, 0, 9)];
    if (pb.kind == Wild && pb.limit == 1000 && pb.N > 3) pb.limit = 3;
    return pb;
}

std::string Bytes(const long double& x) {
    unsigned char b[10];
    std::memcpy(b, &x, 10);
    char text[64];
    std::snprintf(text, sizeof text, "%.21Lg [%02x%02x %02x%02x%02x%02x%02x%02x%02x%02x]", x, b[9],
                  b[8], b[7], b[6], b[5], b[4], b[3], b[2], b[1], b[0]);
    return text;
}

void Poison_all(Coefmatrix& A) {
    for (std::size_t k = 0; k < std::size_t(A.hi + 1) * 5; k++) A.e[k] = Poison;
}

// Runs both fits with this limit on fresh tables and says where they differ:
// the code, or the first entry of A (every row, those above N included) whose
// ten significant bytes differ.
Reference_result Compare(Tables& t, Coefmatrix& ref_A, int limit, std::string& failure) {
    Poison_all(t.A);
    Poison_all(ref_A);
    for (std::size_t k = 0; k < std::size_t(t.R.hi + 1) * 7; k++) t.R.e[k] = Poison;
    const Reference_result ref = Reference_fit(t.N, limit, t.X, t.Y, t.D, ref_A);
    int code = -1;
    Smooth_spline(t.N, limit, code, t.X, t.Y, t.D, t.A, t.R, t.N - 1);
    const std::string at = "limit " + std::to_string(limit) + ": ";
    if (code != ref.code) {
        failure = at + "code " + std::to_string(code) + ", reference " + std::to_string(ref.code) +
                  " after " + std::to_string(ref.iterations) + " iterations";
        return ref;
    }
    for (int i = 0; i <= t.A.hi; i++)
        for (int j = 0; j < 5; j++)
            if (std::memcmp(&t.A(i, j), &ref_A(i, j), 10) != 0) {
                failure = at + "A(" + std::to_string(i) + "," + std::to_string(j) + ") is " +
                          Bytes(t.A(i, j)) + ", reference " + Bytes(ref_A(i, j));
                return ref;
            }
    return ref;
}

TEST(Smooth_spline, AgreesToTheBitWithTheStepByStepFit) {
    constexpr int Problems = 4000;
    Gen gen(20);
    int failed = 0, seen[3] = {0, 0, 0}, ran_to_1000 = 0;
    for (int n = 0; n < Problems && failed < 5; n++) {
        Tables t;
        const Problem pb = Draw_problem(gen, t);
        Coefmatrix ref_A;
        Allocate(ref_A, t.A.hi, std::size_t(t.A.hi + 1) * 5, Poison);

        // A fit that ends by itself at iteration K must also agree when the
        // limit is K - 1 (it then reaches the limit) and when it is K (it
        // then still ends by itself): that pins the number of iterations.
        std::string failure;
        const Reference_result ref = Compare(t, ref_A, pb.limit, failure);
        if (failure.empty() && ref.code != Fit_limit) {
            Compare(t, ref_A, ref.iterations - 1, failure);
            if (failure.empty() && ref.iterations != pb.limit)
                Compare(t, ref_A, ref.iterations, failure);
        }
        seen[ref.code]++;
        if (ref.iterations == 1000) ran_to_1000++;
        if (!failure.empty()) {
            failed++;
            ADD_FAILURE() << "problem " << n << ": N " << pb.N << ", " << pb.what << ", limit "
                          << pb.limit << "; " << failure;
        }
    }
    // The draw must keep reaching every exit, or the agreement says little.
    for (int code = 0; code < 3; code++) EXPECT_GT(seen[code], 100) << "code " << code;
    EXPECT_GT(ran_to_1000, 10);
}

}   // namespace
