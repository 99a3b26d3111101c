// The errors of the first fit.
//
// Error_floor sets negative (missing) errors to a millionth of the y range and
// reads error-column values in units of it. Local_slope_errors replaces every
// error by the square root of the least-squares slope of the points within
// Half (the half-window) on either side, rescaled so that the errors keep
// their sum.
#include "numerics/errorweights.hpp"

#include <cmath>

namespace {

// Least-squares slope of the points lo .. hi, summed in index order. A window
// whose x spread rounds away (or whose slope overflows) counts as flat, so that
// no value that is not a number reaches the errors.
long double Window_slope(const Tables& t, int lo, int hi) {
    long double Lrx = 0, Lry = 0, Lrx2 = 0, Lrxy = 0;
    for (int j = lo; j <= hi; j++) {
        Lrx = Lrx + t.X[j];
        Lry = Lry + t.Y[j];
        Lrx2 = Lrx2 + t.X[j] * t.X[j];
        Lrxy = Lrxy + t.X[j] * t.Y[j];
    }
    const long double Il = static_cast<long double>(hi - lo + 1);
    long double den = Il * Lrx2 - Lrx * Lrx;
    if (den == 0) return 0;
    long double b = (Il * Lrxy - Lrx * Lry) / den;
    return std::isfinite(b) ? b : 0.0L;
}

// sqrt|b| for every point into D when write is set; returns their sum T.
// Neighbouring points often share a window (always when Half >= N - 1): the
// slope of an equal window is taken over, which gives the same number.
long double Slope_pass(Tables& t, int Half, bool write) {
    const int N = t.N;
    long double T = 0, root = 0;
    int last_lo = 0, last_hi = 0;
    for (int I = 1; I <= N; I++) {
        int lo = Half >= I ? 1 : I - Half;      // no I - Half underflow
        int hi = Half > N - I ? N : I + Half;   // no I + Half overflow
        if (lo != last_lo || hi != last_hi) {
            root = std::sqrt(std::fabs(Window_slope(t, lo, hi)));
            last_lo = lo;
            last_hi = hi;
        }
        if (write) t.D[I] = root;
        T = T + root;
    }
    return T;
}

}   // namespace

void Error_floor(Tables& t, int Id, long double& Yi, long double& Ya) {
    Yi = t.Y[1];
    Ya = t.Y[1];
    for (int i = 2; i <= t.N; i++) {
        if (t.Y[i] < Yi) Yi = t.Y[i];
        if (t.Y[i] > Ya) Ya = t.Y[i];
    }
    const long double floor = (Ya - Yi) / 1000000.0L;
    for (int i = 1; i <= t.N; i++) {
        if (t.D[i] < 0) t.D[i] = floor;
        else if (Id > 0) t.D[i] = t.D[i] * floor;
    }
}

void Local_slope_errors(Tables& t, int Half) {
    // Below 1 the windows would hold one point or none: no slope to take.
    if (Half < 1) return;
    long double S = 0;
    for (int i = 1; i <= t.N; i++) S = S + t.D[i];
    // All slopes 0 (e.g. all y equal) leave nothing to share S by: the errors
    // stay as the floor step left them. This is known before D is overwritten.
    long double T = Slope_pass(t, Half, false);
    if (!(T > 0)) return;
    Slope_pass(t, Half, true);
    for (int i = 1; i <= t.N; i++) t.D[i] = t.D[i] * S / T;
}
