// Reinsch's error-weighted smoothing cubic spline.
// Smooth_spline fits the N points of X, Y with standard errors D and leaves
// per knot a, b, c, d and the running integral in A. R is the work table.
// Stops_early and Within_target are the tests that end its iteration.
#pragma once
#include "numerics/tables.hpp"

enum Fit_code { Fit_converged = 0, Fit_early = 1, Fit_limit = 2 };

// Nm is N - 1: the loop bound over inner knots and intervals.
void Smooth_spline(int N, int MaxIter, int& Code, const Datamatrix& X, const Datamatrix& Y,
                   const Datamatrix& D, Coefmatrix& A, Workmatrix& R, int Nm);

// The fit's two exit tests on the weighted residual sum F of one iteration's
// curve. Any comparison with a NaN fails, so a fit whose numbers have
// overflowed passes neither and runs to its limit.
// Stops_early: |p span| strictly above 10^6 (span = X[N] - X[1]) while F is
// strictly below N.
bool Stops_early(int N, long double p, long double span, long double F);
// Within_target: F within N/10000 of N, both bounds included.
bool Within_target(int N, long double F);
