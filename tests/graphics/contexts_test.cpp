// Off-screen contexts and block copies: limits of the source, the clip box of
// the screen, overlapping copies; the mouse cursor record.
#include "tests/graphics/memscreen.hpp"
#include "tests/support/same.hpp"

namespace {

GrContext* pattern_context(int w, int h) {
    GrContext* c = GrCreateContext(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c->px[size_t(y) * w + x] = 100 + 10 * y + x;
    return c;
}

TEST(Contexts, CreateLimits) {
    memory_screen(8, 8);
    for (auto [w, h] : {std::pair{0, 5}, {5, 0}, {-1, 5}, {1 << 20, 1 << 20}})
        EXPECT_EQ(GrCreateContext(w, h), nullptr) << w << "x" << h;
    GrContext* c = GrCreateContext(3, 2);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(Same_pixels(c->px, std::vector<GrColor>(6, 0)));
    GrDestroyContext(c);
    GrDestroyContext(nullptr);
}

TEST(Contexts, BitBltToTheScreenKeepsToSourceAndClipBox) {
    struct Case {
        int x, y, x1, y1, x2, y2;
    };
    const Case cases[] = {
        {2, 3, 0, 0, 5, 3},     // the whole source
        {2, 3, 5, 3, 0, 0},     // corners reversed
        {2, 3, -2, -1, 9, 9},   // beyond the source on every side
        {10, 8, 1, 1, 4, 2},    // partly outside the clip box
        {-3, -2, 0, 0, 5, 3},   // off the screen's top left
    };
    for (const Case& c : cases) {
        GrContext& s = memory_screen(16, 12);
        GrContext* src = pattern_context(6, 4);
        GrSetClipBox(1, 1, 12, 9);
        GrBitBlt(nullptr, c.x, c.y, src, c.x1, c.y1, c.x2, c.y2, GrWRITE);
        int sx1 = std::max(std::min(c.x1, c.x2), 0), sy1 = std::max(std::min(c.y1, c.y2), 0);
        int sx2 = std::min(std::max(c.x1, c.x2), 5), sy2 = std::min(std::max(c.y1, c.y2), 3);
        int ox = c.x - std::min(c.x1, c.x2), oy = c.y - std::min(c.y1, c.y2);
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        expect_pixels(s, [&](int x, int y) -> GrColor {
            int u = x - ox, v = y - oy;
            bool in = x >= 1 && x <= 12 && y >= 1 && y <= 9 && u >= sx1 && u <= sx2 && v >= sy1 &&
                      v <= sy2;
            return in ? 100 + 10 * v + u : 0;
        });
        GrDestroyContext(src);
    }
}

TEST(Contexts, CursorStripIsSavedAndRestored) {
    // A strip of w columns under a line at x: the block named is one column
    // wider than the context and is limited to it.
    const int w = 4, h = (w - 1) / 2, x = 9, ymin = 2, ymax = 8;
    GrContext& s = memory_screen(20, 12);
    for (int y = 0; y < 12; ++y)
        for (int i = 0; i < 20; ++i) s.px[size_t(y) * 20 + i] = 1000 + 20 * y + i;
    std::vector<GrColor> before = s.px;
    GrContext* strip = GrCreateContext(w, ymax - ymin + 1);
    GrSetClipBox(2, ymin, 17, ymax);
    GrBitBlt(strip, 0, 0, nullptr, x - h, ymin, x - h + w, ymax, GrWRITE);
    for (int y = 0; y < strip->h; ++y)
        for (int i = 0; i < w; ++i) EXPECT_EQ(at(*strip, i, y), 1000 + 20 * (ymin + y) + x - h + i);
    GrLineOption o;
    o.color = 5;
    o.width = w;
    GrCustomLine(x, ymin, x, ymax, &o);
    GrBitBlt(nullptr, x - h, ymin, strip, 0, 0, w, ymax - ymin, GrWRITE);
    EXPECT_TRUE(Same_pixels(s.px, before));
    GrDestroyContext(strip);
}

TEST(Contexts, BitBltFromTheScreenIgnoresItsClipBoxAndOverlaps) {
    GrContext& s = memory_screen(10, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) s.px[size_t(y) * 10 + x] = 10 * y + x;
    GrSetClipBox(4, 4, 5, 5);
    GrContext* c = GrCreateContext(12, 3);
    GrBitBlt(c, 1, 0, nullptr, 0, 6, 20, 9, GrWRITE);   // bottom rows, limited to the screen
    expect_pixels(*c, [](int x, int y) -> GrColor {
        return x >= 1 && x <= 10 && y <= 1 ? 10 * (6 + y) + x - 1 : 0;
    });
    GrDestroyContext(c);
    // Within the screen, shifted down and right over itself.
    GrSetClipBox(0, 0, 9, 7);
    std::vector<GrColor> old = s.px;
    GrBitBlt(nullptr, 1, 1, nullptr, 0, 0, 8, 6, GrWRITE);
    expect_pixels(s, [&](int x, int y) {
        return x >= 1 && x <= 9 && y >= 1 && y <= 7 ? old[size_t(y - 1) * 10 + x - 1]
                                                    : old[size_t(y) * 10 + x];
    });
}

TEST(Contexts, BuildCursor) {
    memory_screen(8, 8, 32);
    char data[3 * 5] = {0, 1, 2, 9, 9,   // pitch 5, width 3
                        2, 7, 0, 9, 9, 1, 1, 1, 9, 9};
    GrColorTable t = {2, {0x123456, 0xabcdef}};
    GrCursor* c = GrBuildCursor(data, 5, 3, 3, 1, 2, &t);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->w, 3);
    EXPECT_EQ(c->h, 3);
    EXPECT_EQ(c->xo, 1);
    EXPECT_EQ(c->yo, 2);
    EXPECT_EQ(c->data, (std::vector<uint8_t>{0, 1, 2, 2, 0, 0, 1, 1, 1}));
    EXPECT_EQ(c->rgb[1], 0x123456u);
    EXPECT_EQ(c->rgb[2], 0xabcdefu);
    EXPECT_EQ(GrBuildCursor(data, 2, 3, 3, 0, 0, &t), nullptr);   // pitch below the width
    EXPECT_EQ(GrMouseDetect(), 0);                                // no pointer without a window
}

}   // namespace
