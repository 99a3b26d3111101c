// The screen layout: mouse, fonts, text and line options, the key line with its
// clickable labels, the geometry, the off-screen contexts and the frame; and the
// mapping between data and pixels.
#pragma once
#include "viewer/state.hpp"

void Screen_layout(Run& r);
// The last screen row an image takes: the status line's bottom row, or the
// row below it with the largest font.
int Image_bottom(const Screen& sc, const Settings& s);
// Clears the status line right of its text, where the pointer read-out and
// the image status stand, and leaves the clip box there.
void Clear_status_right(const Screen& sc, GrColor bg);

// R(v): half away from zero. A value beyond the 32-bit range, or not a number,
// becomes a pixel far off screen (2^30 from the origin, on its side) instead
// of wrapping around into the window.
int Pixel_round(long double v);
int Data_to_col(const Screen& sc, const View& v, long double x);
int Data_to_row(const Screen& sc, const View& v, long double y);
long double Col_to_data(const Screen& sc, const View& v, int col);
long double Row_to_data(const Screen& sc, const View& v, int row);
