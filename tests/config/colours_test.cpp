// The colour keys: defaults per depth, the largest colour of each depth and
// the order in which the seven keys fill their colours.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "cfgdir.hpp"
#include "config/colours.hpp"

namespace {

// These two values reach Read_colours as its white and black; DefaultsPerDepth finds them at
// depths 1 and 2.
constexpr int32_t White = 0x7777, Black = 0x1111;

// Entry i holds 1000 + i, so a colour taken from the palette names its index: 1015 is c[15].
struct Palette {
    int32_t c[256];
    Palette() {
        for (int i = 0; i < 256; ++i) c[i] = 1000 + i;
    }
};

// Only Ibit is set, and the seven colours come back in key order: background, text, symbol, line,
// calculus, xplace, keys.
std::array<int32_t, 7> Colours_at(int Ibit) {
    Settings s;
    s.Ibit = Ibit;
    Palette pal;
    Read_colours(s, pal.c, White, Black);
    return {s.Clrbg, s.Clrtxt, s.Clrsym, s.Clrlin, s.Clrcal, s.Clrxpl, s.Clrkey};
}

}   // namespace

using Colours = Cfgdir;

// Depths that share a row share their defaults: 1 and 2, 4 and 8, 24 and 32.
TEST_F(Colours, DefaultsPerDepth) {
    using A = std::array<int32_t, 7>;
    const A mono = {White, Black, Black, Black, Black, Black, Black};
    const A palette = {1015, 1000, 1004, 1001, 1008, 1005, 1012};
    const A bits15 = {0x7fff, 0x0, 0x5400, 0x15, 0x294a, 0x5415, 0x7d4a};
    const A bits16 = {0xffff, 0x0, 0xa800, 0x15, 0x528a, 0xa815, 0xfaaa};
    const A bits24 = {0xfcfcfc, 0x0, 0xa80000, 0xa8, 0x545454, 0xa800a8, 0xfc5450};
    EXPECT_EQ(Colours_at(1), mono);
    EXPECT_EQ(Colours_at(2), mono);
    EXPECT_EQ(Colours_at(4), palette);
    EXPECT_EQ(Colours_at(8), palette);
    EXPECT_EQ(Colours_at(15), bits15);
    EXPECT_EQ(Colours_at(16), bits16);
    EXPECT_EQ(Colours_at(24), bits24);
    EXPECT_EQ(Colours_at(32), bits24);
}

TEST_F(Colours, LargestColourOfTheDepth) {
    // When taken is false the key is refused, want goes unused, and the default must stay.
    struct Case {
        int Ibit;
        const char* value;
        bool taken;
        int32_t want;
    } cases[] = {
        {1, "1", true, 1},
        {1, "2", false, 0},
        {1, "4294967297", true, 1},   // the low 32 bits of the integer
        {2, "3", true, 3},
        {2, "4", false, 0},
        {4, "15", true, 15},
        {4, "16", false, 0},
        {8, "255", true, 255},
        {8, "256", false, 0},
        {8, "$ff", true, 255},
        {15, "32767", true, 32767},
        {15, "32768", false, 0},
        {16, "65535", true, 65535},
        {16, "65536", false, 0},
        {16, "-1", true, -1},
        {24, "16777215", true, 0xffffff},
        {24, "16777216", false, 0},
        {24, "$FFFFFF", true, 0xffffff},
        {24, "16#ff00", true, 16},   // the lookup cuts the value at "#"
        {32, "16777215", true, 0xffffff},
        {32, "16777216", false, 0},
        {32, "2147483648", true, INT32_MIN},
        {24, "12 red", false, 0},
        {24, "1.0", false, 0},
    };
    // Each case writes only ColorLine, which is index 3 (Clrlin), and compares it with the default
    // read from an empty file. A refused value therefore shows as that default.
    for (const Case& c : cases) {
        Cfg(std::string("[Tarvel]\nColorLine = ") + c.value + "\n");
        int32_t before = Colours_at(c.Ibit)[3];
        // The empty file gives the default for the same depth.
        Cfg("");
        int32_t dflt = Colours_at(c.Ibit)[3];
        EXPECT_EQ(before, c.taken ? c.want : dflt) << c.value << " at " << c.Ibit;
    }
}

// Each key gets a distinct value, so a key read into the wrong colour would show as a swapped
// pair. Depths 8 and 24 both allow values 1 to 7.
TEST_F(Colours, KeysInTheirOrder) {
    Cfg("[Tarvel]\nColorBackground = 1\nColorText = 2\nColorSymbol = 3\nColorLine = 4\n"
        "ColorCalculus = 5\nColorXplace = 6\nColorKeys = 7\n");
    std::array<int32_t, 7> want = {1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(Colours_at(8), want);
    EXPECT_EQ(Colours_at(24), want);
}

// At depth 8, 300 exceeds 255 and is refused with colour untouched. At 15 it fits. A missing key
// also leaves the colour as it was.
TEST_F(Colours, ColorcfgKeepsTheValueWhenRefused) {
    Cfg("[Tarvel]\nColorText = 300\n");
    int32_t colour = 42;
    Colorcfg("ColorText", colour, 8);
    EXPECT_EQ(colour, 42);
    Colorcfg("ColorText", colour, 15);
    EXPECT_EQ(colour, 300);
    Colorcfg("ColorMissing", colour, 15);
    EXPECT_EQ(colour, 300);
}
