// The graphics drivers' names, in one place for the three that use them: the
// configuration accepts them, the graphics layer's driver table registers
// them and the mode listing walks them.
#pragma once

inline constexpr const char* Driver_xwin = "xwin";       // an X11 window
inline constexpr const char* Driver_memory = "memory";   // no window; keys from standard input
