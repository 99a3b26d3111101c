// Shared by the graphics layer's core and its drivers: the cursor record, the
// changed part of the screen and the driver table's row.
#pragma once
#include "platform/graphics/grx.hpp"

struct GrCursor {
    int w = 0, h = 0, xo = 0, yo = 0;
    std::vector<uint8_t> data;   // 0 transparent, 1 first colour, 2 second colour
    uint32_t rgb[3] = {};        // 0xRRGGBB of colours 1 and 2
};

// The changed part of the screen since it was last pushed (inclusive; empty
// when x1 > x2). The core widens it on every primitive that touches the screen.
struct Gr_dirty {
    int x1 = 1, y1 = 1, x2 = 0, y2 = 0;
};
Gr_dirty& gr_dirty();
int gr_bpp();   // bits per pixel of the current mode

// One driver: what the layer calls where a driver does something of its own.
// A null operation is one the driver does not do (the core then does nothing,
// or, for the mouse, reports no mouse).
struct Gfx_driver_ops {
    bool (*open)();   // the driver can be used (its display reached)
    void (*close)();
    bool (*set_mode)(int w, int h);   // output of exactly w x h pixels
    void (*set_title)(const char* title);
    void (*present)();   // pushes gr_dirty() of the screen, then empties it
    int (*key_read)();   // blocks until a key
    bool (*mouse_detect)();
    void (*mouse_init)();
    void (*mouse_uninit)();
    void (*set_cursor)(const GrCursor* c);
    void (*show_cursor)();
    void (*get_event)(int mask, GrMouseEvent* e, long timeout_ms);   // e is not null
};

// A row of the driver table (drivers.cpp): the name and flags the program
// sees, the driver's frame modes (one depth each, in the order of the layer's
// depths) and its operations, defined in the driver's own file.
struct Gfx_driver {
    GrVideoDriver info;
    int first_frame_mode, last_frame_mode;
    const Gfx_driver_ops* ops;
};

const Gfx_driver* gfx_find_driver(const char* name);   // null for no driver of that name

// Each driver's operations, defined in the driver's own file.
extern const Gfx_driver_ops xwin_ops;   // xwin.cpp
// memdriver.cpp; also the input before a driver is set
extern const Gfx_driver_ops memory_ops;

// Pushes the changed part of the screen to the current driver's output, for
// drivers that show one; the waits for input do it first.
void gfx_present();
