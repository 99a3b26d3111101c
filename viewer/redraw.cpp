// The full redraw pass: the output file's header when it is due, the refit
// after a smoothing key, the data points, the adaptively sampled curve, the
// markers of every interval, the output file's rows, the cursor line and the
// status line. The output file is written in the same pass as the drawing, so
// its curve table holds exactly the drawn samples. Entry points: Full_pass,
// Refit, and the curve's step rule: Curve_steps_for, Next_sample_x.
#include "viewer/redraw.hpp"

#include <cmath>
#include <string>
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"
#include "datafiles/outputfile.hpp"
#include "numerics/evaluate.hpp"
#include "numerics/extrema.hpp"
#include "numerics/spline.hpp"
#include "viewer/cursor.hpp"
#include "viewer/layout.hpp"
#include "viewer/shortnumber.hpp"

namespace {

void Draw_points(const Run& r) {
    const Tables& t = r.t;
    for (int i = 1; i <= t.N; ++i)
        GrFilledCircle(Data_to_col(r.sc, r.v, t.X[i]), Data_to_row(r.sc, r.v, t.Y[i]), r.s.Sizsym,
                       r.s.Clrsym);
}

// The step to the next sample: Dif where the curve is flat on the screen,
// shorter where it is steep. A step that is not a finite positive number
// (all y equal, a slope that is not a number) falls back to Dif.
long double Curve_step(const View& v, long double slope) {
    long double step = v.Dif / (1.0L + std::fabs(slope) * v.Xd / v.Yd);
    return std::isfinite(step) && step > 0 ? step : v.Dif;
}

}  // namespace

// Widened by a tenth of the view on each side, the fine range keeps every
// segment that reaches into the graph box (and a wide line's end caps) fine;
// outside it a pass over its budget takes at most a million more samples.
Curve_steps Curve_steps_for(const View& v, long double x1, long double xn) {
    const long double margin = v.Xd / 10;
    return {v.Xi - margin, v.Xi + v.Xd + margin, v.Dif * 0.001L, (xn - x1) / 1000000};
}

long double Next_sample_x(const Curve_steps& c, const View& v, long taken, long double z,
                          long double slope) {
    const long double step = Curve_step(v, slope);
    if (taken < Sample_budget) return z + step;
    const bool fine = z >= c.lo && z <= c.hi;
    const long double least = fine ? c.least_in : c.least_out;
    const long double next = z + (step < least ? least : step);
    // A coarse step must not pass over the fine range.
    return z < c.lo && next > c.lo ? c.lo : next;
}

namespace {

// A segment with both ends beyond the same edge of the graph box by more than
// the line's width draws no pixel: passing it over keeps far zooms quick,
// where most samples lie off the screen.
bool Off_box(const Screen& sc, int x1, int y1, int x2, int y2) {
    const long long w = sc.Glolin.width + 1LL;
    auto before = [w](long long a, long long b, long long edge) { return a < edge - w && b < edge - w; };
    auto after = [w](long long a, long long b, long long edge) { return a > edge + w && b > edge + w; };
    return before(x1, x2, sc.Xmin) || after(x1, x2, sc.Xmax) || before(y1, y2, sc.Ymin) ||
           after(y1, y2, sc.Ymax);
}

// Samples from X[1] to exactly one last sample at X[N]; writes a curve row per
// sample (before it is drawn) when the output file takes the curve.
void Draw_curve(Run& r, bool write_rows) {
    const Tables& t = r.t;
    const long double xn = t.X[t.N];
    const Curve_steps steps = Curve_steps_for(r.v, t.X[1], xn);
    long double z = t.X[1];
    long taken = 0;
    bool last = false, dr = false;
    int xpp = 0, ypp = 0;
    for (;;) {
        long double yz = Value(t, z, r.Dv);
        if (write_rows) Out_curve_row(r.out, r.s.P, z, r.Dv);
        int xp = Data_to_col(r.sc, r.v, z), yp = Data_to_row(r.sc, r.v, yz);
        if (dr && !Off_box(r.sc, xp, yp, xpp, ypp)) GrCustomLine(xp, yp, xpp, ypp, &r.sc.Glolin);
        dr = true;
        xpp = xp;
        ypp = yp;
        if (last) return;
        long double next = Next_sample_x(steps, r.v, ++taken, z, r.Dv.d1);
        // A step lost to rounding at a huge z (or a step that is not a number)
        // would never reach X[N]: go there at once.
        if (!(next > z) || next >= xn) {
            next = xn;
            last = true;
        }
        z = next;
    }
}

void Draw_marker(Run& r, const Marker& m) {
    const Screen& sc = r.sc;
    int xp = Data_to_col(sc, r.v, m.x);
    int yp = Data_to_row(sc, r.v, Value(r.t, m.x, r.Dv));
    switch (m.kind) {
    case Kind_maximum: GrCustomLine(xp, sc.Ymin + 1, xp, yp, &sc.Glomia); break;
    case Kind_minimum: GrCustomLine(xp, sc.Ymax - 1, xp, yp, &sc.Glomia); break;
    case Kind_flat: GrCustomLine(xp, sc.Ymax - 1, xp, sc.Ymin + 1, &sc.Glomia); break;
    case Kind_inflection_down: GrCustomLine(xp, sc.Ymin + 1, xp, yp, &sc.Gloinf); break;
    case Kind_inflection_up: GrCustomLine(xp, sc.Ymax - 1, xp, yp, &sc.Gloinf); break;
    }
}

// Per interval: its coefficient row, then each accepted point's marker and line.
void Draw_intervals(Run& r, bool tf) {
    const Tables& t = r.t;
    const int P = r.s.P;
    const bool dra = r.s.Dra;
    if (!tf && !dra) return;   // nothing to write and nothing to draw
    Interval_analysis a;
    for (int i = 1; i <= t.N - 1; ++i) {
        Analyse_interval(t, i, a);
        if (tf) {
            Value(t, t.X[i], r.Dv);
            Out_coef_row(r.out, P, t.X[i], t.X[i + 1], a, r.Dv, t.D[i]);
        }
        if (!dra) continue;
        for (int k = 0; k < a.count; ++k) {
            Draw_marker(r, a.points[k]);
            if (tf) Out_point_line(r.out, P, a.points[k]);
        }
    }
}

void Status_line(Run& r) {
    const Tables& t = r.t;
    Screen& sc = r.sc;
    long double sum = 0;
    for (int i = 1; i <= t.N; ++i) sum += std::fabs(t.Y[i] - Value(t, t.X[i], r.Dv));
    long double yz = sum / t.N;
    std::string text = "base error=" + Shortnumber(t.D[1], 5) +
                       "; average deviation=" + Shortnumber(yz, 5);
    int len = int(text.size());
    sc.Bw = GrStringWidth(text.c_str(), len, &sc.Gtotxt);
    GrSetClipBox(sc.Xmin - 1, sc.Ymin - 1, sc.Xmax + 1, GrMaxY());
    GrDrawString(text.c_str(), len, sc.Xmin - 1, sc.Ymhei - 2, &sc.Gtotxt);
}

}  // namespace

void Refit(Run& r) {
    int code = 0;
    Smooth_spline(r.t.N, r.s.Im, code, r.t.X, r.t.Y, r.t.D, r.t.A, r.t.R, r.v.Nm);
    if (code == Fit_limit) {
        Log_line(r.log, Integertext(r.s.Im) + " iterations are not enough!");
        Stopped(r.t, r.Ismice);
    }
}

void Full_pass(Run& r) {
    const Screen& sc = r.sc;
    const bool tf = r.v.Tf;
    GrSetClipBox(sc.Xmin, sc.Ymin, sc.Xmax, sc.Ymax);
    if (tf) {
        if (r.out.name.empty()) r.out.name = r.s.out_name;
        Out_begin(r.out, r.s.P, r.s.Prms, r.s.Crv);
    }
    if (Pass_refits(r.Ci)) Refit(r);
    Draw_points(r);
    Draw_curve(r, tf && r.s.Crv);
    if (tf) Out_coef_head(r.out, r.s.P);
    Draw_intervals(r, tf);
    if (tf) {
        const int n = r.t.N;
        Value(r.t, r.t.X[n], r.Dv);
        Out_last_row_and_close(r.out, r.s.P, r.t.X[n], r.Dv);
    }
    Draw_cursor_line(r);
    Status_line(r);
}
