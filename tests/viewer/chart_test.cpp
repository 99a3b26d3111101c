// The colour-code chart drawn into the memory driver's screen.
#include <gtest/gtest.h>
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

}  // namespace

// 16 boxes: half sizes 70 x 52, centres x 80 239 399 559, y 60 179 299 419.
TEST(Chart, FourBitGeometry) {
    int32_t col[256];
    Chart(4, col);
    const int cx[4] = {80, 239, 399, 559}, cy[4] = {60, 179, 299, 419};
    for (int i = 0; i < 16; ++i) {
        const int x = cx[i % 4], y = cy[i / 4];
        // Interior corners in the entry's colour, the frame just outside in black.
        EXPECT_EQ(Pixel(x - 70, y - 52), col[i]) << i;
        EXPECT_EQ(Pixel(x + 70, y + 52), col[i]) << i;
        EXPECT_EQ(Pixel(x - 71, y), GrBlack()) << i;
        EXPECT_EQ(Pixel(x + 71, y), GrBlack()) << i;
        EXPECT_EQ(Pixel(x, y - 53), GrBlack()) << i;
        EXPECT_EQ(Pixel(x, y + 53), GrBlack()) << i;
        EXPECT_EQ(Pixel(x - 72, y), GrWhite()) << i;
    }
    EXPECT_EQ(Pixel(10, 8), col[0]);
    EXPECT_EQ(Pixel(150, 112), col[0]);
    EXPECT_EQ(Pixel(9, 8), GrBlack());
}

// 256 boxes: half sizes 16 x 12; centres from (20, 15) to (619, 464).
TEST(Chart, EightBitGeometry) {
    int32_t col[256];
    Chart(8, col);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(col[i], i);
    struct Box { int i, x, y; };
    for (Box b : {Box{0, 20, 15}, Box{1, 59, 15}, Box{16, 20, 44}, Box{17, 59, 44},
                  Box{100, 179, 194}, Box{255, 619, 464}}) {
        EXPECT_EQ(Pixel(b.x - 16, b.y - 12), col[b.i]) << b.i;
        EXPECT_EQ(Pixel(b.x + 16, b.y + 12), col[b.i]) << b.i;
        EXPECT_EQ(Pixel(b.x - 17, b.y - 12), GrBlack()) << b.i;
        EXPECT_EQ(Pixel(b.x + 16, b.y + 13), GrBlack()) << b.i;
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
