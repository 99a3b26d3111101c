// Software rasteriser of the screen context: clears, boxes, framed boxes,
// filled circles and lines with width and dash pattern. Each primitive clips
// its rows and spans to the clip box once and then fills plain spans.
//
// Entry points: GrClearScreen, GrClearClipBox, GrBox, GrHLine, GrFramedBox,
// GrFilledCircle, GrFilledCircles, GrCustomLine.
#include "platform/graphics/state.hpp"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

GrContext& screen() { return gfx_state().screen; }

void span(GrContext& c, long long x1, long long x2, long long y, GrColor v) {
    Gfx_rect r = {x1, y, x2, y};
    if (gfx_clip(c, r)) gfx_fill(c, r, v);
}

void rect(GrContext& c, long long x1, long long y1, long long x2, long long y2, GrColor v) {
    Gfx_rect r = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (gfx_clip(c, r)) gfx_fill(c, r, v);
}

long long isqrt(long long v)   // largest s with s * s <= v, for v >= 0
{
    long long s = (long long)std::sqrt((long double)v);
    while (s * s > v) --s;
    while ((s + 1) * (s + 1) <= v) ++s;
    return s;
}

}   // namespace

void GrClearScreen(GrColor c) {
    GrContext& s = screen();
    if (s.w > 0) gfx_fill(s, {0, 0, s.w - 1LL, s.h - 1LL}, gfx_value(c));
}

void GrClearClipBox(GrColor c) {
    GrContext& s = screen();
    Gfx_rect r = {s.cx1, s.cy1, s.cx2, s.cy2};
    if (gfx_clip(s, r)) gfx_fill(s, r, gfx_value(c));
}

void GrHLine(int x1, int x2, int y, GrColor c) {
    span(screen(), std::min(x1, x2), std::max(x1, x2), y, gfx_value(c));
}

void GrBox(int x1, int y1, int x2, int y2, GrColor c) {
    GrContext& s = screen();
    GrColor v = gfx_value(c);
    long long l = std::min(x1, x2), r = std::max(x1, x2);
    long long t = std::min(y1, y2), b = std::max(y1, y2);
    rect(s, l, t, r, t, v);
    rect(s, l, b, r, b, v);
    rect(s, l, t, l, b, v);
    rect(s, r, t, r, b, v);
}

// The frame's corners are bevelled: a pixel on a corner diagonal belongs to
// the top or bottom side.
void GrFramedBox(int x1, int y1, int x2, int y2, int wdt, const GrFBoxColors* c) {
    GrContext& s = screen();
    if (!c) return;
    long long l = std::min(x1, x2), r = std::max(x1, x2);
    long long t = std::min(y1, y2), b = std::max(y1, y2);
    long long w = std::max(wdt, 0);
    long long first = std::max<long long>(t - w, s.cy1), last = std::min<long long>(b + w, s.cy2);
    GrColor in = gfx_value(c->intcolor), top = gfx_value(c->topcolor);
    GrColor right = gfx_value(c->rightcolor), bottom = gfx_value(c->bottomcolor);
    GrColor left = gfx_value(c->leftcolor);
    for (long long y = first; y <= last; ++y) {
        long long j = y < t ? t - y : y > b ? y - b : 0;   // ring of the row, 0 inside
        GrColor mid = y < t ? top : y > b ? bottom : in;
        span(s, l - w, l - j - 1, y, left);
        span(s, l - j, r + j, y, mid);
        span(s, r + j + 1, r + w, y, right);
    }
}

namespace {

// Sets bits a .. b of a row of 64-bit words.
void set_bits(std::uint64_t* row, long long a, long long b) {
    for (long long word = a / 64; word <= b / 64; ++word) {
        const long long lo = std::max(a, word * 64) - word * 64,
                        hi = std::min(b, word * 64 + 63) - word * 64;
        row[word] |= (~std::uint64_t(0) >> (63 - (hi - lo))) << lo;
    }
}

// The first bit at or after `from` that is set (or clear), or w when none.
long long next_bit(const std::uint64_t* row, long long from, long long w, bool set) {
    while (from < w) {
        std::uint64_t word = set ? row[from / 64] : ~row[from / 64];
        word &= ~std::uint64_t(0) << (from % 64);
        if (word) return std::min(w, from / 64 * 64 + __builtin_ctzll(word));
        from = (from / 64 + 1) * 64;
    }
    return w;
}

}   // namespace

// A disc is the pixels closer than r + 1/2 to its centre: dx^2 + dy^2 <= r^2 + r.
// Discs of one radius at many centres are filled run by run along each row:
// where discs overlap, their pixels are filled once.
void GrFilledCircles(const int* xc, const int* yc, int n, int r, GrColor c) {
    GrContext& s = screen();
    if (r < 0 || n <= 0) return;
    // The discs' bounding box within the clip box, one bit per pixel.
    long long x1 = s.cx2 + 1LL, y1 = s.cy2 + 1LL, x2 = s.cx1 - 1LL, y2 = s.cy1 - 1LL;
    for (int k = 0; k < n; ++k) {
        x1 = std::min<long long>(x1, xc[k] - (long long)r);
        x2 = std::max<long long>(x2, xc[k] + (long long)r);
        y1 = std::min<long long>(y1, yc[k] - (long long)r);
        y2 = std::max<long long>(y2, yc[k] + (long long)r);
    }
    x1 = std::max<long long>(x1, s.cx1);
    x2 = std::min<long long>(x2, s.cx2);
    y1 = std::max<long long>(y1, s.cy1);
    y2 = std::min<long long>(y2, s.cy2);
    if (x1 > x2 || y1 > y2) return;
    const long long w = x2 - x1 + 1, words = (w + 63) / 64;
    std::vector<std::uint64_t> ink(std::size_t(words * (y2 - y1 + 1)));
    // Half widths of the rows by their distance from the centre, the nearer
    // ones kept (a radius may be far larger than the screen).
    const long long rr = (long long)r * r + r;
    std::vector<long long> half(std::size_t(std::min(r, 1023)) + 1);
    for (std::size_t dy = 0; dy < half.size(); ++dy) half[dy] = isqrt(rr - (long long)(dy * dy));
    for (int k = 0; k < n; ++k) {
        const long long first = std::max<long long>((long long)yc[k] - r, y1);
        const long long last = std::min<long long>((long long)yc[k] + r, y2);
        for (long long y = first; y <= last; ++y) {
            const long long dy = std::llabs(y - yc[k]);
            const long long h =
                dy < (long long)half.size() ? half[std::size_t(dy)] : isqrt(rr - dy * dy);
            const long long a = std::max(xc[k] - h, x1), b = std::min(xc[k] + h, x2);
            if (a <= b) set_bits(&ink[std::size_t((y - y1) * words)], a - x1, b - x1);
        }
    }
    const GrColor v = gfx_value(c);
    for (long long y = y1; y <= y2; ++y) {
        const std::uint64_t* row = &ink[std::size_t((y - y1) * words)];
        long long a = next_bit(row, 0, w, true);
        while (a < w) {
            const long long b = next_bit(row, a, w, false);
            gfx_fill(s, {x1 + a, y, x1 + b - 1, y}, v);
            a = next_bit(row, b, w, true);
        }
    }
}

// One disc.
void GrFilledCircle(int xc, int yc, int r, GrColor c) { GrFilledCircles(&xc, &yc, 1, r, c); }

// Lines -------------------------------------------------------------------

namespace {

// Position in a dash pattern: entry k (even: drawn, odd: skipped) with left
// pixels still to go in it.
struct Gfx_dash {
    const unsigned char* d = nullptr;
    int n = 0, k = 0, left = 0;
    long long period = 0;   // 0: solid
};

Gfx_dash dash_at(const GrLineOption& o, long long pos) {
    Gfx_dash p;
    if (o.npatterns <= 0 || !o.dashes) return p;
    p.d = o.dashes;
    p.n = o.npatterns;
    for (int k = 0; k < p.n; ++k) p.period += p.d[k];
    if (p.period == 0) return p;
    long long r = pos % p.period;
    p.k = 0;
    while (r >= p.d[p.k]) r -= p.d[p.k++];
    p.left = int(p.d[p.k] - r);
    return p;
}

bool dash_on(const Gfx_dash& p) { return p.period == 0 || p.k % 2 == 0; }

void dash_step(Gfx_dash& p) {
    if (p.period == 0 || --p.left > 0) return;
    do p.k = (p.k + 1) % p.n;
    while (p.d[p.k] == 0);
    p.left = p.d[p.k];
}

// floor(a / b) and ceil(a / b) for b > 0.
__int128 floor_div(__int128 a, __int128 b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
__int128 ceil_div(__int128 a, __int128 b) { return -floor_div(-a, b); }

// One-pixel line. Pixel i (0 .. n along the major axis) lies at minor offset
// floor((2 i m + n) / 2n), m the minor extent: the same pixels whatever part of
// the line the clip box leaves, and the dash phase is i.
void thin_line(GrContext& s, long long x1, long long y1, long long x2, long long y2,
               const GrLineOption& o) {
    long long dx = x2 - x1, dy = y2 - y1;
    bool xmajor = std::llabs(dx) >= std::llabs(dy);
    long long n = xmajor ? std::llabs(dx) : std::llabs(dy);
    long long m = xmajor ? std::llabs(dy) : std::llabs(dx);
    long long smaj = (xmajor ? dx : dy) < 0 ? -1 : 1, smin = (xmajor ? dy : dx) < 0 ? -1 : 1;
    long long maj0 = xmajor ? x1 : y1, min0 = xmajor ? y1 : x1;
    long long majlo = xmajor ? s.cx1 : s.cy1, majhi = xmajor ? s.cx2 : s.cy2;
    long long minlo = xmajor ? s.cy1 : s.cx1, minhi = xmajor ? s.cy2 : s.cx2;
    if (majlo > majhi || minlo > minhi) return;
    // i range from the major axis, then from the minor offset f(i), monotone in i.
    __int128 lo = 0, hi = n;
    lo = std::max(lo, __int128(smaj > 0 ? majlo - maj0 : maj0 - majhi));
    hi = std::min(hi, __int128(smaj > 0 ? majhi - maj0 : maj0 - majlo));
    __int128 flo = smin > 0 ? minlo - min0 : min0 - minhi;
    __int128 fhi = smin > 0 ? minhi - min0 : min0 - minlo;
    if (m == 0) {
        if (flo > 0 || fhi < 0) return;
    } else {
        __int128 two_n = 2 * __int128(n), two_m = 2 * __int128(m);
        lo = std::max(lo, ceil_div(two_n * flo - n, two_m));
        hi = std::min(hi, ceil_div(two_n * (fhi + 1) - n, two_m) - 1);
    }
    if (lo > hi) return;
    long long i0 = (long long)lo, i1 = (long long)hi;
    // Bresenham from i0: numerator 2 i m + n split into f and the remainder.
    __int128 num = 2 * __int128(i0) * m + n;
    long long two_n = 2 * n;
    long long f = two_n ? (long long)(num / two_n) : 0, rem = two_n ? (long long)(num % two_n) : 0;
    long long stride_maj = xmajor ? smaj : smaj * s.w, stride_min = xmajor ? smin * s.w : smin;
    long long mx = maj0 + smaj * i0, mn = min0 + smin * f;
    GrColor* p = s.px.data() + (xmajor ? mn * s.w + mx : mx * s.w + mn);
    GrColor v = gfx_value(o.color);
    Gfx_dash dash = dash_at(o, i0);
    for (long long i = i0;; ++i) {
        if (dash_on(dash)) *p = v;
        if (i == i1) break;
        dash_step(dash);
        p += stride_maj;
        rem += 2 * m;
        if (rem >= two_n) {
            rem -= two_n;
            p += stride_min;
        }
    }
    long long ex = maj0 + smaj * i1;
    long long ef = (long long)((2 * __int128(i1) * m + n) / (two_n ? two_n : 1));
    long long en = min0 + smin * ef;
    if (xmajor) gfx_mark(std::min(mx, ex), std::min(mn, en), std::max(mx, ex), std::max(mn, en));
    else gfx_mark(std::min(mn, en), std::min(mx, ex), std::max(mn, en), std::max(mx, ex));
}

// Pixel columns [a, b] where lo <= k x + c <= hi holds (all of them when k is 0
// and c is in range). Returns false when there is none.
bool solve(long double k, long double c, long double lo, long double hi, long double& a,
           long double& b) {
    if (k == 0) {
        a = -INFINITY;
        b = INFINITY;
        return c >= lo && c <= hi;
    }
    a = (lo - c) / k;
    b = (hi - c) / k;
    if (a > b) std::swap(a, b);
    return true;
}

// Wide line: the pixels whose centres lie within w / 2 of the segment. For an
// even width the segment is moved by half a pixel right and down, so that a
// vertical line covers exactly w columns, x - (w - 1) / 2 .. x + w / 2.
void wide_line(GrContext& s, long long x1, long long y1, long long x2, long long y2,
               const GrLineOption& o) {
    long double sh = o.width % 2 == 0 ? 0.5L : 0.0L, R = o.width / 2.0L;
    long double ax = x1 + sh, ay = y1 + sh, dx = (long double)(x2 - x1),
                dy = (long double)(y2 - y1);
    long double L2 = dx * dx + dy * dy, L = std::sqrt(L2);
    long long first = std::max<long long>((long long)std::floor(std::min(ay, ay + dy) - R), s.cy1);
    long long last = std::min<long long>((long long)std::ceil(std::max(ay, ay + dy) + R), s.cy2);
    if (s.cx1 > s.cx2) return;
    GrColor v = gfx_value(o.color);
    bool dashed = dash_at(o, 0).period != 0;
    for (long long y = first; y <= last; ++y) {
        long double py = (long double)y, a = INFINITY, b = -INFINITY, lo, hi, lo2, hi2;
        // The two end discs.
        for (int e = 0; e < 2; ++e) {
            long double ey = ay + e * dy, ex = ax + e * dx, q = R * R - (py - ey) * (py - ey);
            if (q >= 0) {
                a = std::min(a, ex - std::sqrt(q));
                b = std::max(b, ex + std::sqrt(q));
            }
        }
        // The band along the segment: |cross| <= R L and 0 <= dot <= L^2.
        if (L2 > 0 && solve(dy, -(py - ay) * dx - ax * dy, -R * L, R * L, lo, hi) &&
            solve(dx, (py - ay) * dy - ax * dx, 0, L2, lo2, hi2)) {
            lo = std::max(lo, lo2);
            hi = std::min(hi, hi2);
            if (lo <= hi) {
                a = std::min(a, lo);
                b = std::max(b, hi);
            }
        }
        if (a > b) continue;
        long long xa = (long long)std::max(std::ceil(a), (long double)s.cx1);
        long long xb = (long long)std::min(std::floor(b), (long double)s.cx2);
        if (xa > xb) continue;
        if (!dashed) {
            span(s, xa, xb, y, v);
            continue;
        }
        // Dashes by the distance along the segment of each pixel's projection.
        GrColor* row = s.px.data() + y * s.w;
        for (long long x = xa; x <= xb; ++x) {
            long double t = L > 0 ? ((x - ax) * dx + (py - ay) * dy) / L : 0;
            t = std::clamp(t, 0.0L, L);
            if (dash_on(dash_at(o, (long long)t))) row[x] = v;
        }
        gfx_mark(xa, y, xb, y);
    }
}

}   // namespace

void GrCustomLine(int x1, int y1, int x2, int y2, const GrLineOption* o) {
    GrContext& s = screen();
    if (!o || s.w == 0) return;
    if (o->width <= 1) thin_line(s, x1, y1, x2, y2, *o);
    else wide_line(s, x1, y1, x2, y2, *o);
}
