// The fitted curve at any abscissa, and the real roots of a quadratic.
#pragma once
#include "numerics/tables.hpp"

// Value, derivatives and integral from X[1] at At; straight-line extension
// outside [X[1], X[N]]. Returns y, the same number as Result.y.
long double Value(const Tables& t, long double At, Splinevalues& Result);
// Value at the knot X[k], k = 1 .. N, without searching for its piece.
long double Value_at_knot(const Tables& t, int k, Splinevalues& Result);
// |Y[k] - y(X[k])|, the point's deviation from the curve; Result as Value_at_knot fills it.
long double Deviation_at_knot(const Tables& t, int k, Splinevalues& Result);

// Real roots of Qa x^2 + Qb x + Qc; X1 and X2 are written only where a root is.
void Parabola(long double Qa, long double Qb, long double Qc, int& Count, long double& X1,
              long double& X2);
