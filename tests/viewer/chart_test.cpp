// The colour-code chart drawn into the memory driver's screen.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "viewer/chart.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/graphics_startup.hpp"

namespace {

GrColor Pixel(int x, int y) {
    const GrContext* c = GrScreenContext();
    return c->px[std::size_t(y) * c->w + x];
}

// Draws the chart at 640 x 480 and the given depth with the program's palette.
void Chart(int bits, int32_t (&col)[256]) {
    ASSERT_NE(GrSetDriver("memory"), 0);
    ASSERT_NE(GrSetMode(26, 640, 480, bits, 0, 0), 0);
    for (int32_t& c : col) c = 0;
    Set_palette(bits, col);
    Draw_colour_chart(col, bits, 640);
}

}   // namespace

// One table of both grids, from the boxes' centres and half sizes: inside
// each box its entry's colour up to the corners, its frame black, and white
// just beyond the frame.
TEST(Chart, Geometry) {
    struct Box {
        int i, x, y;
    };
    struct Case {
        int bits, half_w, half_h;
        std::vector<Box> boxes;
    };
    const int cx[4] = {80, 239, 399, 559}, cy[4] = {60, 179, 299, 419};
    std::vector<Box> four;   // all 16 boxes
    for (int i = 0; i < 16; ++i) four.push_back({i, cx[i % 4], cy[i / 4]});
    const Case cases[] = {
        {4, 70, 52, four},
        // 256 boxes, centres from (20, 15) to (619, 464).
        {8,
         16,
         12,
         {{0, 20, 15}, {1, 59, 15}, {16, 20, 44}, {17, 59, 44}, {100, 179, 194}, {255, 619, 464}}},
    };
    for (const Case& c : cases) {
        int32_t col[256];
        Chart(c.bits, col);
        for (const Box& b : c.boxes) {
            const int w = c.half_w, h = c.half_h;
            const std::string what = std::to_string(c.bits) + " bits, box " + std::to_string(b.i);
            EXPECT_EQ(Pixel(b.x - w, b.y - h), col[b.i]) << what;
            EXPECT_EQ(Pixel(b.x + w, b.y + h), col[b.i]) << what;
            EXPECT_EQ(Pixel(b.x - w - 1, b.y - h), GrBlack()) << what;
            EXPECT_EQ(Pixel(b.x + w + 1, b.y), GrBlack()) << what;
            EXPECT_EQ(Pixel(b.x, b.y - h - 1), GrBlack()) << what;
            EXPECT_EQ(Pixel(b.x + w, b.y + h + 1), GrBlack()) << what;
            EXPECT_EQ(Pixel(b.x - w - 2, b.y), GrWhite()) << what;
        }
        // The 16 lowest entries of 8 bits are the default palette's own numbers.
        if (c.bits == 8) {
            for (int i = 0; i < 16; ++i) EXPECT_EQ(col[i], i);
        }
    }
}

// The number is centred in black on white at the box centre (box 5, magenta).
TEST(Chart, NumbersCentred) {
    int32_t col[256];
    Chart(4, col);
    int black = 0, white = 0;
    for (int y = 179 - 8; y <= 179 + 8; ++y)
        for (int x = 239 - 6; x <= 239 + 6; ++x) {
            black += Pixel(x, y) == GrBlack();
            white += Pixel(x, y) == GrWhite();
        }
    EXPECT_GT(black, 5);
    EXPECT_GT(white, 20);
}
