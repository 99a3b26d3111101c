// The colour depths taken, the palette fill and the mode listing written to the log.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include "config/settings.hpp"
#include "datafiles/logfile.hpp"
#include "tests/config/cfgdir.hpp"
#include "tests/support/tempdir.hpp"
#include "viewer/graphics_startup.hpp"

namespace {

// An independent cell: "%3d %5dx%d" and eight blanks, cut to 19.
std::string Cell(const GrVideoMode& m) {
    // The cell is formatted with eight trailing blanks and cut to 19 characters. For 8 bpp at
    // 640x480 that gives 13 characters of numbers plus eight blanks, 21 in all, cut to 19 with six
    // blanks left, which matches the first expectation below.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%3d %5dx%d        ", m.bpp, m.width, m.height);
    return std::string(buf).substr(0, 19);
}

}   // namespace

// A width of -1 stays in its five-column field, and the cell is still 19 characters long. In
// Driver_line the leading blanks shrink as the text grows: "memory" with "(!)" gets 24 blanks
// where "xwin" with "(!)" gets 25.
TEST(ModeListing, CellAndDriverLine) {
    EXPECT_EQ(Mode_cell(GrVideoMode{1, 8, 640, 480}), "  8   640x480      ");
    EXPECT_EQ(Mode_cell(GrVideoMode{1, 32, 1600, 1200}), " 32  1600x1200     ");
    EXPECT_EQ(Mode_cell(GrVideoMode{1, 24, -1, 32767}), " 24    -1x32767    ");
    EXPECT_EQ(Driver_line("xwin", 1), std::string(25, ' ') + "*** Driver: xwin (!) ***");
    EXPECT_EQ(Driver_line("xwin", 0), std::string(27, ' ') + "*** Driver: xwin ***");
    EXPECT_EQ(Driver_line("memory", 1), std::string(24, ' ') + "*** Driver: memory (!) ***");
}

// Without a display only the memory driver has a section; its cells are the
// present modes of frame modes 17 to 24, four a line.
TEST(ModeListing, ExactTextWithoutDisplay) {
    const Temp_dir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string log = dir.file("tarvel.log");
    // DISPLAY is unset before EXPECT_EXIT, so the death-test child starts without it too.
    unsetenv("DISPLAY");
    // Graphicmodes ends the child with exit code 0. The log file it wrote is read back afterwards
    // in the parent.
    EXPECT_EXIT(
        {
            ::Run r;
            Log_create(r.log, log);
            Graphicmodes(r);
        },
        testing::ExitedWithCode(0), "");

    std::vector<std::string> want = {
        std::string(Version_text) + " has started ...",
        "",
        "The required graphic mode cannot be initialized. Supported graphic modes for",
        "the available drivers are (BPP: color depth in bits, Width and Height:",
        "horizontal and vertical sizes of the graph given in pixels):",
        "",
        "BPP Width Height   BPP Width Height   BPP Width Height   BPP Width Height   ",
    };
    ASSERT_NE(GrSetDriver("memory"), 0);
    const GrVideoDriver* d = GrCurrentVideoDriver();
    ASSERT_NE(d, nullptr);
    // The driver's flags are read in the parent, from the same memory driver. A set flag means 24
    // blanks and "(!)"; otherwise there are 26 blanks and no marker.
    want.push_back(std::string(d->flags ? 24 : 26, ' ') + "*** Driver: memory" +
                   (d->flags ? " (!)" : "") + " ***");
    std::vector<std::string> cells;
    // Only modes reported present become cells, scanned in frame-mode order from 17 to 24.
    for (int f = 17; f <= 24; ++f)
        for (const GrVideoMode* m = GrFirstVideoMode(f); m; m = GrNextVideoMode(m))
            if (m->present) cells.push_back(Cell(*m));
    EXPECT_FALSE(cells.empty());
    // Cells are grouped four to a line, and the last line holds whatever is left, from one to four
    // cells.
    for (std::size_t i = 0; i < cells.size(); i += 4) {
        std::string line;
        for (std::size_t j = i; j < i + 4 && j < cells.size(); ++j) line += cells[j];
        want.push_back(line);
    }
    for (const char* line : {
             "Behind the driver name, (!) denotes that (besides the standard sizes) the",
             "driver allows to choose arbitrary width and height within the physical",
             "limitation of the graphics adapter and the RAM.",
             "",
             "Please, choose valid graphic driver and mode (i.e. correct BPP, width and",
             "height values) in the \"tarvel.cfg\" configuration file!",
             "",
         })
        want.push_back(line);
    want.push_back(std::string(Version_text) + " has stopped.");
    EXPECT_EQ(File_lines(log), want);
}

// GraphColorBits takes a depth exactly when the graphics layer can set a mode
// of it, so no configured depth ends in the mode listing.
using Depths = Cfgdir;
TEST_F(Depths, TakenByTheConfigurationExactlyWhereTheLayerDrawsThem) {
    ASSERT_NE(GrSetDriver("memory"), 0);
    // The range runs one past each end, from -1 to 64, so a rejected depth is checked as well as a
    // taken one.
    for (int bits = -1; bits <= 64; ++bits) {
        Cfg("[Tarvel]\nGraphColorBits = " + std::to_string(bits) + "\n");
        Settings s;
        Read_colour_bits(s);
        // Ibit matches the configured value exactly when GrSetMode succeeds at that depth on a
        // 64x48 memory screen.
        EXPECT_EQ(s.Ibit == bits, GrSetMode(26, 64, 48, bits, 0, 0) != 0) << bits;
    }
}

TEST(Palette, EntriesByDepth) {
    ASSERT_NE(GrSetDriver("memory"), 0);
    struct Case {
        int bits, allocated;
    };
    // From 1 to 8 bits, 2^bits entries are allocated; at 24 bits none are.
    for (Case c : {Case{1, 2}, Case{2, 4}, Case{4, 16}, Case{8, 256}, Case{24, 0}}) {
        ASSERT_NE(GrSetMode(26, 64, 48, c.bits, 0, 0), 0) << c.bits;
        // The array is zero-filled, so every entry that Set_palette leaves alone still reads 0.
        int32_t col[256] = {};
        Set_palette(c.bits, col);
        for (int i = 0; i < 256; ++i) {
            // At 8 bits the first 16 entries hold their own index. Every other allocated entry
            // packs the default palette as 0xRRGGBB, so at 4 bits entries 0 to 15 are compared
            // with it and entries 16 to 255 must stay 0.
            if (c.bits == 8 && i < 16) {
                EXPECT_EQ(col[i], i);
            } else if (i < c.allocated) {
                EXPECT_EQ(Gr_rgb(col[i]),
                          uint32_t(Gr_default_palette[i][0] << 16 | Gr_default_palette[i][1] << 8 |
                                   Gr_default_palette[i][2]))
                    << c.bits << " " << i;
            } else {
                EXPECT_EQ(col[i], 0) << c.bits << " " << i;
            }
        }
    }
}
