// Drivers, mode records, the default palette, palette allocation and the
// packed pixel formats.
#include <cstdlib>
#include <string>

#include "tests/graphics/memscreen.hpp"

namespace {

// Packs the components as 0xRRGGBB, so rgb(168, 84, 0) is 0xa85400, the form Gr_rgb returns and
// the tests compare against.
uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// The default palette's entry i in the same packed form.
uint32_t c256(int i) {
    return rgb(Gr_default_palette[i][0], Gr_default_palette[i][1], Gr_default_palette[i][2]);
}

// Samples entries around the table's stretches: 0, 15 and 16, 31 and 32, 247, and the black tail
// at 248 and 255.
TEST(Palette, DefaultPaletteTellingRows) {
    struct Row {
        int i;
        uint32_t rgb;
    };
    for (Row r : {Row{0, 0}, Row{6, rgb(168, 84, 0)}, Row{15, rgb(252, 252, 252)}, Row{16, 0},
                  Row{23, rgb(96, 96, 96)}, Row{31, rgb(252, 252, 252)}, Row{32, rgb(0, 0, 252)},
                  Row{33, rgb(64, 0, 252)}, Row{55, rgb(0, 64, 252)}, Row{56, rgb(124, 124, 252)},
                  Row{104, rgb(0, 0, 112)}, Row{116, rgb(112, 112, 0)}, Row{247, rgb(44, 48, 64)},
                  Row{248, 0}, Row{255, 0}})
        EXPECT_EQ(c256(r.i), r.rgb) << r.i;
}

// At 4 bits there are 16 cells, and allocation hands them out from cell 15 downwards.
TEST(Palette, AllocationFromTheTopSharingAndNearest) {
    memory_screen(8, 8, 4);
    // Unallocated cells show the default palette.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Gr_rgb(i), c256(i));
    EXPECT_EQ(GrAllocColor(10, 20, 30), 15);
    EXPECT_EQ(GrAllocColor(40, 50, 60), 14);
    EXPECT_EQ(GrAllocColor(10, 20, 30), 15);   // an allocated colour is shared
    EXPECT_EQ(Gr_rgb(14), rgb(40, 50, 60));
    // The default entry of cell 12 already shows this colour, so cell 12 is given instead of 13.
    EXPECT_EQ(GrAllocColor(252, 84, 84), 12);   // a free cell that shows it already
    // Cell 1 is still free and keeps its default colour, because allocation has not reached it
    // from the top.
    EXPECT_EQ(Gr_rgb(1), c256(1));
    GrColor near = -1;
    // Cells 15, 14 and 12 are taken, so 13 remain. These 13 colours take them all, and i == 11
    // records the cell of (11, 111, 200).
    for (int i = 0; i < 13; ++i) {
        GrColor c = GrAllocColor(i, 100 + i, 200);
        if (i == 11) near = c;
    }
    EXPECT_EQ(GrAllocColor(11, 111, 199), near);   // no cell left: the nearest
    EXPECT_EQ(Gr_rgb(near), rgb(11, 111, 200));
}

// Allocates each default entry in turn, as the program fills its palette. Each cell read back must
// show the default colour, and cells 0 to 15 must stay unchanged.
TEST(Palette, ProgramPaletteFillShowsTheDefaultColours) {
    struct Case {
        int bpp, cells;
    };
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{4, 16}, Case{8, 256}}) {
        memory_screen(8, 8, c.bpp);
        // At 8 bits the fill starts at 16, because values 0 to 15 are used without allocation.
        int first = c.bpp == 8 ? 16 : 0;
        for (int i = first; i < c.cells; ++i)
            EXPECT_EQ(Gr_rgb(GrAllocColor(Gr_default_palette[i][0], Gr_default_palette[i][1],
                                          Gr_default_palette[i][2])),
                      c256(i))
                << c.bpp << " bits, entry " << i;
        for (int i = 0; i < std::min(c.cells, 16); ++i)   // unchanged by the fill
            EXPECT_EQ(Gr_rgb(i), c256(i)) << c.bpp << " bits, cell " << i;
    }
}

TEST(Palette, WhiteAndBlack) {
    memory_screen(8, 8, 1);
    EXPECT_EQ(GrAllocColor(0, 0, 0), 0);
    EXPECT_EQ(GrAllocColor(0, 0, 168), 1);
    EXPECT_EQ(GrBlack(), 0);
    // Cells 0 and 1 are both allocated, so white overwrites cell 1. A second call finds white
    // there and returns 1 again.
    EXPECT_EQ(GrWhite(), 1);   // no free cell: the last one becomes white
    EXPECT_EQ(Gr_rgb(1), 0xffffffu);
    EXPECT_EQ(GrWhite(), 1);

    memory_screen(8, 8, 4);
    EXPECT_EQ(GrAllocColor(1, 2, 3), 15);
    EXPECT_EQ(GrWhite(), 14);   // the highest free cell
    // Default entry 0 is black, as the palette test shows, so black takes cell 0 without
    // allocating.
    EXPECT_EQ(GrBlack(), 0);    // a cell that shows black already
    EXPECT_EQ(Gr_rgb(0), 0u);
    EXPECT_EQ(GrWhite(), 14);

    // At 8 bits the program uses the values 0 to 15 without allocating them:
    // white and black after its palette fill leave them as they show.
    memory_screen(8, 8, 8);
    for (int i = 16; i < 256; ++i)
        GrAllocColor(Gr_default_palette[i][0], Gr_default_palette[i][1], Gr_default_palette[i][2]);
    EXPECT_EQ(Gr_rgb(GrWhite()), 0xffffffu);
    EXPECT_EQ(Gr_rgb(GrBlack()), 0u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(Gr_rgb(i), c256(i)) << i;

    // In the packed modes, white is every bit of the mode set and black is 0.
    struct Packed {
        int bpp;
        GrColor white;
    };
    for (Packed p :
         {Packed{15, 0x7fff}, Packed{16, 0xffff}, Packed{24, 0xffffff}, Packed{32, 0xffffff}}) {
        memory_screen(8, 8, p.bpp);
        EXPECT_EQ(GrWhite(), p.white);
        EXPECT_EQ(GrBlack(), 0);
    }
}

// 15 bits keep the top 5 bits of each component. Read-back repeats the high bits into the low
// ones: 168 >> 3 = 21 is stored as 21 << 10 = 0x5400 and shown as 21 << 3 | 21 >> 2 = 0xad. 16
// bits give green 6 bits, so 84 becomes 21 << 5 and is shown as 0x55.
TEST(Palette, PackedPixelFormats) {
    struct Case {
        int bpp, r, g, b;
        GrColor packed;
        uint32_t shown;
    };
    const Case cases[] = {
        {15, 252, 252, 252, 0x7fff, 0xffffff}, {15, 168, 0, 0, 0x5400, 0xad0000},
        {15, 84, 84, 84, 0x294a, 0x525252},    {16, 84, 84, 84, 0x52aa, 0x525552},
        {16, 168, 0, 168, 0xa815, 0xad00ad},   {16, 0, 255, 0, 0x07e0, 0x00ff00},
        {24, 252, 84, 80, 0xfc5450, 0xfc5450}, {32, 1, 2, 3, 0x010203, 0x010203},
    };
    for (const Case& c : cases) {
        memory_screen(8, 8, c.bpp);
        EXPECT_EQ(GrAllocColor(c.r, c.g, c.b), c.packed) << c.bpp;
        EXPECT_EQ(Gr_rgb(c.packed), c.shown) << c.bpp;
    }
    // The loop left a 32-bit mode, so 300 becomes 255, -5 becomes 0, and the value packs as
    // 0xff0028.
    EXPECT_EQ(GrAllocColor(300, -5, 40), 0xff0028);   // components limited to 0 .. 255
    memory_screen(8, 8, 16);
    // Green 20 = (0x528a >> 5) & 63 is shown as 20 << 2 | 20 >> 4 = 0x51.
    EXPECT_EQ(Gr_rgb(0x528a), 0x525152u);
    GrClearScreen(-1);   // values beyond the mode's bits are stored masked
    EXPECT_EQ(at(*GrScreenContext(), 3, 3), 0xffff);
}

TEST(Modes, DriversAndModeCodes) {
    EXPECT_EQ(GrSetDriver("memory"), 1);
    ASSERT_NE(GrCurrentVideoDriver(), nullptr);
    EXPECT_STREQ(GrCurrentVideoDriver()->name, "memory");
    EXPECT_NE(GrCurrentVideoDriver()->flags, 0);
    struct Case {
        int mode, w, h, bpp, ok;
    };
    // Only mode 26 with positive sizes and a depth from the supported list succeeds. Both very
    // large squares are refused.
    for (Case c : {Case{26, 640, 480, 8, 1}, Case{26, 1, 1, 32, 1}, Case{26, 64, 48, 3, 0},
                   Case{25, 640, 480, 8, 0}, Case{26, 0, 480, 8, 0}, Case{26, 640, -1, 8, 0},
                   Case{26, 2000000000, 2000000000, 32, 0}, Case{26, 32767, 32767, 32, 0}}) {
        EXPECT_EQ(GrSetMode(c.mode, c.w, c.h, c.bpp, 0, 0), c.ok)
            << c.mode << " " << c.w << "x" << c.h << "x" << c.bpp;
        if (c.ok) {
            EXPECT_EQ(GrMaxX(), c.w - 1);
            EXPECT_EQ(GrMaxY(), c.h - 1);
            EXPECT_EQ(gr_bpp(), c.bpp);
        }
    }
    // Driver names are case-sensitive. A failed selection leaves no driver and no screen, so a
    // later GrSetMode fails.
    EXPECT_EQ(GrSetDriver("Memory"), 0);
    EXPECT_EQ(GrCurrentVideoDriver(), nullptr);
    EXPECT_EQ(GrScreenContext(), nullptr);
    EXPECT_EQ(GrSetMode(26, 640, 480, 8, 0, 0), 0);

    // Without a display the window driver cannot be selected.
    const char* display = std::getenv("DISPLAY");
    // The value is copied before unsetenv so the variable can be put back for later tests. It is
    // restored only if it was set.
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    EXPECT_EQ(GrSetDriver("xwin"), 0);
    EXPECT_EQ(GrCurrentVideoDriver(), nullptr);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
}

// The records of the frame modes fmin .. fmax: "bpp wxh" each.
std::vector<std::string> records(int fmin, int fmax) {
    std::vector<std::string> out;
    // Walks each frame mode's chain of records, keeping only the ones marked present.
    for (int f = fmin; f <= fmax; ++f)
        for (const GrVideoMode* m = GrFirstVideoMode(f); m; m = GrNextVideoMode(m))
            if (m->present)
                out.push_back(std::to_string(m->bpp) + " " + std::to_string(m->width) + "x" +
                              std::to_string(m->height));
    return out;
}

TEST(Modes, MemoryDriverListsEveryDepthAtTheUsualSizes) {
    GrSetDriver("memory");
    EXPECT_TRUE(records(2, 16).empty());   // the window driver's range
    // Expects 8 depths times 4 sizes, listed depth by depth in ascending order.
    std::vector<std::string> got = records(17, 24), want;
    for (int bpp : {1, 2, 4, 8, 15, 16, 24, 32})
        for (const char* size : {"640x480", "800x600", "1024x768", "1280x1024"})
            want.push_back(std::to_string(bpp) + " " + size);
    EXPECT_EQ(got, want);
    EXPECT_EQ(GrFirstVideoMode(25), nullptr);
    EXPECT_EQ(GrFirstVideoMode(1), nullptr);
}

}   // namespace
