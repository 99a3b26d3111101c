// Shared state of the graphics layer between its core and its X11 driver.
#pragma once
#include "platform/graphics/grx.hpp"

struct GrCursor {
    int w = 0, h = 0, xo = 0, yo = 0;
    std::vector<uint8_t> data;   // 0 transparent, 1 first colour, 2 second colour
    uint32_t rgb[3] = {};        // 0xRRGGBB of colours 1 and 2
};

// The changed part of the screen since it was last pushed (inclusive; empty
// when x1 > x2). The core widens it on every primitive that touches the screen.
struct Gr_dirty { int x1 = 1, y1 = 1, x2 = 0, y2 = 0; };
Gr_dirty& gr_dirty();
int gr_bpp();   // bits per pixel of the current mode

// The xwin driver, called by the core.
bool xw_open();                       // display reachable
void xw_close();
bool xw_set_mode(int w, int h);       // window of exactly w x h pixels
void xw_set_title(const char* title);
void xw_present();                    // pushes gr_dirty() of the screen, then empties it
int xw_key_read();                    // blocks until a key
bool xw_mouse_detect();
void xw_mouse_init();
void xw_mouse_uninit();
void xw_set_cursor(const GrCursor* c);
void xw_show_cursor();
void xw_get_event(int mask, GrMouseEvent* e, long timeout_ms);
