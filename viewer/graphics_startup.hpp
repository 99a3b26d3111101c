// The graphics start-up steps of the main program: the driver, the mode, the
// palette and the title; and the mode listing that ends a run whose driver or
// mode cannot be used.
#pragma once
#include <string>
#include "viewer/state.hpp"

// Selects the configured driver; a refusal lists the modes and stops.
void Select_driver(Run& r);
// Colour depth and window size; an invalid size or "??" lists the modes and stops.
void Read_depth_and_resolution(Run& r);
// Mode 26 of Iwp x Ihp pixels at Ibit bits; a refusal lists the modes and stops.
void Set_graphics_mode(Run& r);
// Fills Col256 for depths of up to 8 bits.
void Set_palette(int Ibit, int32_t (&Col256)[256]);

// One 19-character cell of the mode listing.
std::string Mode_cell(const GrVideoMode& m);
// The centred "*** Driver: ... ***" line.
std::string Driver_line(const std::string& name, int flags);

// Writes the list of the modes of both drivers to the log, closes it and stops.
[[noreturn]] void Graphicmodes(Run& r);
