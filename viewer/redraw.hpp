// The full redraw pass: output file header, refit, points, sampled curve,
// markers of every interval, output rows, cursor line, status line.
#pragma once
#include "viewer/state.hpp"

// Runs the pass for the key r.Ci (" ", a smoothing key, pan, zoom).
void Full_pass(Run& r);
// The refit and its stop at the iteration limit.
void Refit(Run& r);
