// The cursor and the pointer read-out in an X window on a private Xvfb, driven
// with xdotool: a left click in the graph box moves the line by whole JumpSize
// steps, the right button appends a calc row, and the pointer read-out shows
// only while the pointer is over the graph box.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include "datafiles/numtext.hpp"
#include "tests/support/xvfb.hpp"
#include "tests/viewer/program_run.hpp"
#include "viewer/layout.hpp"
#include "viewer/view.hpp"

namespace {

constexpr int Points = 40;

// x = 0 .. 39 are exact in any text form, so the test can place the view as
// the program does.
std::string Points_text() {
    std::string text;
    for (int i = 0; i < Points; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%d %.6f\n", i, std::sin(i * 0.2));
        text += line;
    }
    return text;
}

// The first view of these points and the geometry of a 640 x 480 screen.
struct First_view {
    View v;
    Screen sc;
    First_view() {
        Tables t;
        t.X.hi = t.Y.hi = Points;
        t.X.e = std::make_unique<long double[]>(Points);
        t.Y.e = std::make_unique<long double[]>(Points);
        t.N = Points;
        for (int i = 1; i <= Points; ++i) t.X[i] = i - 1;
        v.Yi = -1;
        v.Ya = 1;
        View_setup(v, t);
        sc.Xmin = 2;
        sc.Xami = 635;
    }
};

std::string Output_of(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void Xdotool(const std::string& args) { std::system(("xdotool " + args).c_str()); }

// The window's pixels as xwd dumps them (32 bits a pixel on a depth-24 Xvfb).
struct Window_image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[std::size_t(y) * w + x]; }
};

uint32_t Be32(const std::string& s, std::size_t at) {
    return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
           uint32_t(uint8_t(s[at + 2])) << 8 | uint32_t(uint8_t(s[at + 3]));
}

Window_image Dump(const std::string& window) {
    Window_image img;
    std::string raw;
    if (FILE* f = popen(("xwd -silent -id " + window).c_str(), "r")) {
        char buf[65536];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) raw.append(buf, n);
        pclose(f);
    }
    if (raw.size() < 100) return img;
    const uint32_t header = Be32(raw, 0), width = Be32(raw, 16), height = Be32(raw, 20);
    const uint32_t msb_first = Be32(raw, 28), bpp = Be32(raw, 44), line = Be32(raw, 48);
    const uint32_t colours = Be32(raw, 76);
    const std::size_t data = header + std::size_t(colours) * 12;
    if (bpp != 32 || raw.size() < data + std::size_t(line) * height) return img;
    img.w = int(width);
    img.h = int(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            std::size_t at = data + std::size_t(y) * line + x * 4;
            uint32_t le = uint32_t(uint8_t(raw[at])) | uint32_t(uint8_t(raw[at + 1])) << 8 |
                          uint32_t(uint8_t(raw[at + 2])) << 16 | uint32_t(uint8_t(raw[at + 3])) << 24;
            img.px.push_back(msb_first ? __builtin_bswap32(le) : le);
        }
    return img;
}

// Pixels other than the background at the right end of the status line, where
// the pointer read-out ends (Xmax 637, status rows 450 .. 465 at 640 x 480).
int Pointer_text_pixels(const std::string& window) {
    Window_image img = Dump(window);
    if (img.w < 640 || img.h < 480) return -1;
    const uint32_t bg = img.at(0, 0);
    int n = 0;
    for (int y = 450; y <= 465; ++y)
        for (int x = 560; x <= 637; ++x) n += img.at(x, y) != bg;
    return n;
}

std::vector<std::string> Calc_rows(const Temp_dir& dir) {
    std::vector<std::string> lines = dir.lines("tarvel.cal");
    return lines.size() > 3 ? std::vector<std::string>(lines.begin() + 3, lines.end())
                            : std::vector<std::string>{};
}

TEST(CursorWindow, ClicksMoveTheLineRightButtonWritesPointerShows) {
    Xvfb x;
    ASSERT_TRUE(x.ok());
    Temp_dir dir;
    dir.write("tarvel.cfg", "[Tarvel]\nJumpSize = 10\n");
    dir.write("pts.dat", Points_text());
    Program p(dir, {"pts.dat"}, true);
    std::string window;
    ASSERT_TRUE(Program::wait_for([&] {
        window = Output_of("xdotool search --name 'Tarvelonix' 2>/dev/null | head -n 1");
        return !window.empty();
    }));
    ASSERT_TRUE(Program::wait_for([&] { return dir.exists("tarvel.out"); }));

    const First_view first;
    const int xri = Data_to_col(first.sc, first.v, first.v.Xr);
    // The right button: a row at the midpoint of the data.
    Xdotool("mousemove --window " + window + " 300 200 click 3");
    ASSERT_TRUE(Program::wait_for([&] { return Calc_rows(dir).size() == 1; }));
    EXPECT_EQ(Calc_rows(dir)[0].substr(0, 13), Realtext(first.v.Xr, 13));

    // 25 pixels left of the line with JumpSize 10: two steps, 20 pixels.
    Xdotool("mousemove --window " + window + " " + std::to_string(xri - 25) + " 200 click 1");
    Xdotool("mousemove --window " + window + " 300 200 click 3");
    ASSERT_TRUE(Program::wait_for([&] { return Calc_rows(dir).size() == 2; }));
    EXPECT_EQ(Calc_rows(dir)[1].substr(0, 13),
              Realtext(Col_to_data(first.sc, first.v, xri - 20), 13));

    // The pointer read-out: shown over the graph box, gone over the read-out band.
    Xdotool("mousemove --window " + window + " 250 150");
    EXPECT_TRUE(Program::wait_for([&] { return Pointer_text_pixels(window) > 0; }));
    Xdotool("mousemove --window " + window + " 250 440");
    EXPECT_TRUE(Program::wait_for([&] { return Pointer_text_pixels(window) == 0; }));

    Xdotool("mousemove --window " + window + " 250 150 key q");
    EXPECT_EQ(p.finish(), 0);
}

}  // namespace
