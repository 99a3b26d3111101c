// The main loop: one pass per accepted key or mouse event.
#pragma once
#include "viewer/state.hpp"

// Entered with r.Ci = ' ' and r.v.Tf set; returns after a quit key has
// cleared the graph box, or ends in a stop.
void Main_loop(Run& r);

// The left button at (x, y): sets r.Ci (0: nothing to do) and r.Jmptimes.
void Left_click(Run& r, int x, int y);
// A smoothing key on the errors D[1..N]; last is the last smoothing key that
// had a factor (0 before any).
void Smoothing_key(Tables& t, int& last, int key);
