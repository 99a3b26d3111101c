// The errors of the first fit: the error floor and the local-slope estimate.
#pragma once
#include "numerics/tables.hpp"

// Smallest and largest y into Yi and Ya; negative errors become the floor
// (a millionth of the y range), error-column values (Id > 0) are scaled by it.
void Error_floor(Tables& t, int Id, long double& Yi, long double& Ya);

// Replaces every error by the square root of the local least-squares slope over
// the points I-Half .. I+Half, rescaled to keep the sum of the errors. Half >= 1.
void Local_slope_errors(Tables& t, int Half);
