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
Key_line_shot Shot(const std::string& window, int w, int h, const GrFont& f) {
    Key_line_shot k;
    const Window_shot img = Xwd_shot(window);
    if (img.w < w || img.h < h) return k;
    const auto at = [&img](int x, int y) { return img.rgb[std::size_t(y) * img.w + x]; };
    const int top = h - 1 - 4 - f.baseline;
    for (int y = top; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y) == Key_colour) k.key_pixels.push_back(uint32_t(y * w + x));
    const int status_bottom = h - 1 - f.height + 1;   // row Ymhei + 1
    for (int y = status_bottom - f.height; y <= status_bottom; ++y)
        for (int x = w - 100; x < w - 2; ++x) k.status_pixels += at(x, y) != at(0, 0);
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
        const Temp_dir& dir = w.dir;
        const std::string& window = w.window;
        const int whole = Label_ink(*s.font);

        // After the first pass: every label pixel is there.
        Key_line_shot first;
        ASSERT_TRUE(Wait_for([&] {
            first = Shot(window, s.w, s.h, *s.font);
            return int(first.key_pixels.size()) == whole;
        })) << first.key_pixels.size()
            << " of " << whole;

        // The pointer over the graph box: its read-out is shown after a clear
        // that reaches down into the key line's top rows.
        std::system(("xdotool mousemove --window " + window + " 200 150").c_str());
        Key_line_shot moved;
        ASSERT_TRUE(Wait_for([&] {
            moved = Shot(window, s.w, s.h, *s.font);
            return moved.status_pixels > 0;
        }));
        EXPECT_EQ(moved.key_pixels, first.key_pixels);

        // A smoothing key: the status band is cleared and drawn again.
        std::remove(dir.file("tarvel.out").c_str());
        std::system(("xdotool mousemove --window " + window + " 210 150 key 5").c_str());
        ASSERT_TRUE(Wait_for([&] { return dir.exists("tarvel.out"); }));
        std::system(("xdotool mousemove --window " + window + " 220 160").c_str());
        Key_line_shot smoothed;
        ASSERT_TRUE(Wait_for(
            [&] {
                smoothed = Shot(window, s.w, s.h, *s.font);
                return smoothed.status_pixels > 0 && smoothed.key_pixels == first.key_pixels;
            },
            3000));
        EXPECT_EQ(smoothed.key_pixels, first.key_pixels);

        std::system(("xdotool mousemove --window " + window + " 210 150 key q").c_str());
        EXPECT_EQ(w.p->finish(), 0);
    }
}
