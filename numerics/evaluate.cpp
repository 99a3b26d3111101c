// The fitted curve at any abscissa (Value) and the real roots of a quadratic
// (Parabola).
//
// Value finds the interval by binary search but must return exactly what a
// search from knot 1 for the first X[i+1] > At returns, so the search looks for
// that same first index, capped at N - 1 (where an abscissa that is not a number
// ends up: every comparison with it fails). Value_at_knot skips the search:
// an inner knot X[k] always lies in piece k, and both go through one piece
// formula, so their results are the same bits.
#include "numerics/evaluate.hpp"

#include <cmath>

namespace {

// First i in 1 .. N - 1 with X[i+1] > At, or N - 1 when there is none.
int Find_interval(const Datamatrix& X, int N, long double At) {
    int lo = 1, hi = N - 1;
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (X[mid + 1] > At) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

long double Value_in_piece(const Tables& t, int i, long double At, Splinevalues& Result) {
    const Coefmatrix& A = t.A;
    long double tt = At - t.X[i];
    long double a = A(i, Ca), b = A(i, Cb), c = A(i, Cc), d = A(i, Cd);
    long double y = a + tt * (b + tt * (c + tt * d));
    long double y2 = 2.0L * c + 6.0L * d * tt;
    Result.y = y;
    Result.d1 = b + tt * (2.0L * c + 3.0L * d * tt);
    Result.d2 = y2;
    Result.d3 = 6.0L * d;
    Result.integral = A(i, Cint) + (a + y) * tt * 0.5L - tt * tt * tt * (c + y2 * 0.5L) / 12.0L;
    return y;
}

}   // namespace

long double Value(const Tables& t, long double At, Splinevalues& Result) {
    const Datamatrix& X = t.X;
    const Coefmatrix& A = t.A;
    const int N = t.N;
    // Outside [X[1], X[N]]: the straight line through the end knot with its slope.
    if (At <= X[1]) {
        long double a = A(1, Ca), b = A(1, Cb), tt = At - X[1];
        long double y = a + tt * b;
        Result = {y, b, 0, 0, tt * (tt * b * 0.5L + a)};
        return y;
    }
    if (At >= X[N]) {
        long double a = A(N, Ca), b = A(N, Cb), tt = At - X[N];
        long double y = a + tt * b;
        Result = {y, b, 0, 0, A(N, Cint) + tt * (tt * b * 0.5L + a)};
        return y;
    }
    return Value_in_piece(t, Find_interval(X, N, At), At, Result);
}

long double Value_at_knot(const Tables& t, int k, Splinevalues& Result) {
    // The end knots take the straight-line branches.
    if (k <= 1 || k >= t.N) return Value(t, t.X[k], Result);
    return Value_in_piece(t, k, t.X[k], Result);
}

long double Deviation_at_knot(const Tables& t, int k, Splinevalues& Result) {
    return std::fabs(t.Y[k] - Value_at_knot(t, k, Result));
}

void Parabola(long double Qa, long double Qb, long double Qc, int& Count, long double& X1,
              long double& X2) {
    if (Qa == 0) {
        if (Qb == 0) {
            Count = 0;
        } else {
            Count = 1;
            X1 = -Qc / Qb;
        }
        return;
    }
    long double disc = Qb * Qb - (4.0L * Qa) * Qc;
    // A discriminant that is negative only by rounding counts as a double root.
    if (disc < 0) {
        if (std::fabs(((0.25L * disc) / Qa) / Qc) < 1e-12L) disc = 0;
        else {
            Count = 0;
            return;
        }
    }
    if (disc == 0) {
        Count = 1;
        X1 = -Qb / (2.0L * Qa);
    } else if (disc > 0) {
        long double m = -Qb / (2.0L * Qa);
        long double s = std::sqrt(disc) / (2.0L * Qa);
        X1 = m - s;
        X2 = m + s;
        Count = 2;
    } else {
        Count = 0;   // a discriminant that is not a number: no real root
    }
}
