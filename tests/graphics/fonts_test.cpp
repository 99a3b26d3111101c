// The built-in bitmap fonts: cell geometry, code range, glyph layout in the
// data arrays, and a few shapes that show the glyphs sit on the baseline.
#include <gtest/gtest.h>

#include "viewer/fonts/fonts.hpp"

namespace {

struct FontCase {
    const GrFont* font;
    const char* name;
    int height, baseline;
};

const FontCase cases[] = {
    {&lucs11, "lucs11", 11, 8},
    {&lucs15, "lucs15", 15, 12},
    {&lucs21, "lucs21", 21, 17},
};

int width(const GrFont& f, int c) { return f.widths[c - f.first]; }

bool pixel(const GrFont& f, int c, int x, int y) {
    const uint8_t* g = f.bits + f.offsets[c - f.first];
    int pitch = (width(f, c) + 7) / 8;
    return (g[y * pitch + x / 8] >> (7 - x % 8)) & 1;
}

// Ink in rows [y1, y2) of the glyph.
int ink(const GrFont& f, int c, int y1, int y2) {
    int n = 0;
    for (int y = y1; y < y2; ++y)
        for (int x = 0; x < width(f, c); ++x) n += pixel(f, c, x, y);
    return n;
}

TEST(Fonts, CellAndCodeRange) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_STREQ(t.font->name, t.name);
        EXPECT_EQ(t.font->height, t.height);
        EXPECT_EQ(t.font->baseline, t.baseline);
        EXPECT_EQ(t.font->first, 32);
        EXPECT_EQ(t.font->last, 255);
    }
}

// Glyphs follow one another in the bit array without gaps or overlaps.
TEST(Fonts, GlyphsAreContiguousCells) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        const GrFont& f = *t.font;
        EXPECT_EQ(f.offsets[0], 0u);
        for (int c = f.first; c < f.last; ++c) {
            uint32_t size = uint32_t(f.height * ((width(f, c) + 7) / 8));
            ASSERT_EQ(f.offsets[c + 1 - f.first], f.offsets[c - f.first] + size) << c;
        }
    }
}

TEST(Fonts, EveryCodeHasAWidthAndPrintableAsciiHasInk) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        const GrFont& f = *t.font;
        for (int c = f.first; c <= f.last; ++c) EXPECT_GT(width(f, c), 0) << c;
        EXPECT_EQ(ink(f, ' ', 0, f.height), 0);
        for (int c = 33; c <= 126; ++c) EXPECT_GT(ink(f, c, 0, f.height), 0) << char(c);
        // Codes without a glyph in Latin-1 are blanks as wide as the space.
        for (int c = 127; c <= 159; ++c) {
            EXPECT_EQ(ink(f, c, 0, f.height), 0) << c;
            EXPECT_EQ(width(f, c), width(f, ' ')) << c;
        }
        EXPECT_GT(ink(f, 0xE9, 0, f.height), 0);   // e acute
    }
}

TEST(Fonts, GlyphsSitOnTheBaseline) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        const GrFont& f = *t.font;
        EXPECT_GT(ink(f, 'A', 0, f.baseline), 0);
        EXPECT_EQ(ink(f, 'A', f.baseline, f.height), 0);
        EXPECT_GT(ink(f, 'A', f.baseline - 1, f.baseline), 0);   // its feet touch the baseline
        EXPECT_GT(ink(f, 'g', f.baseline, f.height), 0);         // descender below it
        EXPECT_GT(ink(f, 'A', 0, f.baseline / 2), 0);            // a capital, not a dot
    }
}

// The status line above the key line, its clears and the pointer read-out's
// clear reach the top rows of the key line's cells; a glyph with ink there
// would lose it after the first pass or the first pointer move.
TEST(Fonts, NoInkInTheTopThreeRowsOfAnyGlyph) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        const GrFont& f = *t.font;
        for (int c = f.first; c <= f.last; ++c) EXPECT_EQ(ink(f, c, 0, 3), 0) << c;
    }
}

// Leftmost ink column of row y of a glyph; -1 for a blank row.
int Left_ink(const GrFont& f, int c, int y) {
    for (int x = 0; x < width(f, c); ++x)
        if (pixel(f, c, x, y)) return x;
    return -1;
}

// The backquote is a key label of its own: a slanted stroke, high in the cell,
// not a dot or a flat bar.
TEST(Fonts, BackquoteIsASlantedStroke) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        const GrFont& f = *t.font;
        int top = -1, bottom = -1;
        for (int y = 0; y < f.height; ++y)
            if (Left_ink(f, '`', y) >= 0) {
                if (top < 0) top = y;
                bottom = y;
            }
        ASSERT_GE(top, 0);
        EXPECT_GT(bottom, top);
        EXPECT_GT(Left_ink(f, '`', bottom), Left_ink(f, '`', top));   // leans like a grave
        EXPECT_LT(bottom, f.baseline - 2);
    }
}

TEST(Fonts, WidthsAreProportionalAndGrowWithTheFont) {
    for (const FontCase& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_LT(width(*t.font, 'i'), width(*t.font, 'W'));
        EXPECT_LT(width(*t.font, '.'), width(*t.font, 'M'));
    }
    EXPECT_LT(width(lucs11, 'W'), width(lucs15, 'W'));
    EXPECT_LT(width(lucs15, 'W'), width(lucs21, 'W'));
}

}   // namespace
