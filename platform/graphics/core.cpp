// Graphics layer core: drivers and modes, colours of the mode, the screen and
// off-screen contexts, the clip box and block copies.
//
// Entry points: GrSetDriver, GrSetMode, the mode records, GrAllocColor,
// GrWhite, GrBlack, Gr_rgb, GrCreateContext, GrBitBlt, GrSetClipBox.
#include "platform/graphics/state.hpp"
#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>

namespace {

constexpr long long max_side = 32767;         // a mode's size fits its 16-bit record
constexpr long long max_pixels = 1LL << 28;   // 1 GiB of colour values

constexpr int depth_count = int(std::size(Gr_depths));
constexpr int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
constexpr int size_count = 4;

// Four present records for every depth, grouped by depth.
constexpr auto build_modes() {
    struct {
        GrVideoMode m[depth_count * size_count];
    } t{};
    for (int d = 0; d < depth_count; ++d)
        for (int s = 0; s < size_count; ++s)
            t.m[d * size_count + s] = {1, Gr_depths[d], int16_t(sizes[s][0]), int16_t(sizes[s][1])};
    return t;
}
constexpr auto modes = build_modes();

bool is_depth(int bpp) {
    return std::find(std::begin(Gr_depths), std::end(Gr_depths), bpp) != std::end(Gr_depths);
}

uint32_t pack_mask(int bpp) {
    if (bpp <= 8) return (1u << bpp) - 1;
    if (bpp == 15) return 0x7fff;
    if (bpp == 16) return 0xffff;
    return 0xffffff;
}

void drop_mode(Gfx_state& s) {
    s.bpp = 0;
    s.cells = 0;
    s.screen = GrContext{};
    s.dirty = Gr_dirty{};
}

}   // namespace

Gfx_state& gfx_state() {
    static Gfx_state s;
    return s;
}

Gr_dirty& gr_dirty() { return gfx_state().dirty; }
int gr_bpp() { return gfx_state().bpp; }

GrColor gfx_value(GrColor c) {
    const Gfx_state& s = gfx_state();
    return GrColor(uint32_t(c) & pack_mask(s.bpp ? s.bpp : 32));
}

void gfx_mark(long long x1, long long y1, long long x2, long long y2) {
    Gr_dirty& d = gfx_state().dirty;
    if (d.x1 > d.x2) {
        d = {int(x1), int(y1), int(x2), int(y2)};
        return;
    }
    d.x1 = std::min<long long>(d.x1, x1);
    d.y1 = std::min<long long>(d.y1, y1);
    d.x2 = std::max<long long>(d.x2, x2);
    d.y2 = std::max<long long>(d.y2, y2);
}

bool gfx_clip(const GrContext& c, Gfx_rect& r) {
    r.x1 = std::max<long long>(r.x1, c.cx1);
    r.y1 = std::max<long long>(r.y1, c.cy1);
    r.x2 = std::min<long long>(r.x2, c.cx2);
    r.y2 = std::min<long long>(r.y2, c.cy2);
    return r.x1 <= r.x2 && r.y1 <= r.y2;
}

void gfx_fill(GrContext& c, const Gfx_rect& r, GrColor v) {
    for (long long y = r.y1; y <= r.y2; ++y) {
        GrColor* row = c.px.data() + y * c.w;
        std::fill(row + r.x1, row + r.x2 + 1, v);
    }
    if (&c == &gfx_state().screen) gfx_mark(r.x1, r.y1, r.x2, r.y2);
}

// Drivers and modes.

int GrSetDriver(const char* name) {
    Gfx_state& s = gfx_state();
    if (s.driver && s.driver->ops->close) s.driver->ops->close();
    drop_mode(s);
    s.driver = nullptr;
    const Gfx_driver* d = gfx_find_driver(name);
    if (d && (!d->ops->open || d->ops->open())) s.driver = d;
    return s.driver != nullptr;
}

int GrSetMode(int mode, int w, int h, int bpp, int, int) {
    Gfx_state& s = gfx_state();
    if (mode != 26 || !s.driver || !is_depth(bpp) || w <= 0 || h <= 0 || w > max_side ||
        h > max_side || (long long)w * h > max_pixels)
        return 0;
    drop_mode(s);
    try {
        s.screen.px.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    s.screen.w = w;
    s.screen.h = h;
    s.screen.cx1 = s.screen.cy1 = 0;
    s.screen.cx2 = w - 1;
    s.screen.cy2 = h - 1;
    s.bpp = bpp;
    s.cells = bpp <= 8 ? 1 << bpp : 0;
    std::memcpy(s.pal, Gr_default_palette, sizeof s.pal);
    std::fill(std::begin(s.taken), std::end(s.taken), false);
    s.dirty = {0, 0, w - 1, h - 1};
    // A driver with a window may present the new screen while it maps it.
    if (s.driver->ops->set_mode && !s.driver->ops->set_mode(w, h)) {
        drop_mode(s);
        return 0;
    }
    return 1;
}

const GrVideoDriver* GrCurrentVideoDriver() {
    const Gfx_driver* d = gfx_state().driver;
    return d ? &d->info : nullptr;
}

// A driver's frame modes count through the depths from its first: the present
// records of one depth each (none past the last depth).
const GrVideoMode* GrFirstVideoMode(int fmode) {
    const Gfx_driver* d = gfx_state().driver;
    if (!d || fmode < d->first_frame_mode || fmode > d->last_frame_mode ||
        fmode - d->first_frame_mode >= depth_count)
        return nullptr;
    return &modes.m[(fmode - d->first_frame_mode) * size_count];
}

const GrVideoMode* GrNextVideoMode(const GrVideoMode* m) {
    const GrVideoMode* first = modes.m;
    if (m < first || m >= first + depth_count * size_count) return nullptr;
    return (m - first) % size_count == size_count - 1 ? nullptr : m + 1;
}

void gfx_present() {
    const Gfx_driver* d = gfx_state().driver;
    if (d && d->ops->present) d->ops->present();
}

void GrSetWindowTitle(const char* title) {
    const Gfx_driver* d = gfx_state().driver;
    if (d && d->ops->set_title && title) d->ops->set_title(title);
}

// Colours.

namespace {

uint32_t rgb_of_cell(const Gfx_state& s, int i) {
    return uint32_t(s.pal[i][0]) << 16 | uint32_t(s.pal[i][1]) << 8 | s.pal[i][2];
}

int find_cell(const Gfx_state& s, uint32_t rgb, bool taken) {
    for (int i = 0; i < s.cells; ++i)
        if (s.taken[i] == taken && rgb_of_cell(s, i) == rgb) return i;
    return -1;
}

// New colours fill the palette from the top: programs use the low cells by
// number (0 to 15 at 8 bits without allocating them), so those keep showing
// the default palette as long as there is room above.
int last_free_cell(const Gfx_state& s) {
    for (int i = s.cells - 1; i >= 0; --i)
        if (!s.taken[i]) return i;
    return -1;
}

int nearest_cell(const Gfx_state& s, int r, int g, int b) {
    int best = 0;
    long best_d = -1;
    for (int i = 0; i < s.cells; ++i) {
        long dr = s.pal[i][0] - r, dg = s.pal[i][1] - g, db = s.pal[i][2] - b;
        long d = dr * dr + dg * dg + db * db;
        if (best_d < 0 || d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

void set_cell(Gfx_state& s, int i, int r, int g, int b) {
    s.pal[i][0] = uint8_t(r);
    s.pal[i][1] = uint8_t(g);
    s.pal[i][2] = uint8_t(b);
    s.taken[i] = true;
    // The cell's pixels change colour on the window too.
    if (s.screen.w > 0) gfx_mark(0, 0, s.screen.w - 1, s.screen.h - 1);
}

GrColor pack(int bpp, int r, int g, int b) {
    if (bpp == 15) return (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
    if (bpp == 16) return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
    return r << 16 | g << 8 | b;
}

// A cell already showing the colour is taken as it is (an allocated one is
// shared), so that allocating the default palette's own colours never repaints
// a cell. With no cell free, full < 0 gives the nearest cell, else cell full
// is set to the colour.
GrColor alloc_cell(Gfx_state& s, int r, int g, int b, int full) {
    uint32_t rgb = uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
    int i = find_cell(s, rgb, true);
    if (i < 0 && (i = find_cell(s, rgb, false)) >= 0) s.taken[i] = true;
    if (i < 0 && (i = last_free_cell(s)) >= 0) set_cell(s, i, r, g, b);
    if (i < 0 && full >= 0) set_cell(s, i = full, r, g, b);
    if (i < 0) i = nearest_cell(s, r, g, b);
    return i;
}

GrColor extreme(int v, int full_cell) {
    Gfx_state& s = gfx_state();
    if (s.bpp == 0 || s.bpp > 8) return gfx_value(pack(s.bpp, v, v, v));
    return alloc_cell(s, v, v, v, full_cell);
}

}   // namespace

GrColor GrAllocColor(int r, int g, int b) {
    Gfx_state& s = gfx_state();
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    if (s.bpp == 0 || s.bpp > 8) return gfx_value(pack(s.bpp, r, g, b));
    return alloc_cell(s, r, g, b, -1);
}

GrColor GrWhite() { return extreme(255, gfx_state().cells - 1); }
GrColor GrBlack() { return extreme(0, 0); }

uint32_t Gr_rgb(GrColor c) {
    const Gfx_state& s = gfx_state();
    uint32_t v = uint32_t(gfx_value(c));
    if (s.bpp >= 1 && s.bpp <= 8) return rgb_of_cell(s, int(v));
    if (s.bpp == 15) {
        uint32_t r = v >> 10 & 31, g = v >> 5 & 31, b = v & 31;
        return (r << 3 | r >> 2) << 16 | (g << 3 | g >> 2) << 8 | (b << 3 | b >> 2);
    }
    if (s.bpp == 16) {
        uint32_t r = v >> 11 & 31, g = v >> 5 & 63, b = v & 31;
        return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
    }
    return v;
}

// Contexts.

GrContext* GrScreenContext() {
    Gfx_state& s = gfx_state();
    return s.bpp ? &s.screen : nullptr;
}

// The memory and the context record of the caller are not used: every
// context owns its pixels.
GrContext* GrCreateContext(int w, int h, void*, GrContext*) {
    if (w <= 0 || h <= 0 || (long long)w * h > max_pixels) return nullptr;
    auto c = std::unique_ptr<GrContext>(new (std::nothrow) GrContext);
    if (!c) return nullptr;
    try {
        c->px.assign(size_t(w) * size_t(h), 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    c->w = w;
    c->h = h;
    c->cx2 = w - 1;
    c->cy2 = h - 1;
    return c.release();
}

void GrDestroyContext(GrContext* c) {
    if (c != &gfx_state().screen) delete c;
}

int GrMaxX() { return gfx_state().screen.w - 1; }
int GrMaxY() { return gfx_state().screen.h - 1; }

void GrSetClipBox(int x1, int y1, int x2, int y2) {
    GrContext& c = gfx_state().screen;
    Gfx_rect r = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    r.x1 = std::max(r.x1, 0LL);
    r.y1 = std::max(r.y1, 0LL);
    r.x2 = std::min<long long>(r.x2, c.w - 1);
    r.y2 = std::min<long long>(r.y2, c.h - 1);
    if (r.x1 > r.x2 || r.y1 > r.y2) r = {0, 0, -1, -1};   // wholly outside: nothing is drawn
    c.cx1 = int(r.x1);
    c.cy1 = int(r.y1);
    c.cx2 = int(r.x2);
    c.cy2 = int(r.y2);
}

// Any operation other than write also writes.
void GrBitBlt(GrContext* dst, int x, int y, GrContext* src, int x1, int y1, int x2, int y2,
              GrColor) {
    Gfx_state& s = gfx_state();
    GrContext& d = dst ? *dst : s.screen;
    const GrContext& from = src ? *src : s.screen;
    Gfx_rect r = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    long long dx = x - r.x1, dy = y - r.y1;   // destination minus source
    // Limit to the source, then to the destination's clip box, both in source terms.
    r.x1 = std::max(r.x1, 0LL);
    r.y1 = std::max(r.y1, 0LL);
    r.x2 = std::min<long long>(r.x2, from.w - 1);
    r.y2 = std::min<long long>(r.y2, from.h - 1);
    Gfx_rect box = &d == &s.screen ? Gfx_rect{d.cx1, d.cy1, d.cx2, d.cy2}
                                   : Gfx_rect{0, 0, d.w - 1LL, d.h - 1LL};
    r.x1 = std::max(r.x1, box.x1 - dx);
    r.y1 = std::max(r.y1, box.y1 - dy);
    r.x2 = std::min(r.x2, box.x2 - dx);
    r.y2 = std::min(r.y2, box.y2 - dy);
    if (r.x1 > r.x2 || r.y1 > r.y2) return;
    size_t bytes = size_t(r.x2 - r.x1 + 1) * sizeof(GrColor);
    bool upward = &d == &from && dy > 0;   // overlapping copy within one context
    for (long long i = 0; i <= r.y2 - r.y1; ++i) {
        long long sy = upward ? r.y2 - i : r.y1 + i;
        std::memmove(d.px.data() + (sy + dy) * d.w + r.x1 + dx, from.px.data() + sy * from.w + r.x1,
                     bytes);
    }
    if (&d == &s.screen) gfx_mark(r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy);
}
