// What the graphics layer offers its callers to ask for: the names of its
// drivers (GrSetDriver) and the colour depths it draws (GrSetMode). Plain
// constants, so that the configuration takes its accepted values from here
// without linking the layer.
#pragma once

inline constexpr const char* Gr_driver_xwin = "xwin";       // an X11 window
inline constexpr const char* Gr_driver_memory = "memory";   // no window; keys from standard input

// Bits per pixel; each driver's frame modes count through them in this order.
inline constexpr int Gr_depths[] = {1, 2, 4, 8, 15, 16, 24, 32};
