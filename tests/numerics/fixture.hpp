// Tables for the numerics tests. Entries start as a quiet NaN, so a read of an
// entry that nothing wrote shows up as a NaN in the results.
#pragma once
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "numerics/spline.hpp"
#include "numerics/tables.hpp"

inline constexpr long double Poison = std::numeric_limits<long double>::quiet_NaN();

template <class M>
void Allocate(M& m, int hi, std::size_t size, long double fill) {
    m.hi = hi;
    m.e = std::make_unique<long double[]>(size);
    for (std::size_t i = 0; i < size; i++) m.e[i] = fill;
}

// Tables for N points with `spare` rows beyond N.
inline Tables Make_tables(int N, int spare = 2, long double fill = Poison) {
    Tables t;
    const int n = N + spare;
    t.Nmax = n;
    t.N = N;
    Allocate(t.X, n, std::size_t(n), fill);
    Allocate(t.Y, n, std::size_t(n), fill);
    Allocate(t.D, n, std::size_t(n), fill);
    Allocate(t.A, n, std::size_t(n + 1) * 5, fill);
    Allocate(t.R, n, std::size_t(n + 1) * 7, fill);
    return t;
}

inline Tables Make_points(const std::vector<long double>& x, const std::vector<long double>& y,
                          const std::vector<long double>& d, int spare = 2) {
    Tables t = Make_tables(int(x.size()), spare);
    for (int i = 1; i <= t.N; i++) {
        t.X[i] = x[i - 1];
        t.Y[i] = y[i - 1];
        t.D[i] = d[i - 1];
    }
    return t;
}

// N points of a sine with Gaussian noise of standard deviation sd, unevenly
// spaced in x, all with error sd.
inline Tables Noisy_sine(int N, long double sd, unsigned seed = 7, int spare = 2) {
    Tables t = Make_tables(N, spare);
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> step(0.5, 1.5);
    std::normal_distribution<double> noise(0.0, 1.0);
    long double x = 0;
    for (int i = 1; i <= N; i++) {
        x = x + static_cast<long double>(step(gen)) * 10.0L / N;
        t.X[i] = x;
        t.Y[i] = std::sin(x) + sd * static_cast<long double>(noise(gen));
        t.D[i] = sd;
    }
    return t;
}

inline int Fit(Tables& t, int MaxIter = 1000) {
    int code = -1;
    Smooth_spline(t.N, MaxIter, code, t.X, t.Y, t.D, t.A, t.R, t.N - 1);
    return code;
}
