// The error-weighted smoothing cubic spline of C. H. Reinsch, "Smoothing by
// spline functions", Numerische Mathematik 10 (1967) 177-183.
//
// Smooth_spline iterates on the smoothing multiplier p (Newton's method on
// the weighted residual sum F of the curve) and solves the five-band system
// M(p) u = A[., 0] over the inner knots in every iteration; Ssphelp then
// builds the per-knot cubics and the running integral from p, u and v.
//
// Where this departs from the published procedure:
// - The target S of F is not a parameter: it is N, the middle of the range
//   N +- sqrt(2N) the paper advises when the weights D are the points'
//   standard errors. To smooth
//   more or less, the smoothing keys scale D instead.
// - The textbook stops once F reaches S or stops growing. Here F must come
//   within N/10000 of N on either side (code 0), and two more exits bound the
//   work: an early stop once |p (X[N] - X[1])| passes 10^6 with F still below
//   N (code 1), and the iteration limit MaxIteration (code 2, which ends the
//   run), since a fit whose numbers overflow would otherwise never stop.
// - After the first iteration the Newton step on p is scaled by sqrt(N/F):
//   longer while F is still below N, shorter once it has passed it.
// - The coefficients carry a fifth column, the integral from X[1], which the
//   read-outs and the output file show.
// - The bands and the work vectors are columns of the tables A and R, each
//   stored column by column; a fit allocates nothing.
// - Storing an extended real costs the processor several times what a product
//   or a load does, so the sweeps store only what a later sweep reads: r2 and
//   w are found again where they are needed, and v once the fit ends.
// The order of every operation is fixed, so that the tables (and with them
// the output files) come out the same to the last bit however the sweeps are
// arranged; the loops over inner knots and intervals run to Nm.
#include "numerics/spline.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The seven work columns of R by name.
struct Work {
    Workmatrix& R;
    long double& r(int i) { return R(i, 0); }    // set-up, then reciprocal pivots
    long double& r1(int i) { return R(i, 1); }   // set-up, then first sub-band factor
    long double& r2(int i) { return R(i, 2); }   // set-up (see R2)
    long double& t(int i) { return R(i, 3); }    // diagonal of the interval part
    long double& t1(int i) { return R(i, 4); }   // off-diagonal of the interval part
    long double& u(int i) { return R(i, 5); }    // solution of the banded system
    long double& v(int i) { return R(i, 6); }    // tau shifted by one index (Slope_sweep); then v
};

// Columns of A: during the fit rows 2 .. Nm hold the right-hand side and the bands.
enum { Rhs = 0, Band0 = 1, Band1 = 2, Band2 = 3 };

long double Delta(const Datamatrix& X, int i) { return X[i + 1] - X[i]; }

// A sweep runs along up to nine columns at once, more streams than the
// processor follows by itself: at every fourth row (four entries make a cache
// line) it asks for the entries this many rows ahead. Written out, not looped:
// the compiler drops a loop that only prefetches.
constexpr int Ahead = 32;

template <class... Entry>
[[gnu::always_inline]] inline void Prefetch(int i, const Entry&... entry) {
    if (i % 4 == 0) (__builtin_prefetch(&entry), ...);
}

void Clear_ends(int N, Coefmatrix& A, Workmatrix& R) {
    for (int row : {0, 1, N}) {
        for (int j = 0; j < 7; j++) R(row, j) = 0;
        for (int j = 0; j < 5; j++) A(row, j) = 0;
    }
}

// Right-hand side, the interval part of the matrix and the three bands of the
// error part, for the inner knots 2 .. Nm.
void Set_up(const Datamatrix& X, const Datamatrix& Y, const Datamatrix& D, Coefmatrix& A, Work w,
            int Nm) {
    for (int i = 2; i <= Nm; i++) {
        long double hl = Delta(X, i - 1), h = Delta(X, i);
        A(i, Rhs) = (Y[i + 1] - Y[i]) / h - (Y[i] - Y[i - 1]) / hl;
        w.t(i) = 2.0L * (hl + h) / 3.0L;
        w.t1(i) = h / 3.0L;
        w.r2(i) = D[i - 1] / hl;
        w.r(i) = D[i + 1] / h;
        w.r1(i) = -D[i] / hl - D[i] / h;
    }
    for (int i = 2; i <= Nm; i++) {
        A(i, Band0) = w.r(i) * w.r(i) + w.r1(i) * w.r1(i) + w.r2(i) * w.r2(i);
        A(i, Band1) = w.r(i) * w.r1(i + 1) + w.r1(i) * w.r2(i + 1);
        A(i, Band2) = i < Nm ? w.r(i) * w.r2(i + 2) : 0.0L;
    }
}

// The second sub-band factor at knot j, 2 <= j <= Nm - 2: p B2(j) times the
// pivot, as the forward sweep finds it. (At knots 0 and 1 it is 0; at Nm - 1
// the back substitution multiplies the table's entry by u(N) = 0.)
long double R2(const Coefmatrix& A, Work w, long double p, int j) {
    return p * A(j, Band2) * w.r(j);
}

// Factorisation of M(p) and the forward sweep of the right-hand side into u.
void Forward_sweep(const Coefmatrix& A, Work w, long double p, int Nm) {
    long double f = 0, g = 0, h = 0, r_prev = w.r(1);
    for (int i = 2; i <= Nm; i++) {
        const int k = std::min(i + Ahead, Nm);
        Prefetch(i, A(k, Rhs), A(k, Band0), A(k, Band1), A(k, Band2), w.t(k), w.t1(k), w.r1(k),
                 w.r(k), w.u(k));
        const long double r1 = f * r_prev, r2 = g * w.r(i - 2);
        w.r1(i - 1) = r1;
        const long double r = 1.0L / (p * A(i, Band0) + w.t(i) - f * r1 - g * r2);
        w.r(i) = r;
        w.u(i) = A(i, Rhs) - r1 * w.u(i - 1) - r2 * w.u(i - 2);
        f = p * A(i, Band1) + w.t1(i) - h * r1;
        g = h;
        h = p * A(i, Band2);
        r_prev = r;
    }
}

void Back_substitution(const Coefmatrix& A, Work w, long double p, int Nm) {
    if (Nm < 2) return;
    long double u2 = w.u(Nm + 1), u1 = w.r(Nm) * w.u(Nm) - w.r1(Nm) * u2;
    w.u(Nm) = u1;
    if (Nm < 3) return;
    long double u = w.r(Nm - 1) * w.u(Nm - 1) - w.r1(Nm - 1) * u1 - w.r2(Nm - 1) * u2;
    w.u(Nm - 1) = u;
    for (int i = Nm - 2; i >= 2; i--) {
        const int k = std::max(i - Ahead, 2);
        Prefetch(i, w.r(k), w.u(k), w.r1(k), A(k, Band2));
        u2 = u1;
        u1 = u;
        u = w.r(i) * w.u(i) - w.r1(i) * u1 - R2(A, w, p, i) * u2;
        w.u(i) = u;
    }
}

// The slope sweep: e, the sum of v times the slope jumps of u, where v is D^2
// times those jumps. During the iteration the v column holds tau, the slope
// of v over each interval, shifted by one index: v(i) = tau_(i-1) =
// (v_i - v_(i-1)) / Delta_(i-1) for i = 2 .. N. Once the fit ends (Keep_v)
// it holds v itself, for the cubics.
template <bool Keep_v>
long double Slope_sweep(int N, const Datamatrix& X, const Datamatrix& D, Work w, int Nm) {
    long double e = 0, sigma_prev = 0, sigma = 0, v_prev = 0;
    for (int i = 1; i <= Nm; i++) {
        const int k = std::min(i + Ahead, Nm);
        Prefetch(i, w.u(k + 1), X[k + 1], D[k], w.v(k));
        sigma = (w.u(i + 1) - w.u(i)) / Delta(X, i);
        const long double v = (sigma - sigma_prev) * D[i] * D[i];
        e = e + v * (sigma - sigma_prev);
        sigma_prev = sigma;
        if constexpr (Keep_v) w.v(i) = v;
        else if (i >= 2) w.v(i) = (v - v_prev) / Delta(X, i - 1);
        v_prev = v;
    }
    const long double v_N = -sigma * D[N] * D[N];
    e = e - sigma * v_N;
    if constexpr (Keep_v) w.v(N) = v_N;
    else w.v(N) = (v_N - v_prev) / Delta(X, Nm);
    return e;
}

// The correction sweep: q, the sum of w^2 times the reciprocal pivots, where
// w_j = tau_j - tau_(j-1) - r1(j-1) w_(j-1) - r2(j-2) w_(j-2); with tau one
// index up in the v column, tau_j - tau_(j-1) is v(j+1) - v(j). Only the step
// on p uses q, so the sweep runs after the two exit tests.
long double Correction_sweep(const Coefmatrix& A, Work w, long double p, int Nm) {
    long double q = 0, w_prev = 0, w_prev2 = 0;   // no w at knots 0 and 1
    for (int j = 2; j <= Nm; j++) {
        const int k = std::min(j + Ahead, Nm);
        Prefetch(j, w.v(k + 1), w.r1(k), w.r(k), A(k, Band2));
        const long double r2 = j >= 4 ? R2(A, w, p, j - 2) : 0.0L;
        const long double wj = w.v(j + 1) - w.v(j) - w.r1(j - 1) * w_prev - r2 * w_prev2;
        q = q + wj * wj * w.r(j);
        w_prev2 = w_prev;
        w_prev = wj;
    }
    return q;
}

// Run on every exit, whatever the code: per-knot cubics from p, u and v, then
// the integral.
void Ssphelp(int N, const Datamatrix& X, const Datamatrix& Y, long double p, Coefmatrix& A, Work w,
             int Nm) {
    A(N, Ca) = Y[N] - p * w.v(N);
    A(N, Cc) = 0;
    for (int i = Nm; i >= 1; i--) {
        long double h = Delta(X, i);
        A(i, Cc) = w.u(i);
        A(i, Ca) = Y[i] - p * w.v(i);
        A(i, Cb) = (A(i + 1, Ca) - A(i, Ca)) / h - h * (A(i + 1, Cc) + 2.0L * A(i, Cc)) / 3.0L;
        A(i, Cd) = (A(i + 1, Cc) - A(i, Cc)) / (3.0L * h);
    }
    A(N, Cb) = A(Nm, Cb) + (X[N] - X[Nm]) * (A(Nm, Cc) + A(N, Cc));
    A(N, Cd) = 0;
    A(1, Cint) = 0;
    for (int i = 2; i <= N; i++) {
        long double h = Delta(X, i - 1);
        A(i, Cint) = A(i - 1, Cint) + (A(i, Ca) + A(i - 1, Ca)) * h * 0.5L -
                     h * h * h * (A(i, Cc) + A(i - 1, Cc)) / 12.0L;
    }
}

bool Tables_fit(int N, const Datamatrix& X, const Datamatrix& Y, const Datamatrix& D,
                const Coefmatrix& A, const Workmatrix& R) {
    return X.exists() && Y.exists() && D.exists() && A.exists() && R.exists() && X.hi >= N &&
           Y.hi >= N && D.hi >= N && A.hi >= N && R.hi >= N;
}

}   // namespace

bool Stops_early(int N, long double p, long double span, long double F) {
    return std::fabs(p * span) > 1000000.0L && static_cast<long double>(N) > F;
}

bool Within_target(int N, long double F) {
    const long double Nr = static_cast<long double>(N);
    return std::fabs(F - Nr) <= Nr / 10000.0L;
}

void Smooth_spline(int N, int MaxIter, int& Code, const Datamatrix& X, const Datamatrix& Y,
                   const Datamatrix& D, Coefmatrix& A, Workmatrix& R, int Nm) {
    // Outside the callers' contract the loops would leave the tables: refuse.
    if (N < 2 || Nm != N - 1 || !Tables_fit(N, X, Y, D, A, R)) {
        Code = Fit_limit;
        return;
    }
    Work w{R};
    Clear_ends(N, A, R);
    long double p = 0;
    const long double Nr = static_cast<long double>(N);
    Set_up(X, Y, D, A, w, Nm);
    if (MaxIter < 1) {
        // No solve: u = v = 0 gives the straight lines between the points.
        for (int i = 2; i <= Nm; i++) w.u(i) = w.v(i) = 0;
        Code = Fit_limit;
        Ssphelp(N, X, Y, p, A, w, Nm);
        return;
    }
    for (int k = 1;; k++) {
        Forward_sweep(A, w, p, Nm);
        Back_substitution(A, w, p, Nm);
        const long double e = Slope_sweep<false>(N, X, D, w, Nm);
        const long double F = e * p * p;
        if (Stops_early(N, p, X[N] - X[1], F)) {
            Code = Fit_early;
            break;
        }
        if (Within_target(N, F)) {
            Code = Fit_converged;
            break;
        }
        const long double q = Correction_sweep(A, w, p, Nm);
        const long double H = e - p * q;
        if (H == 0) {
            Code = Fit_converged;
            break;
        }
        long double s = (Nr - F) / ((std::sqrt(Nr / e) + p) * H);
        p = k == 1 ? p + s : p + s * std::sqrt(Nr / F);
        if (k >= MaxIter) {
            Code = Fit_limit;
            break;
        }
    }
    Slope_sweep<true>(N, X, D, w, Nm);
    Ssphelp(N, X, Y, p, A, w, Nm);
}
