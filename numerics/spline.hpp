// Reinsch's error-weighted smoothing cubic spline.
// Smooth_spline fits the N points of X, Y with standard errors D and leaves
// per knot a, b, c, d and the running integral in A. R is the work table.
#pragma once
#include "numerics/tables.hpp"

enum Fit_code { Fit_converged = 0, Fit_early = 1, Fit_limit = 2 };

// Nm is N - 1: the loop bound over inner knots and intervals.
void Smooth_spline(int N, int MaxIter, int& Code, const Datamatrix& X, const Datamatrix& Y,
                   const Datamatrix& D, Coefmatrix& A, Workmatrix& R, int Nm);
