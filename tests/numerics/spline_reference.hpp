// The smoothing fit written out step by step, slow and plain, as the check on
// Smooth_spline: every work column is stored in its own table as the steps
// store it (r, r1, r2, t, t1, u, v), every sweep is a loop of its own, and
// every expression keeps the fit's order of operations, left to right where
// nothing else is said. The tables it leaves and the program's must agree to
// the last bit, so nothing here may be rearranged for speed.
#pragma once
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/tables.hpp"

// The fit's work table: rows 0 .. N, one column per work vector, row by row.
struct Reference_work {
    enum Column { r = 0, r1 = 1, r2 = 2, t = 3, t1 = 4, u = 5, v = 6 };
    std::vector<long double> e;
    // NaN until written, so that a read of an unwritten entry shows.
    explicit Reference_work(int N)
        : e(std::size_t(N + 1) * 7, std::numeric_limits<long double>::quiet_NaN()) {}
    long double& operator()(int i, Column c) { return e[std::size_t(i) * 7 + c]; }
};

struct Reference_result {
    int code;         // 0 converged, 1 stopped early, 2 iteration limit
    int iterations;   // iterations run; 0 when the limit allows none
};

namespace reference_detail {

inline long double Delta(const Datamatrix& X, int i) { return X[i + 1] - X[i]; }

// Slope of u over interval i; 0 before the first interval.
inline long double Sigma(const Datamatrix& X, Reference_work& R, int i) {
    if (i == 0) return 0;
    return (R(i + 1, R.u) - R(i, R.u)) / Delta(X, i);
}

// Slope of v over interval i.
inline long double Tau(const Datamatrix& X, Reference_work& R, int i) {
    return (R(i + 1, R.v) - R(i, R.v)) / Delta(X, i);
}

// The end of every call: the cubics from p, u and v, then the integral.
inline void Final_step(int N, int Nm, const Datamatrix& X, const Datamatrix& Y, long double p,
                       Coefmatrix& A, Reference_work& R) {
    A(N, 0) = Y[N] - p * R(N, R.v);
    A(N, 2) = 0;
    for (int i = Nm; i >= 1; i--) {
        A(i, 2) = R(i, R.u);
        A(i, 0) = Y[i] - p * R(i, R.v);
        A(i, 1) = (A(i + 1, 0) - A(i, 0)) / Delta(X, i) -
                  Delta(X, i) * (A(i + 1, 2) + 2.0L * A(i, 2)) / 3.0L;
        A(i, 3) = (A(i + 1, 2) - A(i, 2)) / (3.0L * Delta(X, i));
    }
    A(N, 1) = A(Nm, 1) + (X[N] - X[Nm]) * (A(Nm, 2) + A(N, 2));
    A(N, 3) = 0;
    A(1, 4) = 0;
    for (int i = 2; i <= N; i++)
        A(i, 4) =
            A(i - 1, 4) + (A(i, 0) + A(i - 1, 0)) * Delta(X, i - 1) * 0.5L -
            Delta(X, i - 1) * Delta(X, i - 1) * Delta(X, i - 1) * (A(i, 2) + A(i - 1, 2)) / 12.0L;
}

}   // namespace reference_detail

// Fits the N points of X, Y with errors D into rows 0 .. N of A.
inline Reference_result Reference_fit(int N, int MaxIter, const Datamatrix& X, const Datamatrix& Y,
                                      const Datamatrix& D, Coefmatrix& A) {
    using namespace reference_detail;
    const int Nm = N - 1;
    const long double Nr = static_cast<long double>(N);
    Reference_work R(N);

    for (int j = 0; j < 7; j++) {
        const auto c = Reference_work::Column(j);
        R(0, c) = R(1, c) = R(N, c) = 0;
    }
    for (int j = 0; j < 5; j++) A(0, j) = A(1, j) = A(N, j) = 0;
    long double p = 0;

    // Right-hand side, the interval part of the matrix and the factors of
    // the error part.
    for (int i = 2; i <= Nm; i++) {
        A(i, 0) = (Y[i + 1] - Y[i]) / Delta(X, i) - (Y[i] - Y[i - 1]) / Delta(X, i - 1);
        R(i, R.t) = 2.0L * (Delta(X, i - 1) + Delta(X, i)) / 3.0L;
        R(i, R.t1) = Delta(X, i) / 3.0L;
        R(i, R.r2) = D[i - 1] / Delta(X, i - 1);
        R(i, R.r) = D[i + 1] / Delta(X, i);
        R(i, R.r1) = -D[i] / Delta(X, i - 1) - D[i] / Delta(X, i);
    }
    // The three bands of the error part.
    for (int i = 2; i <= Nm; i++) {
        A(i, 1) = R(i, R.r) * R(i, R.r) + R(i, R.r1) * R(i, R.r1) + R(i, R.r2) * R(i, R.r2);
        A(i, 2) = R(i, R.r) * R(i + 1, R.r1) + R(i, R.r1) * R(i + 1, R.r2);
        A(i, 3) = i < Nm ? R(i, R.r) * R(i + 2, R.r2) : 0.0L;
    }

    if (MaxIter < 1) {
        // No solve: the program takes u = v = 0, the broken line through the points.
        for (int i = 2; i <= Nm; i++) R(i, R.u) = R(i, R.v) = 0;
        Final_step(N, Nm, X, Y, p, A, R);
        return {2, 0};
    }

    for (int k = 1;; k++) {
        // Forward sweep: factors and pivots of M(p), and the right-hand side
        // carried into u.
        long double f = 0, g = 0, h = 0;
        for (int i = 2; i <= Nm; i++) {
            R(i - 1, R.r1) = f * R(i - 1, R.r);
            R(i - 2, R.r2) = g * R(i - 2, R.r);
            R(i, R.r) = 1.0L / (p * A(i, 1) + R(i, R.t) - f * R(i - 1, R.r1) - g * R(i - 2, R.r2));
            R(i, R.u) = A(i, 0) - R(i - 1, R.r1) * R(i - 1, R.u) - R(i - 2, R.r2) * R(i - 2, R.u);
            f = p * A(i, 2) + R(i, R.t1) - h * R(i - 1, R.r1);
            g = h;
            h = p * A(i, 3);
        }
        // Back substitution; u(N + 1) lies beyond the table, so the last
        // product is left out at Nm.
        for (int i = Nm; i >= 2; i--) {
            if (i == Nm) {
                R(i, R.u) = R(i, R.r) * R(i, R.u) - R(i, R.r1) * R(i + 1, R.u);
            } else {
                R(i, R.u) =
                    R(i, R.r) * R(i, R.u) - R(i, R.r1) * R(i + 1, R.u) - R(i, R.r2) * R(i + 2, R.u);
            }
        }
        // Slope sweep: v is D^2 times the slope jumps of u; e sums v times
        // those jumps, and F = e p^2 is the weighted residual sum.
        long double e = 0;
        for (int i = 1; i <= Nm; i++) {
            R(i, R.v) = (Sigma(X, R, i) - Sigma(X, R, i - 1)) * D[i] * D[i];
            e = e + R(i, R.v) * (Sigma(X, R, i) - Sigma(X, R, i - 1));
        }
        R(N, R.v) = -Sigma(X, R, Nm) * D[N] * D[N];
        e = e - Sigma(X, R, Nm) * R(N, R.v);
        const long double F = e * p * p;

        if (std::fabs(p * (X[N] - X[1])) > 1000000.0L && Nr > F) {
            Final_step(N, Nm, X, Y, p, A, R);
            return {1, k};
        }
        if (std::fabs(F - Nr) <= Nr / 10000.0L) {
            Final_step(N, Nm, X, Y, p, A, R);
            return {0, k};
        }

        // Correction sweep: w, stored over the pivots in r once q has used
        // the pivot of its row.
        long double q = 0;
        for (int i = 2; i <= Nm; i++) {
            const long double w = Tau(X, R, i) - Tau(X, R, i - 1) - R(i - 1, R.r1) * R(i - 1, R.r) -
                                  R(i - 2, R.r2) * R(i - 2, R.r);
            q = q + w * w * R(i, R.r);
            R(i, R.r) = w;
        }

        const long double H = e - p * q;
        if (H == 0) {
            Final_step(N, Nm, X, Y, p, A, R);
            return {0, k};
        }
        const long double s = (Nr - F) / ((std::sqrt(Nr / e) + p) * H);
        if (k == 1) {
            p = p + s;
        } else {
            p = p + s * std::sqrt(Nr / F);
        }
        if (k == MaxIter) {
            Final_step(N, Nm, X, Y, p, A, R);
            return {2, k};
        }
    }
}
