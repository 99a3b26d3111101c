// The rasteriser against per-pixel references: boxes, framed boxes, discs and
// lines, each under clip boxes that cut it at every edge.
#include <cmath>

#include "tests/graphics/memscreen.hpp"
#include "tests/support/same.hpp"

namespace {

constexpr int W = 40, H = 30;

struct Clip {
    int x1, y1, x2, y2;
};
// The whole screen, then boxes that cut each edge, one box inside, and one
// that lies outside the screen on every side.
const Clip clips[] = {{0, 0, W - 1, H - 1}, {7, 0, W - 1, H - 1},    {0, 6, W - 1, H - 1},
                      {0, 0, 25, H - 1},    {0, 0, W - 1, 17},       {9, 8, 21, 19},
                      {-50, -50, 100, 100}, {W + 5, 0, W + 9, H - 1}};

bool in_clip(const Clip& c, int x, int y) {
    int x1 = std::max(c.x1, 0), y1 = std::max(c.y1, 0);
    int x2 = std::min(c.x2, W - 1), y2 = std::min(c.y2, H - 1);
    return x1 <= x2 && y1 <= y2 && x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

// Draws with every clip box and compares with inside(x, y) within the clip.
template <class Draw, class Inside>
void check_clipped(Draw draw, Inside inside, const char* what) {
    for (const Clip& c : clips) {
        GrContext& s = memory_screen(W, H);
        GrSetClipBox(c.x1, c.y1, c.x2, c.y2);
        draw();
        SCOPED_TRACE(testing::Message()
                     << what << " clip " << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2);
        expect_pixels(s, [&](int x, int y) { return in_clip(c, x, y) && inside(x, y) ? 7 : 0; });
    }
}

TEST(Raster, ClearScreenIgnoresClipBoxClearClipBoxKeepsToIt) {
    GrContext& s = memory_screen(W, H);
    GrSetClipBox(5, 6, 10, 12);
    GrClearScreen(3);
    expect_pixels(s, [](int, int) { return 3; });
    GrClearClipBox(9);
    expect_pixels(s, [](int x, int y) { return x >= 5 && x <= 10 && y >= 6 && y <= 12 ? 9 : 3; });
    GrSetClipBox(12, 20, -4, 2);   // corners in any order, limited to the screen
    EXPECT_EQ(s.cx1, 0);
    EXPECT_EQ(s.cy1, 2);
    EXPECT_EQ(s.cx2, 12);
    EXPECT_EQ(s.cy2, 20);
    GrSetClipBox(W, 0, W + 10, 5);   // wholly outside: nothing is drawn
    GrClearClipBox(1);
    GrHLine(-100, 100, 3, 1);
    expect_pixels(s, [](int x, int y) { return x >= 5 && x <= 10 && y >= 6 && y <= 12 ? 9 : 3; });
}

TEST(Raster, BoxAndHLine) {
    check_clipped([] { GrBox(30, 25, 3, 4, 7); },   // corners reversed
                  [](int x, int y) {
                      return (x >= 3 && x <= 30 && (y == 4 || y == 25)) ||
                             (y >= 4 && y <= 25 && (x == 3 || x == 30));
                  },
                  "box");
    check_clipped([] { GrHLine(35, -1000000000, 9, 7); },
                  [](int x, int y) { return y == 9 && x <= 35; }, "hline");
}

TEST(Raster, FramedBoxBevelledSides) {
    GrFBoxColors c = {1, 2, 3, 4, 5};
    struct Case {
        int x1, y1, x2, y2, w;
    };
    for (Case k : {Case{10, 8, 20, 15, 3}, Case{5, 5, 5, 5, 1}, Case{-5, -4, 38, 33, 4},
                   Case{12, 10, 14, 11, 0}}) {
        GrContext& s = memory_screen(W, H);
        GrSetClipBox(2, 3, 36, 27);
        GrFramedBox(k.x2, k.y1, k.x1, k.y2, k.w, &c);
        expect_pixels(s, [&](int x, int y) -> GrColor {
            if (x < 2 || x > 36 || y < 3 || y > 27) return 0;
            int dl = k.x1 - x, dr = x - k.x2, dt = k.y1 - y, db = y - k.y2;
            int ring = std::max({dl, dr, dt, db, 0});
            if (ring > k.w) return 0;
            if (ring == 0) return c.intcolor;
            if (dt == ring)   // corner diagonals go to the top and bottom sides
                return c.topcolor;
            if (db == ring) return c.bottomcolor;
            return dl == ring ? c.leftcolor : c.rightcolor;
        });
    }
}

TEST(Raster, FilledCircleRadiusAndSymmetry) {
    for (int r : {0, 1, 2, 5, 9}) {
        GrContext& s = memory_screen(W, H);
        GrFilledCircle(20, 15, r, 6);
        int left = W, right = -1, top = H, bottom = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                if (!at(s, x, y)) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                // Eightfold symmetry about the centre.
                int dx = x - 20, dy = y - 15;
                EXPECT_EQ(at(s, 20 - dx, 15 + dy), 6);
                EXPECT_EQ(at(s, 20 + dx, 15 - dy), 6);
                EXPECT_EQ(at(s, 20 + dy, 15 + dx), 6);
            }
        EXPECT_EQ(left, 20 - r) << r;
        EXPECT_EQ(right, 20 + r) << r;
        EXPECT_EQ(top, 15 - r) << r;
        EXPECT_EQ(bottom, 15 + r) << r;
    }
    check_clipped([] { GrFilledCircle(18, 14, 11, 7); },
                  [](int x, int y) { return (x - 18) * (x - 18) + (y - 14) * (y - 14) <= 132; },
                  "disc");
    check_clipped([] { GrFilledCircle(18, 14, -1, 7); }, [](int, int) { return false; },
                  "negative radius");
}

// Many discs at once draw exactly what one call per disc draws: centres that
// overlap, repeat, touch the edges and lie outside the screen, under every
// clip box and with several radii.
TEST(Raster, FilledCirclesDrawWhatEachDiscDraws) {
    std::vector<int> xs, ys;
    unsigned seed = 7;
    for (int k = 0; k < 60; ++k) {
        seed = seed * 1103515245u + 12345u;
        xs.push_back(int((seed >> 8) % (W + 30)) - 15);
        ys.push_back(int((seed >> 20) % (H + 30)) - 15);
    }
    xs.insert(xs.end(), {3, 3, 0, W - 1, -1000000, 2000000000, 20});
    ys.insert(ys.end(), {4, 4, H - 1, 0, 5, -2000000000, -1200});
    for (int r : {-1, 0, 1, 2, 3, 6, 40, 1500})
        for (const Clip& c : clips) {
            GrContext& s = memory_screen(W, H);
            GrSetClipBox(c.x1, c.y1, c.x2, c.y2);
            for (std::size_t k = 0; k < xs.size(); ++k) GrFilledCircle(xs[k], ys[k], r, 5);
            const std::vector<GrColor> each = s.px;
            memory_screen(W, H);
            GrSetClipBox(c.x1, c.y1, c.x2, c.y2);
            GrFilledCircles(xs.data(), ys.data(), int(xs.size()), r, 5);
            EXPECT_TRUE(Same_pixels(s.px, each))
                << "radius " << r << " clip " << c.x1 << "," << c.y1;
        }
}

// The one-pixel line by its definition: pixel i along the major axis sits at
// the minor offset i * minor / major rounded half up, on when the dash
// pattern at i is on.
bool thin_ref(long long x1, long long y1, long long x2, long long y2, std::vector<int> dashes,
              long long x, long long y) {
    long long dx = x2 - x1, dy = y2 - y1;
    bool xmaj = std::llabs(dx) >= std::llabs(dy);
    long long n = xmaj ? std::llabs(dx) : std::llabs(dy),
              m = xmaj ? std::llabs(dy) : std::llabs(dx);
    long long maj = xmaj ? x - x1 : y - y1, mnr = xmaj ? y - y1 : x - x1;
    long long smaj = (xmaj ? dx : dy) < 0 ? -1 : 1, smin = (xmaj ? dy : dx) < 0 ? -1 : 1;
    long long i = maj * smaj;
    if (i < 0 || i > n) return false;
    __int128 f = n ? (2 * __int128(i) * m + n) / (2 * __int128(n)) : 0;
    if (f * smin != mnr) return false;
    long long period = 0;
    for (int d : dashes) period += d;
    if (period == 0) return true;
    long long pos = i % period;
    for (size_t k = 0;; k = (k + 1) % dashes.size()) {
        if (pos < dashes[k]) return k % 2 == 0;
        pos -= dashes[k];
    }
}

struct LineCase {
    long long x1, y1, x2, y2;
    std::vector<int> dashes;
};

const LineCase thin_cases[] = {
    {3, 4, 35, 9, {}},
    {35, 9, 3, 4, {}},
    {5, 2, 11, 27, {}},
    {30, 28, 2, 1, {}},
    {20, 10, 20, 10, {}},
    {-20, 15, 60, 15, {}},
    {0, 0, 39, 29, {6, 6}},
    {38, 3, 1, 3, {1, 5}},
    {4, 29, 4, 0, {3, 2, 1, 2}},
    {-7, -3, 50, 40, {6, 6}},
    {2, 2, 30, 20, {0, 4}},
    {2, 2, 30, 20, {0, 0}},
    // End points far outside: only the visible pixels are visited.
    {-1073741824, -1000000000, 1073741824, 1000000001, {}},
    {1073741823, 14, -1073741823, 17, {5, 3}},
    {-2147483647, 2147483647, 2147483647, -2147483647, {}},
};

TEST(Raster, ThinLinesEndPointsDashesAndClipping) {
    for (const LineCase& c : thin_cases) {
        std::vector<unsigned char> d(c.dashes.begin(), c.dashes.end());
        GrLineOption o;
        o.color = 7;
        o.width = 1;
        o.npatterns = int(d.size());
        o.dashes = d.empty() ? nullptr : d.data();
        check_clipped(
            [&] { GrCustomLine(int(c.x1), int(c.y1), int(c.x2), int(c.y2), &o); },
            [&](int x, int y) { return thin_ref(c.x1, c.y1, c.x2, c.y2, c.dashes, x, y); },
            "thin line");
    }
}

// Within w / 2 of the segment, moved half a pixel right and down for even w.
bool wide_ref(long double x1, long double y1, long double x2, long double y2, int w, long double x,
              long double y) {
    long double sh = w % 2 ? 0 : 0.5L;
    x1 += sh, y1 += sh, x2 += sh, y2 += sh;
    long double dx = x2 - x1, dy = y2 - y1, l2 = dx * dx + dy * dy;
    long double t = l2 > 0 ? std::clamp(((x - x1) * dx + (y - y1) * dy) / l2, 0.0L, 1.0L) : 0;
    long double ex = x - (x1 + t * dx), ey = y - (y1 + t * dy);
    return ex * ex + ey * ey <= w * w / 4.0L;
}

TEST(Raster, WideLinesCoverHalfTheirWidth) {
    struct Case {
        int x1, y1, x2, y2, w;
    };
    for (Case c : {Case{4, 5, 33, 22, 3}, Case{33, 22, 4, 5, 4}, Case{10, 2, 12, 27, 6},
                   Case{20, 15, 20, 15, 5}, Case{-30, 40, 70, -10, 7}, Case{3, 12, 36, 12, 2}}) {
        GrLineOption o;
        o.color = 7;
        o.width = c.w;
        check_clipped([&] { GrCustomLine(c.x1, c.y1, c.x2, c.y2, &o); },
                      [&](int x, int y) { return wide_ref(c.x1, c.y1, c.x2, c.y2, c.w, x, y); },
                      "wide line");
    }
}

TEST(Raster, WideVerticalLineIsExactlyItsWidth) {
    // The cursor strip saved under a line of width w is the columns x - (w - 1) / 2 onwards.
    for (int w = 1; w <= 6; ++w) {
        GrContext& s = memory_screen(W, H);
        GrSetClipBox(0, 5, W - 1, 24);
        GrLineOption o;
        o.color = 7;
        o.width = w;
        GrCustomLine(20, 5, 20, 24, &o);
        int first = 20 - (w - 1) / 2;
        expect_pixels(
            s,
            [&](int x, int y) { return x >= first && x < first + w && y >= 5 && y <= 24 ? 7 : 0; },
            "vertical");
    }
}

TEST(Raster, WideDashedLineRunsAlongTheSegment) {
    GrContext& s = memory_screen(W, H);
    const unsigned char dashed[] = {6, 6};
    GrLineOption o;
    o.color = 7;
    o.width = 3;
    o.npatterns = 2;
    o.dashes = dashed;
    GrSetClipBox(0, 2, W - 1, 27);
    GrCustomLine(10, 27, 10, 2, &o);   // from the bottom up: the pattern starts at row 27
    expect_pixels(
        s,
        [](int x, int y) {
            return x >= 9 && x <= 11 && y >= 2 && y <= 27 && (27 - y) % 12 < 6 ? 7 : 0;
        },
        "dashed");
}

TEST(Raster, PrimitivesWidenTheDirtyBox) {
    GrContext& s = memory_screen(W, H);
    (void)s;
    gr_dirty() = Gr_dirty{};
    GrFilledCircle(10, 12, 2, 1);
    GrHLine(30, 33, 4, 1);
    EXPECT_EQ(gr_dirty().x1, 8);
    EXPECT_EQ(gr_dirty().y1, 4);
    EXPECT_EQ(gr_dirty().x2, 33);
    EXPECT_EQ(gr_dirty().y2, 14);
    gr_dirty() = Gr_dirty{};
    GrSetClipBox(0, 0, 5, 5);
    GrFilledCircle(30, 20, 3, 1);   // clipped away: nothing changed
    EXPECT_GT(gr_dirty().x1, gr_dirty().x2);
}

}   // namespace
