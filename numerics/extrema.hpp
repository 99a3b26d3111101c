// Maxima, minima and inflection points of one interval of the fitted spline.
#pragma once
#include "numerics/tables.hpp"

enum Point_kind {
    Kind_maximum,           // y'' < 0
    Kind_minimum,           // y'' > 0
    Kind_flat,              // stationary with y'' exactly 0 (reported as a minimum)
    Kind_inflection_down,   // inflection, d < 0
    Kind_inflection_up      // inflection, d > 0
};

struct Marker {
    Point_kind kind;
    long double x;
};

struct Interval_analysis {
    long double A3 = 0, A2 = 0, A1 = 0, A0 = 0;   // the cubic in the global x
    int count = 0;                                // accepted points, in order
    Marker points[3];                             // stationary points first, then the inflection
};

// Interval I = 1 .. N - 1, between X[I] and X[I+1].
void Analyse_interval(const Tables& t, int I, Interval_analysis& out);
