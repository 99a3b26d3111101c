// The project's 2-D graphics layer: contexts of colour values, a software
// rasteriser clipped to a box, bitmap text, PNG saving, and two drivers:
// "xwin" (an X11 window) and "memory" (no window; keys from standard input).
//
// The program draws into the screen context only; the xwin driver pushes the
// changed rectangle to the window when the program waits for input.
#pragma once
#include <cstdint>
#include <vector>
#include "platform/graphics/drivers.hpp"

using GrColor = int32_t;   // palette index, or a packed pixel of the mode

struct GrContext {
    int w = 0, h = 0;
    std::vector<GrColor> px;                    // row after row
    int cx1 = 0, cy1 = 0, cx2 = -1, cy2 = -1;   // clip box, inclusive
};

// A proportional bitmap font of the character codes first .. last.
struct GrFont {
    const char* name;
    int height;     // cell height in pixels
    int baseline;   // rows from the top of the cell to the baseline
    int first, last;
    const uint8_t* widths;     // advance of each code, last - first + 1 entries
    const uint32_t* offsets;   // index in bits of each glyph's first byte
    // Each glyph is widths[c - first] pixels wide and height rows high: rows top
    // to bottom, (width + 7) / 8 bytes a row, MSB leftmost.
    const uint8_t* bits;
};

enum {
    Gr_align_left = 0,
    Gr_align_top = 0,
    Gr_align_center = 1,
    Gr_align_right = 2,
    Gr_align_bottom = 2,
    Gr_align_baseline = 3
};

struct GrTextOption {
    const GrFont* font = nullptr;
    GrColor fg = 0, bg = 0;   // bg is drawn opaque under every character cell
    int chrtype = 0;          // 0: byte characters
    int direct = 0;           // 0: left to right
    int xalign = Gr_align_left;
    int yalign = Gr_align_baseline;
};

struct GrLineOption {
    GrColor color = 0;
    int width = 1;
    int npatterns = 0;                       // 0: solid
    const unsigned char* dashes = nullptr;   // on, off, on, off ... in pixels
};

struct GrFBoxColors {
    GrColor intcolor, topcolor, rightcolor, bottomcolor, leftcolor;
};

struct GrVideoDriver {
    const char* name;
    int flags;   // non-zero: any width and height are accepted
};

struct GrVideoMode {
    int present;
    int bpp;
    int16_t width, height;
};

struct GrColorTable {
    int count;
    GrColor colors[2];
};

struct GrCursor;

struct GrMouseEvent {
    int flags = 0;
    int x = 0, y = 0;
    int buttons = 0;   // left 1, right 2, middle 4
    int key = 0;       // 0 when no key was pressed
    int kbstat = 0;
    long dtime = 0;
};

enum {
    Gr_m_motion = 0x001,
    Gr_m_left_down = 0x002,
    Gr_m_left_up = 0x004,
    Gr_m_right_down = 0x008,
    Gr_m_right_up = 0x010,
    Gr_m_middle_down = 0x020,
    Gr_m_middle_up = 0x040,
    Gr_m_keypress = 0x080
};

// Key codes: a character gives its code, other keys 0x100 plus the scan code.
// Key_closed is no key: the drivers give it where the input ends: the window
// manager's request to close the window (the window stays until the program
// ends), the window's destruction by another client, the end of standard
// input. The program quits on it, and never drops it as it drops other input
// queued behind a key.
enum {
    Key_f1 = 0x13B,
    Key_f2 = 0x13C,
    Key_f3 = 0x13D,
    Key_f4 = 0x13E,
    Key_up = 0x148,
    Key_left = 0x14B,
    Key_right = 0x14D,
    Key_down = 0x150,
    Key_ctrl_left = 0x173,
    Key_ctrl_right = 0x174,
    Key_ctrl_up = 0x18D,
    Key_ctrl_down = 0x191,
    Key_closed = 0x200   // beyond every scan code
};

// Drivers and modes. Mode code 26: the mode of the given width, height and bpp.
int GrSetDriver(const char* name);                                // 0 when it cannot be used
int GrSetMode(int mode, int w, int h, int bpp, int vw, int vh);   // 0 on failure
const GrVideoDriver* GrCurrentVideoDriver();
const GrVideoMode* GrFirstVideoMode(int fmode);
const GrVideoMode* GrNextVideoMode(const GrVideoMode* m);
void GrSetWindowTitle(const char* title);

// Colours of the current mode.
GrColor GrAllocColor(int r, int g, int b);
GrColor GrWhite();
GrColor GrBlack();
uint32_t Gr_rgb(GrColor c);   // 0xRRGGBB as shown or saved

// Contexts. The screen context exists once a mode is set.
GrContext* GrScreenContext();
GrContext* GrCreateContext(int w, int h, void* mem = nullptr, GrContext* where = nullptr);
void GrDestroyContext(GrContext* c);
void GrBitBlt(GrContext* dst, int x, int y, GrContext* src, int x1, int y1, int x2, int y2,
              GrColor op);
enum { GrWRITE = 0 };
int GrMaxX();
int GrMaxY();

// Drawing into the screen context, clipped to its clip box.
void GrSetClipBox(int x1, int y1, int x2, int y2);
void GrClearClipBox(GrColor c);
void GrClearScreen(GrColor c);
void GrBox(int x1, int y1, int x2, int y2, GrColor c);
void GrHLine(int x1, int x2, int y, GrColor c);
void GrFramedBox(int x1, int y1, int x2, int y2, int wdt, const GrFBoxColors* c);
void GrFilledCircle(int xc, int yc, int r, GrColor c);
// Discs of one radius and colour at n centres; overlaps are filled once.
void GrFilledCircles(const int* xc, const int* yc, int n, int r, GrColor c);
void GrCustomLine(int x1, int y1, int x2, int y2, const GrLineOption* o);

// Text.
void GrDrawString(const char* text, int length, int x, int y, const GrTextOption* o);
void GrDrawChar(int chr, int x, int y, const GrTextOption* o);
int GrStringWidth(const char* text, int length, const GrTextOption* o);
int GrCharWidth(int chr, const GrTextOption* o);
int GrCharHeight(int chr, const GrTextOption* o);

// 8-bit RGB PNG of the context in a file it creates; 0 on success,
// Gr_png_exists when the name exists already (nothing is written), else 1.
enum { Gr_png_exists = 2 };
int GrSaveContextToPng(GrContext* c, const char* filename);

// Keyboard and mouse.
int GrKeyRead();
int GrMouseDetect();
void GrMouseInit();
void GrMouseUnInit();
GrCursor* GrBuildCursor(const char* data, int pitch, int w, int h, int xo, int yo,
                        const GrColorTable* colors);
void GrMouseSetCursor(GrCursor* c);
void GrMouseDisplayCursor();
// A time-out of 0 returns at once when no event is queued; a negative one waits for ever.
void GrMouseGetEventT(int mask, GrMouseEvent* e, long timeout_ms);

// The routine that ends the run when the window's display connection is lost
// (the server ended or closed the connection); it must not return. Without
// one, Xlib reports the loss and ends the process with status 1.
void Gr_set_display_lost(void (*lost)(const char* display));
// The display that the "xwin" driver last failed to open, as DISPLAY names it
// ("" when DISPLAY is not set); null when its last open worked or none was tried.
const char* Gr_unopened_display();

// The default palette of the palette modes (256 cells of R, G, B).
extern const uint8_t (&Gr_default_palette)[256][3];
