// Bitmap text with a tiny font: measures, opaque cells, alignments, clipping.
#include "tests/graphics/memscreen.hpp"

namespace {

// 'A' 3 pixels wide, 'B' 9 (two bytes a row), 'C' 2; 5 rows, baseline 3.
const uint8_t widths[] = {3, 9, 2};
const uint32_t offsets[] = {0, 5, 15};
const uint8_t bits[] = {0x40, 0xa0, 0xe0, 0xa0, 0x00,                                 // A
                        0xff, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80,   // B
                        0xc0, 0x00, 0xc0, 0x00, 0xc0};                                // C
const GrFont tiny = {"tiny", 5, 3, 'A', 'C', widths, offsets, bits};

bool ink(int c, int col, int row) {
    int w = widths[c - 'A'];
    const uint8_t* g = bits + offsets[c - 'A'] + row * ((w + 7) / 8);
    return g[col / 8] >> (7 - col % 8) & 1;
}

GrTextOption option(int xalign, int yalign) {
    GrTextOption o;
    o.font = &tiny;
    o.fg = 7;
    o.bg = 3;
    o.xalign = xalign;
    o.yalign = yalign;
    return o;
}

// The text "ABC" with its cells' top left corner at (left, top).
GrColor abc(int left, int top, int x, int y) {
    if (y < top || y >= top + 5 || x < left || x >= left + 14) return 0;
    int col = x - left, c = col < 3 ? 'A' : col < 12 ? 'B' : 'C';
    col -= c == 'A' ? 0 : c == 'B' ? 3 : 12;
    return ink(c, col, y - top) ? 7 : 3;
}

TEST(Text, Measures) {
    GrTextOption o = option(Gr_align_left, Gr_align_baseline);
    EXPECT_EQ(GrStringWidth("ABC", 3, &o), 14);
    EXPECT_EQ(GrStringWidth("ABC", 2, &o), 12);
    EXPECT_EQ(GrStringWidth("AZ", 2, &o), 3);   // codes outside the font take no room
    EXPECT_EQ(GrCharWidth('B', &o), 9);
    EXPECT_EQ(GrCharWidth(0xe9, &o), 0);
    EXPECT_EQ(GrCharHeight('A', &o), 5);
    GrTextOption none;
    EXPECT_EQ(GrStringWidth("ABC", 3, &none), 0);
    EXPECT_EQ(GrCharHeight('A', &none), 0);
}

TEST(Text, OpaqueCellsAtEveryAlignment) {
    struct Case {
        int xa, ya, left, top;
    };
    // Drawn at (20, 10): the string is 14 wide and 5 high, baseline 3.
    const Case cases[] = {
        {Gr_align_left, Gr_align_top, 20, 10},     {Gr_align_left, Gr_align_baseline, 20, 7},
        {Gr_align_center, Gr_align_center, 14, 8}, {Gr_align_right, Gr_align_bottom, 7, 6},
        {Gr_align_right, Gr_align_baseline, 7, 7}, {Gr_align_center, Gr_align_top, 14, 10},
    };
    for (const Case& c : cases) {
        GrContext& s = memory_screen(40, 20);
        GrTextOption o = option(c.xa, c.ya);
        GrDrawString("ABC", 3, 20, 10, &o);
        SCOPED_TRACE(testing::Message() << "align " << c.xa << "," << c.ya);
        expect_pixels(s, [&](int x, int y) { return abc(c.left, c.top, x, y); });
    }
}

TEST(Text, ClippedAtTheClipBoxAndSingleCharacters) {
    GrContext& s = memory_screen(40, 20);
    GrTextOption o = option(Gr_align_left, Gr_align_top);
    GrSetClipBox(22, 9, 30, 12);
    GrDrawString("ABC", 3, 20, 8, &o);
    expect_pixels(s, [&](int x, int y) {
        return x >= 22 && x <= 30 && y >= 9 && y <= 12 ? abc(20, 8, x, y) : 0;
    });
    memory_screen(40, 20);
    GrDrawChar('C', -1, 18, &o);   // off the left and bottom edges
    GrDrawChar('Z', 5, 5, &o);     // no glyph: nothing drawn
    expect_pixels(
        s, [](int x, int y) { return x == 0 && y >= 18 ? (ink('C', 1, y - 18) ? 7 : 3) : 0; });
}

}   // namespace
