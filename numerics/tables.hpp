// The run's tables: point x, y and error (1..n), the per-knot coefficients
// (0..n x 0..4) and the fit's work columns (0..n x 0..6), all extended reals.
// A table is created once, after the data lines are counted, and never grown.
#pragma once
#include <cfloat>
#include <cstddef>
#include <memory>

static_assert(sizeof(long double) >= 10 && LDBL_MANT_DIG == 64,
              "extended reals must be the 80-bit x87 format");

// Extended reals indexed [1..hi, 1..1]; entry i is written X[i].
struct Datamatrix {
    int hi = 0;                         // upper bound of the first index
    std::unique_ptr<long double[]> e;   // e[0] is entry 1
    long double& operator[](int i) { return e[i - 1]; }
    const long double& operator[](int i) const { return e[i - 1]; }
    bool exists() const { return e != nullptr; }
};

// Extended reals indexed [0..hi, 0..C-1], stored column after column: each
// sweep of the fit runs along a few columns only, and at a million points the
// fit is bound by the memory it moves.
template <int C>
struct Bandmatrix {
    int hi = 0;
    std::unique_ptr<long double[]> e;
    long double& operator()(int i, int j) { return e[std::size_t(j) * (std::size_t(hi) + 1) + i]; }
    const long double& operator()(int i, int j) const {
        return e[std::size_t(j) * (std::size_t(hi) + 1) + i];
    }
    bool exists() const { return e != nullptr; }
};

// Per knot: a, b, c = y''/2, d = y'''/6, and the integral from X[1].
using Coefmatrix = Bandmatrix<5>;
// The columns of a Coefmatrix once the fit is done.
enum Coef_column { Ca = 0, Cb = 1, Cc = 2, Cd = 3, Cint = 4 };
// Work columns of the fit: r, r1, r2, t, t1, u, v.
using Workmatrix = Bandmatrix<7>;

// y, y', y'', y''' and the integral from X[1] at one abscissa.
struct Splinevalues {
    long double y = 0, d1 = 0, d2 = 0, d3 = 0, integral = 0;
};

struct Tables {
    int Nmax = 0;   // data lines found by the counting pass
    int N = 0;      // points read
    Datamatrix X, Y, D;
    Coefmatrix A;
    Workmatrix R;
};
