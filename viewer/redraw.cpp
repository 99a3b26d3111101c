// The full redraw pass: the output file's header when it is due, the refit
// after a smoothing key, the data points, the adaptively sampled curve, the
// markers of every interval, the output file's rows, the cursor line and the
// status line. The output file is written in the same pass as the drawing, so
// its curve table holds exactly the drawn samples. Entry points: Full_pass,
// Refit, and the curve's step rule: Curve_steps_for, Next_sample_x.
#include "viewer/redraw.hpp"

#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"
#include "datafiles/outputfile.hpp"
#include "numerics/evaluate.hpp"
#include "numerics/extrema.hpp"
#include "numerics/spline.hpp"
#include "viewer/blocks_ahead.hpp"
#include "viewer/cursor.hpp"
#include "viewer/intervals.hpp"
#include "viewer/keys.hpp"
#include "viewer/layout.hpp"
#include "viewer/shortnumber.hpp"

namespace {

constexpr int Block_points = 1 << 11;

// The pixel centres of a block of points, found on a worker thread. Their
// room is taken on the calling thread: a worker that allocates gets a memory
// arena of its own, which stays for the run and adds to its peak memory.
struct Centres {
    std::vector<int> col, row;
    Centres() {
        col.reserve(Block_points);
        row.reserve(Block_points);
    }
};

void Find_centres(const Run& r, int first, int last, Centres& c) {
    c.col.resize(std::size_t(last - first + 1));
    c.row.resize(c.col.size());
    for (int i = first; i <= last; ++i) {
        c.col[std::size_t(i - first)] = Data_to_col(r.sc, r.v, r.t.X[i]);
        c.row[std::size_t(i - first)] = Data_to_row(r.sc, r.v, r.t.Y[i]);
    }
}

// Every disc has the same colour and radius, so a disc drawn again changes no
// pixel: a centre inside the graph box is drawn once, however many points fall
// on it (a million points fall on a few tens of thousands of centres), and the
// discs of a block are drawn together, their overlaps filled once. Centres
// outside the box are drawn as they come. Finding the centres is most of the
// work, so workers find them ahead of the drawing.
void Draw_points(const Run& r) {
    const Screen& sc = r.sc;
    const int w = sc.Xmax - sc.Xmin + 1, h = sc.Ymax - sc.Ymin + 1;
    // One bit per pixel of the box: small enough to be cleared for every pass.
    std::vector<std::uint64_t> drawn(w > 0 && h > 0 ? (std::size_t(w) * std::size_t(h) + 63) / 64
                                                    : 0);
    // The bit of a centre inside the box, or none (0).
    auto bit_of = [&](int col, int row, std::size_t& word) -> std::uint64_t {
        const int dx = col - sc.Xmin, dy = row - sc.Ymin;
        if (dx < 0 || dx >= w || dy < 0 || dy >= h) return 0;
        const std::size_t at = std::size_t(dy) * std::size_t(w) + std::size_t(dx);
        word = at / 64;
        return std::uint64_t(1) << (at % 64);
    };
    std::vector<int> cols, rows;   // of the discs to draw from a block
    cols.reserve(Block_points);
    rows.reserve(Block_points);
    auto draw = [&](const Centres& c) {
        cols.clear();
        rows.clear();
        std::size_t word = 0;
        for (std::size_t k = 0; k < c.col.size(); ++k) {
            if (const std::uint64_t bit = bit_of(c.col[k], c.row[k], word)) {
                if (drawn[word] & bit) continue;
                drawn[word] |= bit;
            }
            cols.push_back(c.col[k]);
            rows.push_back(c.row[k]);
        }
        try {
            GrFilledCircles(cols.data(), rows.data(), int(cols.size()), r.s.Sizsym, r.s.Clrsym);
        } catch (const std::bad_alloc&) {
            // Nothing is drawn: the block's centres are marked undrawn again,
            // so that the block can be drawn once there is memory.
            for (std::size_t k = 0; k < cols.size(); ++k)
                if (const std::uint64_t bit = bit_of(cols[k], rows[k], word)) drawn[word] &= ~bit;
            throw;
        }
    };
    const int n = r.t.N;
    Blocks_ahead<Centres>((n + Block_points - 1) / Block_points, Ahead_workers(),
                          [&](int block, Centres& c) {
                              const int first = 1 + block * Block_points;
                              Find_centres(r, first, std::min(n, first + Block_points - 1), c);
                          },
                          draw);
}

// The step to the next sample: Dif where the curve is flat on the screen,
// shorter where it is steep. A step that is not a finite positive number
// (all y equal, a slope that is not a number) falls back to Dif.
long double Curve_step(const View& v, long double slope) {
    long double step = v.Dif / (1.0L + std::fabs(slope) * v.Xd / v.Yd);
    return std::isfinite(step) && step > 0 ? step : v.Dif;
}

}   // namespace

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
    auto before = [w](long long a, long long b, long long edge) {
        return a < edge - w && b < edge - w;
    };
    auto after = [w](long long a, long long b, long long edge) {
        return a > edge + w && b > edge + w;
    };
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

// The sum of |Y[i] - y(X[i])| over the points, from the last refit's pass
// when the fit is still the same.
long double Deviation_sum(Run& r) {
    const Tables& t = r.t;
    Fit_cache& fc = r.fc;
    if (fc.deviation_of != fc.refits) {
        long double sum = 0;
        for (int i = 1; i <= t.N; ++i) sum += Deviation_at_knot(t, i, r.Dv);
        fc.deviation_sum = sum;
        fc.deviation_of = fc.refits;
    }
    return fc.deviation_sum;
}

void Status_line(Run& r) {
    const Tables& t = r.t;
    Screen& sc = r.sc;
    long double yz = Deviation_sum(r) / t.N;
    std::string text =
        "base error=" + Shortnumber(t.D[1], 5) + "; average deviation=" + Shortnumber(yz, 5);
    int len = int(text.size());
    sc.Bw = GrStringWidth(text.c_str(), len, &sc.Gtotxt);
    GrSetClipBox(sc.Xmin - 1, sc.Ymin - 1, sc.Xmax + 1, GrMaxY());
    GrDrawString(text.c_str(), len, sc.Xmin - 1, sc.Ymhei - 2, &sc.Gtotxt);
}

}   // namespace

void Refit(Run& r) {
    int code = 0;
    r.fc.refits++;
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
