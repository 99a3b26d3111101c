// The key line in an X window on a private Xvfb: drawn once at start-up, it
// stays whole while the status line above it is drawn, its right part cleared
// for the pointer read-out, and the status band cleared after a smoothing key.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "tests/support/testdata.hpp"
#include "tests/support/window_run.hpp"
#include "viewer/fonts/fonts.hpp"
#include "viewer/keyline.hpp"

namespace {

constexpr uint32_t Key_colour = 0x00FF00;

// Ink pixels of all key labels in the font: what the key colour covers when
// every label is whole.
int Label_ink(const GrFont& f) {
    int n = 0;
    for (const Key_label& k : Key_line)
        for (const char* c = k.label; *c; ++c) {
            const int w = f.widths[*c - f.first], pitch = (w + 7) / 8;
            const uint8_t* g = f.bits + f.offsets[*c - f.first];
            for (int i = 0; i < f.height * pitch; ++i) n += __builtin_popcount(g[i]);
        }
    return n;
}

struct Key_line_shot {
    std::vector<uint32_t> key_pixels;   // positions of key-coloured pixels in the key line's rows
    int status_pixels = 0;              // non-background pixels at the right of the status line
};

// The key line's cells (from the top of the cell to the bottom of the window)
// and the right end of the status line of a w x h window.
Key_line_shot Shot(const Window_shot& img, int w, int h, const GrFont& f) {
    Key_line_shot k;
    if (img.w < w || img.h < h) return k;
    const int top = h - 1 - 4 - f.baseline;
    for (int y = top; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (img.at(x, y) == Key_colour) k.key_pixels.push_back(uint32_t(y * w + x));
    const int status_bottom = h - 1 - f.height + 1;   // row Ymhei + 1
    for (int y = status_bottom - f.height; y <= status_bottom; ++y)
        for (int x = w - 100; x < w - 2; ++x) k.status_pixels += img.at(x, y) != img.at(0, 0);
    return k;
}

struct Size {
    int w, h;
    const GrFont* font;
};

}   // namespace

TEST(KeyLineWindow, StaysWholeAfterPointerMoveAndSmoothingKey) {
    for (const Size s :
         {Size{570, 428, &lucs11}, Size{640, 480, &lucs15}, Size{800, 600, &lucs21}}) {
        SCOPED_TRACE(s.w);
        Window_run w;
        XVFB_REQUIRED(w.x);
        ASSERT_TRUE(w.start("[Tarvel]\nGraphColorBits = 24\nColorKeys = 65280\nGraphResolution = " +
                                std::to_string(s.w) + "x" + std::to_string(s.h) + "\n",
                            "wave.dat", Ripple_data()));
        const std::string& window = w.window;
        const int whole = Label_ink(*s.font);
        // One input, then the picture it gives.
        auto step = [&](const std::string& input) {
            EXPECT_TRUE(Input_shows(w.px, w.id, input)) << input;
            return Shot(w.px.shot(w.id), s.w, s.h, *s.font);
        };

        // After the first pass: every label pixel is there.
        const Key_line_shot first = Shot(w.px.shot(w.id), s.w, s.h, *s.font);
        ASSERT_EQ(int(first.key_pixels.size()), whole);

        // The pointer over the graph box: its read-out is shown after a clear
        // that reaches down into the key line's top rows.
        const Key_line_shot moved = step("mousemove --window " + window + " 200 150");
        EXPECT_GT(moved.status_pixels, 0);
        EXPECT_EQ(moved.key_pixels, first.key_pixels);

        // A smoothing key: the status band is cleared and drawn again; then
        // the pointer read-out once more.
        EXPECT_EQ(step("key 5").key_pixels, first.key_pixels);
        const Key_line_shot smoothed = step("mousemove --window " + window + " 220 160");
        EXPECT_GT(smoothed.status_pixels, 0);
        EXPECT_EQ(smoothed.key_pixels, first.key_pixels);

        ASSERT_TRUE(Xdo("key q"));
        EXPECT_EQ(w.p->finish(), 0);
    }
}
