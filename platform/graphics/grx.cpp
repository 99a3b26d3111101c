// Graphics layer core (placeholder while the layer is written).
#include "platform/graphics/internal.hpp"

// All 256 cells of three bytes are zero-initialized by the empty brace list.
const uint8_t Gr_default_palette[256][3] = {};

static Gr_dirty gr_dirty_box;
// Every call returns a reference to this one file-scope box, so changes made through it persist
// between calls.
Gr_dirty& gr_dirty() { return gr_dirty_box; }
// The depth is reported as 8 whatever GrSetMode returned.
int gr_bpp() { return 8; }

// Both GrSetDriver and GrSetMode return 0, failure, for every argument. This agrees with
// GrCurrentVideoDriver and GrScreenContext giving null.
int GrSetDriver(const char*) { return 0; }
int GrSetMode(int, int, int, int, int, int) { return 0; }
const GrVideoDriver* GrCurrentVideoDriver() { return nullptr; }
const GrVideoMode* GrFirstVideoMode(int) { return nullptr; }
const GrVideoMode* GrNextVideoMode(const GrVideoMode*) { return nullptr; }
void GrSetWindowTitle(const char*) {}
GrColor GrAllocColor(int, int, int) { return 0; }
GrColor GrWhite() { return 0; }
GrColor GrBlack() { return 0; }
uint32_t Gr_rgb(GrColor) { return 0; }
GrContext* GrScreenContext() { return nullptr; }
GrContext* GrCreateContext(int, int, void*, GrContext*) { return nullptr; }
void GrDestroyContext(GrContext*) {}
void GrBitBlt(GrContext*, int, int, GrContext*, int, int, int, int, GrColor) {}
// Both GrMaxX and GrMaxY give -1, which is w - 1 and h - 1 of a screen of width and height 0.
int GrMaxX() { return -1; }
int GrMaxY() { return -1; }
void GrSetClipBox(int, int, int, int) {}
void GrClearClipBox(GrColor) {}
void GrClearScreen(GrColor) {}
void GrBox(int, int, int, int, GrColor) {}
void GrHLine(int, int, int, GrColor) {}
void GrFramedBox(int, int, int, int, int, const GrFBoxColors*) {}
void GrFilledCircle(int, int, int, GrColor) {}
void GrCustomLine(int, int, int, int, const GrLineOption*) {}
void GrDrawString(const char*, int, int, int, const GrTextOption*) {}
void GrDrawChar(int, int, int, const GrTextOption*) {}
int GrStringWidth(const char*, int, const GrTextOption*) { return 0; }
int GrCharWidth(int, const GrTextOption*) { return 0; }
int GrCharHeight(int, const GrTextOption*) { return 0; }
// The result 1 is the failure that is not Gr_png_exists.
int GrSaveContextToPng(GrContext*, const char*) { return 1; }
// Every read gives the character code of 'q'.
int GrKeyRead() { return 'q'; }
int GrMouseDetect() { return 0; }
void GrMouseInit() {}
void GrMouseUnInit() {}
GrCursor* GrBuildCursor(const char*, int, int, int, int, int, const GrColorTable*) { return nullptr; }
void GrMouseSetCursor(GrCursor*) {}
void GrMouseDisplayCursor() {}
// Mask and time-out are ignored. *e is reset to its defaults, so flags and key are 0: no event
// bits and no key. e must not be null.
void GrMouseGetEventT(int, GrMouseEvent* e, long) { *e = GrMouseEvent{}; }
