// The cursor line, the cursor read-out and the pointer read-out.
#pragma once
#include "viewer/state.hpp"

void Draw_cursor_line(Run& r);
void Cursor_readout(Run& r);
// F1 / Ctrl-Left (left) and F2 / Ctrl-Right: Jmpsiz * Jmptimes pixels.
void Cursor_move(Run& r, bool left);
void Pointer_readout(Run& r, int mx, int my);
// F3: one calc-file row at the cursor.
void Calc_key(Run& r);
