// The interval loop of the full redraw pass: every interval's coefficient row and its
// extremum and inflection markers with their lines.
#pragma once
#include "viewer/state.hpp"

// Writes the rows when tf (the output file is due) and draws the markers when
// ShowCalculus is on.
void Draw_intervals(Run& r, bool tf);
