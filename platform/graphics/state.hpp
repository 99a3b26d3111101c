// The graphics layer's own state, shared by its source files (not by callers):
// the driver, the mode, the screen context and the palette.
#pragma once
#include "platform/graphics/internal.hpp"
#include <memory>

struct Gfx_state {
    const Gfx_driver* driver = nullptr;   // the driver table's row, null while none is set
    int bpp = 0;                          // 0 while no mode is set
    GrContext screen;
    uint8_t pal[256][3] = {};   // what each palette cell shows
    bool taken[256] = {};       // cell handed out by the colour calls
    int cells = 0;              // 2^bpp in palette modes, else 0
    Gr_dirty dirty;
    std::vector<std::unique_ptr<GrCursor>> cursors;   // kept until the process ends
};

Gfx_state& gfx_state();
GrColor gfx_value(GrColor c);   // c as the mode stores it (masked to its bits)
void gfx_mark(long long x1, long long y1, long long x2, long long y2);   // widen the dirty box

// Rectangles are inclusive; the clip helpers return false when nothing is left.
struct Gfx_rect {
    long long x1, y1, x2, y2;
};
bool gfx_clip(const GrContext& c, Gfx_rect& r);
void gfx_fill(GrContext& c, const Gfx_rect& clipped, GrColor v);
