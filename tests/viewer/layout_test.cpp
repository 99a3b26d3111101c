// The screen layout drawn into the memory driver's screen, and the mapping
// between data and pixels.
#include <gtest/gtest.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include "viewer/fonts/fonts.hpp"
#include "viewer/layout.hpp"
#include "viewer/mainloop.hpp"

namespace {

constexpr GrColor Bg = 0x000000, Txt = 0xFFFFFF, Key = 0x00FF00;

// A run with the layout drawn on a memory screen of w x h pixels at 24 bits.
std::unique_ptr<Run> Laid_out(int w, int h) {
    EXPECT_NE(GrSetDriver("memory"), 0);
    EXPECT_NE(GrSetMode(26, w, h, 24, 0, 0), 0);
    auto r = std::make_unique<Run>();
    r->s.Ibit = 24;
    r->s.Iwp = w;
    r->s.Ihp = h;
    r->s.Clrbg = Bg;
    r->s.Clrtxt = Txt;
    r->s.Clrkey = Key;
    r->s.Clrxpl = 0xFF0000;
    r->s.Clrlin = 0x0000FF;
    r->s.Clrcal = 0xFFFF00;
    r->s.Wthxpl = 1;
    Screen_layout(*r);
    return r;
}

GrColor Pixel(int x, int y) {
    const GrContext* c = GrScreenContext();
    return c->px[std::size_t(y) * c->w + x];
}

int Width(const char* text, const GrTextOption& o) {
    return GrStringWidth(text, int(std::strlen(text)), &o);
}

}   // namespace

// Worked geometry at the narrowest width of the small font and at the two
// common sizes (the widest font's image keeps one more status row).
TEST(Layout, Geometry) {
    struct Case {
        int w, h;
        const GrFont* font;
        int Hei, Xmax, Ymax, Ymhei, Xami, Yami, Xap1, b_w, b_h, a_h;
    };
    const Case cases[] = {
        {570, 428, &lucs11, 11, 567, 391, 416, 565, 389, 568, 568, 416, 390},
        {640, 480, &lucs15, 15, 637, 431, 464, 635, 429, 638, 638, 464, 430},
        {800, 600, &lucs21, 21, 797, 533, 578, 795, 531, 798, 798, 579, 532},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        auto r = Laid_out(c.w, c.h);
        const Screen& sc = r->sc;
        EXPECT_EQ(sc.Gtokey.font, c.font);
        EXPECT_EQ(sc.Hei, c.Hei);
        EXPECT_EQ(sc.Xmin, 2);
        EXPECT_EQ(sc.Xmax, c.Xmax);
        EXPECT_EQ(sc.Ymin, 2);
        EXPECT_EQ(sc.Ymax, c.Ymax);
        EXPECT_EQ(sc.Ymhei, c.Ymhei);
        EXPECT_EQ(sc.Xami, c.Xami);
        EXPECT_EQ(sc.Yami, c.Yami);
        EXPECT_EQ(sc.Xim1, 1);
        EXPECT_EQ(sc.Yim1, 1);
        EXPECT_EQ(sc.Xap1, c.Xap1);
        ASSERT_NE(sc.Bitmapb, nullptr);
        EXPECT_EQ(sc.Bitmapb->w, c.b_w);
        EXPECT_EQ(sc.Bitmapb->h, c.b_h);
        ASSERT_NE(sc.Bitmapa, nullptr);
        EXPECT_EQ(sc.Bitmapa->w, 1);
        EXPECT_EQ(sc.Bitmapa->h, c.a_h);
        EXPECT_EQ(r->Ci, ' ');
        EXPECT_FALSE(r->Ismice);   // the memory driver has no mouse
    }
}

TEST(Layout, FontByConfiguredWidth) {
    struct Case {
        int w;
        const GrFont* font;
    };
    for (Case c :
         {Case{799, &lucs15}, Case{571, &lucs15}, Case{570, &lucs11}, Case{800, &lucs21}}) {
        auto r = Laid_out(c.w, 400);
        EXPECT_EQ(r->sc.Gtotxt.font, c.font) << c.w;
        EXPECT_EQ(r->sc.Gtopos.xalign, Gr_align_right);
        EXPECT_EQ(r->sc.Gtoimg.fg, Key);
        EXPECT_EQ(r->sc.Gtotxt.yalign, Gr_align_baseline);
        EXPECT_EQ(r->sc.Gtotxt.bg, Bg);
    }
}

// The on and off runs along row y from column x0 to x1, starting with the
// first run of colour c.
std::vector<int> Runs(int y, int x0, int x1, GrColor c) {
    std::vector<int> runs;
    while (x0 <= x1 && Pixel(x0, y) != c) ++x0;
    for (int x = x0; x <= x1;) {
        const bool on = Pixel(x, y) == c;
        int n = 0;
        while (x <= x1 && (Pixel(x, y) == c) == on) ++x, ++n;
        runs.push_back(n);
    }
    return runs;
}

// The curve and the cursor line are solid; an extremum's line is dashed, six
// pixels on and six off, and an inflection's dotted, one on and five off.
TEST(Layout, LineOptions) {
    auto r = Laid_out(640, 480);
    const Screen& sc = r->sc;
    struct Case {
        const char* name;
        const GrLineOption* o;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {"curve", &sc.Glolin, {60}},
        {"cursor", &sc.Gloxpl, {60}},
        {"extremum", &sc.Glomia, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6}},
        {"inflection", &sc.Gloinf, {1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5, 1, 5}},
    };
    int y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrCustomLine(100, y, 159, y, c.o);
        EXPECT_EQ(Runs(y, 100, 159, c.o->color), c.runs);
        y += 10;
    }
    EXPECT_EQ(sc.Gloxpl.color, 0xFF0000);
}

// The key line as it reads, "left, right, ..., Y and quit", with the key each
// label stands for. Each label starts where the previous one ended plus its
// separator, has ink of the key colour in its columns, and a left click in it
// gives its key.
TEST(Layout, KeyLabelRangesAndTheirKeys) {
    struct Label {
        const char* text;
        int key;
    };
    const Label labels[] = {
        {"left", Key_left}, {"right", Key_right}, {"up", Key_up}, {"down", Key_down},
        {"F1", Key_f1},     {"F2", Key_f2},       {"F3", Key_f3}, {"F4", Key_f4},
        {"`", '`'},         {"1", '1'},           {"2", '2'},     {"3", '3'},
        {"4", '4'},         {"5", '5'},           {"6", '6'},     {"7", '7'},
        {"8", '8'},         {"9", '9'},           {"0", '0'},     {"-", '-'},
        {"b", 'b'},         {"B", 'B'},           {"x", 'x'},     {"X", 'X'},
        {"y", 'y'},         {"Y", 'Y'},           {"q", 'Q'},
    };
    const int n = int(std::size(labels));
    ASSERT_EQ(Key_label_count, n);
    auto r = Laid_out(640, 480);
    const Screen& sc = r->sc;
    const int comma = GrCharWidth(',', &sc.Gtotxt);
    EXPECT_EQ(sc.Lc[1].Left, 1 + Width("active keys: ", sc.Gtotxt));
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(labels[i - 1].text);
        EXPECT_EQ(sc.Lc[i].Right, sc.Lc[i].Left + Width(labels[i - 1].text, sc.Gtokey) - 1);
        if (i >= 2 && i <= n - 1) {
            EXPECT_EQ(sc.Lc[i].Left, sc.Lc[i - 1].Right + 1 + comma + 2);
        }
        bool ink = false;
        for (int x = sc.Lc[i].Left; x <= sc.Lc[i].Right && x <= GrMaxX(); ++x)
            for (int y = GrMaxY() - 4 - 12; y <= GrMaxY() - 4; ++y) ink |= Pixel(x, y) == Key;
        if (sc.Lc[i].Left <= GrMaxX()) {
            EXPECT_TRUE(ink);
        }
        for (int x : {sc.Lc[i].Left, sc.Lc[i].Right}) {
            r->Ci = -1;
            Left_click(*r, x, GrMaxY() - 4);
            EXPECT_EQ(r->Ci, labels[i - 1].key) << x;
        }
        r->Ci = -1;
        Left_click(*r, sc.Lc[i].Right + 1, GrMaxY() - 4);   // the separator after it
        EXPECT_EQ(r->Ci, 0);
    }
    EXPECT_EQ(sc.Lc[n].Left, sc.Lc[n - 1].Right + 1 + Width(" and ", sc.Gtotxt));
}

TEST(Layout, FrameAndRule) {
    auto r = Laid_out(640, 480);
    // The outline from (1, 1) to (638, 449).
    for (int x : {1, 100, 638}) {
        EXPECT_EQ(Pixel(x, 1), Txt) << x;
        EXPECT_EQ(Pixel(x, 449), Txt) << x;
    }
    for (int y : {1, 200, 449}) {
        EXPECT_EQ(Pixel(1, y), Txt) << y;
        EXPECT_EQ(Pixel(638, y), Txt) << y;
    }
    EXPECT_EQ(Pixel(0, 0), Bg);
    EXPECT_EQ(Pixel(639, 449), Bg);
    EXPECT_EQ(Pixel(100, 450), Bg);
    // The rule on row 432 from column 2 to 637; graph box and band empty.
    for (int x : {2, 320, 637}) EXPECT_EQ(Pixel(x, 432), Txt) << x;
    EXPECT_EQ(Pixel(320, 431), Bg);
    EXPECT_EQ(Pixel(320, 433), Bg);
    EXPECT_EQ(Pixel(320, 2), Bg);
}

// The right part of the status line, cleared under the pointer read-out and
// "imaging...": columns Bw + 2 to Xmax, rows Ymhei + 1 - Hei to Ymhei + 1, not
// one pixel more or less; the clip box stays on it for the text drawn there.
TEST(Layout, StatusLineRightPartClearedExactly) {
    struct Case {
        int w, h, Bw;
        int x1, y1, x2, y2;   // the rectangle, both corners included
    };
    const Case cases[] = {
        {640, 480, 200, 202, 450, 637, 465},
        {800, 600, 311, 313, 558, 797, 579},
    };
    constexpr GrColor Paint = 0x123456;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        auto r = Laid_out(c.w, c.h);
        r->sc.Bw = c.Bw;
        GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
        GrClearClipBox(Paint);
        Clear_status_right(r->sc, Bg);
        int wrong = 0;
        for (int y = 0; y <= GrMaxY(); ++y)
            for (int x = 0; x <= GrMaxX(); ++x) {
                const bool inside = c.x1 <= x && x <= c.x2 && c.y1 <= y && y <= c.y2;
                wrong += Pixel(x, y) != (inside ? Bg : Paint);
            }
        EXPECT_EQ(wrong, 0);
        const GrContext* s = GrScreenContext();
        EXPECT_EQ((std::array{s->cx1, s->cy1, s->cx2, s->cy2}),
                  (std::array{c.x1, c.y1, c.x2, c.y2}));
    }
}

TEST(Mapping, PixelRoundHalfAwayFromZero) {
    struct Case {
        long double v;
        int want;
    };
    const long double inf = std::numeric_limits<long double>::infinity();
    const Case cases[] = {
        {2.5L, 3},
        {-2.5L, -3},
        {2.4999L, 2},
        {-2.4999L, -2},
        {0, 0},
        {-0.5L, -1},
        {0.5L, 1},
        {2147483647.0L, 2147483647},
        {2147483647.4L, 2147483647},
        {-2147483648.4L, -2147483647 - 1},
        // Beyond 32 bits: far off screen on the same side, never wrapped back in.
        {2147483647.5L, 1 << 30},
        {-2147483648.5L, -(1 << 30)},
        {4294967296.0L + 100, 1 << 30},
        {1e30L, 1 << 30},
        {-1e30L, -(1 << 30)},
        {inf, 1 << 30},
        {-inf, -(1 << 30)},
        {std::numeric_limits<long double>::quiet_NaN(), 1 << 30},
    };
    for (const Case& c : cases) EXPECT_EQ(Pixel_round(c.v), c.want) << double(c.v);
}

TEST(Mapping, DataToPixelAndBack) {
    Screen sc;
    sc.Xmin = 2, sc.Xmax = 637, sc.Xami = 635;
    sc.Ymin = 2, sc.Ymax = 431, sc.Yami = 429;
    View v;
    v.Xi = 10, v.Xd = 635, v.Yi = -5, v.Yd = 429;
    EXPECT_EQ(Data_to_col(sc, v, 10), 2);
    EXPECT_EQ(Data_to_col(sc, v, 645), 637);
    EXPECT_EQ(Data_to_col(sc, v, 12.5L), 5);
    EXPECT_EQ(Data_to_col(sc, v, 7.5L), -1);
    EXPECT_EQ(Data_to_row(sc, v, -5), 431);
    EXPECT_EQ(Data_to_row(sc, v, 424), 2);
    EXPECT_EQ(Data_to_row(sc, v, -2.5L), 428);
    EXPECT_EQ(Col_to_data(sc, v, 2), 10);
    EXPECT_EQ(Col_to_data(sc, v, 637), 645);
    EXPECT_EQ(Row_to_data(sc, v, 431), -5);
    EXPECT_EQ(Row_to_data(sc, v, 2), 424);
    // An extreme zoom: points far beyond the 32-bit range stay off screen.
    v.Xd = 1e-12L;
    EXPECT_GT(Data_to_col(sc, v, 20), 1 << 29);
    EXPECT_LT(Data_to_col(sc, v, 0), -(1 << 29));
    EXPECT_LT(Data_to_row(sc, v, 1e300L * 1e300L), -(1 << 29));
}

// The whole key line, up to the "uit" after the last label, lies inside the
// window at the narrowest width of each font and at the common sizes.
TEST(Layout, KeyLineFitsTheWindow) {
    for (int w : {570, 571, 640, 799, 800}) {
        SCOPED_TRACE(w);
        auto r = Laid_out(w, 3 * w / 4);
        const Screen& sc = r->sc;
        const int q = Key_label_count;   // the "q" of "quit"
        EXPECT_LE(sc.Lc[q].Right, GrMaxX());
        EXPECT_LE(sc.Lc[q].Right + Width("uit", sc.Gtotxt), GrMaxX());
        int last_ink = -1;
        for (int y = GrMaxY() - 4 - sc.Gtokey.font->baseline; y <= GrMaxY(); ++y)
            for (int x = 0; x <= GrMaxX(); ++x)
                if (Pixel(x, y) != Bg) last_ink = std::max(last_ink, x);
        EXPECT_GT(last_ink, sc.Lc[q].Right);   // the "uit" is on screen
    }
}

// The status line's text and the clears of the pointer read-out and of a
// smoothing key reach down to row Ymhei + 1; the key line has no ink there.
TEST(Layout, KeyLineInkBelowTheStatusLineRows) {
    for (int w : {570, 640, 800}) {
        SCOPED_TRACE(w);
        auto r = Laid_out(w, 3 * w / 4);
        const Screen& sc = r->sc;
        int ink_above = 0, ink_below = 0;
        for (int y = sc.Ymax + sc.Hei + 4; y <= GrMaxY(); ++y)
            for (int x = 0; x <= GrMaxX(); ++x)
                (y <= sc.Ymhei + 1 ? ink_above : ink_below) += Pixel(x, y) != Bg;
        EXPECT_EQ(ink_above, 0);
        EXPECT_GT(ink_below, 0);
    }
}
