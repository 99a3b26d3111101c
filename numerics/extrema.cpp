// Maxima, minima and inflection points of one interval of the fitted spline.
//
// Analyse_interval rewrites the interval's cubic in the global x, then lists
// the stationary points (roots of y' inside the closed interval, in the order
// Parabola returns them) and after them the inflection point (root of y'').
// Both ends of the interval count as inside, so a point on an inner knot can
// be reported by both intervals that share it.
#include "numerics/extrema.hpp"

#include "numerics/evaluate.hpp"

namespace {

bool Inside(const Datamatrix& X, int I, long double x) { return X[I] <= x && x <= X[I + 1]; }

void Add(Interval_analysis& out, Point_kind kind, long double x) {
    out.points[out.count++] = Marker{kind, x};
}

}   // namespace

void Analyse_interval(const Tables& t, int I, Interval_analysis& out) {
    const long double x0 = t.X[I];
    const long double a = t.A(I, 0), b = t.A(I, 1), c = t.A(I, 2), d = t.A(I, 3);
    out.count = 0;
    out.A3 = d;
    out.A2 = c - (3.0L * d) * x0;
    out.A1 = ((3.0L * d) * x0) * x0 + b - (c + c) * x0;
    out.A0 = ((a - ((d * x0) * x0) * x0) + (c * x0) * x0) - b * x0;

    // A double root or a linear y' (d = 0) is no turning point: only two roots count.
    int Nn = 0;
    long double M[2] = {0, 0};
    Parabola(3.0L * d, c + c, b, Nn, M[0], M[1]);
    if (Nn == 2) {
        for (long double root : M) {
            long double m = root + x0;
            if (!Inside(t.X, I, m)) continue;
            long double s = (6.0L * out.A3) * m + (out.A2 + out.A2);
            Add(out, s < 0 ? Kind_maximum : s > 0 ? Kind_minimum : Kind_flat, m);
        }
    }

    Parabola(0.0L, d * 6.0L, c + c, Nn, M[0], M[1]);
    if (Nn == 1) {
        long double tg = M[0] + x0;
        if (Inside(t.X, I, tg)) Add(out, d < 0 ? Kind_inflection_down : Kind_inflection_up, tg);
    }
}
