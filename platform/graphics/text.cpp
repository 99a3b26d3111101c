// Bitmap text: strings and characters of a GrFont on an opaque background,
// aligned around the given point, and their measures.
//
// Entry points: GrDrawString, GrDrawChar, GrStringWidth, GrCharWidth, GrCharHeight.
#include "platform/graphics/state.hpp"
#include <algorithm>
#include <cstring>

namespace {

// Codes outside the font have no glyph and no width.
int advance(const GrFont& f, int c) {
    // A code outside first..last has no entry in widths, so it gets 0 and takes no room in a
    // measured string.
    return c >= f.first && c <= f.last ? f.widths[c - f.first] : 0;
}

// The sum is kept in long long because n advances, n up to INT_MAX, can exceed the range of int.
long long width_of(const GrFont& f, const unsigned char* t, int n) {
    long long w = 0;
    for (int i = 0; i < n; ++i) w += advance(f, t[i]);
    return w;
}

// The cell of one character, its top left corner at (x, y).
void draw_glyph(GrContext& s, const GrFont& f, int c, long long x, long long y, GrColor fg,
                GrColor bg) {
    int w = advance(f, c);
    Gfx_rect r = {x, y, x + w - 1, y + f.height - 1};
    // A zero-width code returns here, before offsets is indexed with c - first, which would lie
    // outside the font for it. After gfx_clip, r holds the part drawn; x and y still give the
    // cell's corner.
    if (w == 0 || !gfx_clip(s, r)) return;
    // The background is filled first and set bits overwrite it, so the whole cell becomes opaque.
    gfx_fill(s, r, bg);
    const uint8_t* g = f.bits + f.offsets[c - f.first];
    // Glyph rows are padded to whole bytes: a width of 10 takes 2 bytes per row.
    int pitch = (w + 7) / 8;
    for (long long py = r.y1; py <= r.y2; ++py) {
        const uint8_t* bits = g + (py - y) * pitch;
        GrColor* row = s.px.data() + py * s.w;
        for (long long px = r.x1; px <= r.x2; ++px) {
            long long col = px - x;
            // Bits run from the high bit: column 0 is 0x80 of byte 0, column 9 is 0x40 of byte 1.
            if (bits[col >> 3] & (0x80 >> (col & 7))) row[px] = fg;
        }
    }
}

void draw_text(const unsigned char* t, int n, int x, int y, const GrTextOption* o) {
    GrContext& s = gfx_state().screen;
    // A screen width of 0 leaves nothing to draw on.
    if (!o || !o->font || !t || n <= 0 || s.w == 0) return;
    const GrFont& f = *o->font;
    long long w = width_of(f, t, n), left = x, top = y;
    // For w = 20, centring moves left by 9, so the text spans x-9..x+10. Right alignment moves it
    // by 19, so the last column is x.
    if (o->xalign == Gr_align_center) left -= (w - 1) / 2;
    else if (o->xalign == Gr_align_right) left -= w - 1;
    if (o->yalign == Gr_align_center) top -= (f.height - 1) / 2;
    else if (o->yalign == Gr_align_bottom) top -= f.height - 1;
    else if (o->yalign == Gr_align_baseline) top -= f.baseline;
    GrColor fg = gfx_value(o->fg), bg = gfx_value(o->bg);
    // The loop stops once the next glyph would start right of s.cx2.
    for (int i = 0; i < n && left <= s.cx2; ++i) {
        draw_glyph(s, f, t[i], left, top, fg, bg);
        left += advance(f, t[i]);
    }
}

}   // namespace

void GrDrawString(const char* text, int length, int x, int y, const GrTextOption* o) {
    draw_text(reinterpret_cast<const unsigned char*>(text), length, x, y, o);
}

void GrDrawChar(int chr, int x, int y, const GrTextOption* o) {
    // Only the low byte of chr is drawn: 0x141 draws code 0x41.
    unsigned char c = (unsigned char)chr;
    draw_text(&c, 1, x, y, o);
}

int GrStringWidth(const char* text, int length, const GrTextOption* o) {
    if (!o || !o->font || !text || length <= 0) return 0;
    long long w = width_of(*o->font, reinterpret_cast<const unsigned char*>(text), length);
    // Widths beyond the range of int are reported as 0x7fffffff.
    return int(std::min<long long>(w, 0x7fffffff));
}

int GrCharWidth(int chr, const GrTextOption* o) {
    return o && o->font ? advance(*o->font, (unsigned char)chr) : 0;
}

// Every character has the font's height.
int GrCharHeight(int, const GrTextOption* o) { return o && o->font ? o->font->height : 0; }
