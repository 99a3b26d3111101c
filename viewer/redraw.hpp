// The full redraw pass: output file header, refit, points, sampled curve,
// markers of every interval, output rows, cursor line, status line.
#pragma once
#include "viewer/state.hpp"

// Runs the pass for the key r.Ci (" ", a smoothing key, pan, zoom).
void Full_pass(Run& r);
// The refit and its stop at the iteration limit.
void Refit(Run& r);

// The curve's samples run from X[1] to one last sample at X[N]. A pass takes
// its first Sample_budget samples exactly as the step formula gives them:
// about 204 per view width over the data range plus about 204 per view height
// that the curve climbs or falls. A fresh view of a near-interpolating fit of
// 200,000 noisy points takes some 730,000, a zoom in by nearly ten thousand
// (110 "x" at the default step) some 1,900,000. Past the budget (a huge spread
// of x, a zoom by 1e-19, hundreds of zooms in) the steps are at least a
// thousandth of Dif inside the visible x range (a few thousandths of a pixel)
// and a millionth of the data range outside it: a whole pass then takes at
// most about 3,250,000 samples, a few tenths of a second without the curve
// table and some seven seconds with it.
constexpr long Sample_budget = 2000000;

struct Curve_steps {
    long double lo, hi;                // the visible x range, widened
    long double least_in, least_out;   // least steps inside and outside it past the budget
};

Curve_steps Curve_steps_for(const View& v, long double x1, long double xn);
// The x after the sample at z, the taken-th of the pass, whose first
// derivative is slope. The caller ends the curve at X[N] when the result
// reaches it or does not exceed z.
long double Next_sample_x(const Curve_steps& c, const View& v, long taken, long double z,
                          long double slope);
