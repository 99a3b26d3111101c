// The screen layout, drawn once before the main loop: the mouse and its
// cursor, the font chosen by the window width, the text and line options, the
// key line with its clickable labels, the geometry, the two off-screen
// contexts and the frame. Also the mapping between data and pixels.
// Entry points: Screen_layout, Image_bottom, Clear_status_right, Pixel_round,
// Data_to_col/row, Col/Row_to_data.
#include "viewer/layout.hpp"
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "numerics/rounding.hpp"
#include "viewer/fonts/fonts.hpp"
#include "viewer/keyline.hpp"

namespace {

// The mouse cursor, one character a pixel: "." transparent, "a" the first
// colour of the table (Clrtxt), "b" the second (Clrkey).
constexpr const char* Cursor_picture[24] = {
    "........................", "...bb.............bb....", "....bbbb.......bbbb.....",
    ".a....bbbbbbbbbbb....a..", ".aa....bbbbbbbbb....aa..", "..a.....bbbbbbb.....a...",
    "..aa.....bbbbb.....aa...", "..aaa.....bbb.....aaa...", "...aaa.....b.....aaa....",
    "...aaaa...bbb...aaaa....", "...aaaaa.a...a.aaaaa....", "...aaaaaaa...aaaaaaa....",
    "...aaaaa.a...a.aaaaa....", "...aaaa...bbb...aaaa....", "...aaa.....b.....aaa....",
    "..aaa.....bbb.....aaa...", "..aa.....bbbbb.....aa...", "..a.....bbbbbbb.....a...",
    ".aa....bbbbbbbbb....aa..", ".a....bbbbbbbbbbb....a..", "....bbbb.......bbbb.....",
    "...bb.............bb....", "........................", "........................",
};

constexpr std::array<char, 24 * 24> Cursor_bytes() {
    std::array<char, 24 * 24> data{};
    for (int row = 0; row < 24; ++row)
        for (int col = 0; col < 24; ++col) {
            const char c = Cursor_picture[row][col];
            data[row * 24 + col] = c == 'a' ? 1 : c == 'b' ? 2 : 0;
        }
    return data;
}
constexpr std::array<char, 24 * 24> Cursdata = Cursor_bytes();

// Windows configured wider than this use the largest font, and those wider
// than Middle_font_above the middle one.
constexpr int Largest_font_above = 799;
constexpr int Middle_font_above = 570;

constexpr unsigned char Dashed[2] = {6, 6};
constexpr unsigned char Dotted[2] = {1, 5};

void Start_mouse(Run& r) {
    r.Ismice = GrMouseDetect() != 0 && r.s.Ibit > 2;
    if (!r.Ismice) return;
    GrMouseInit();
    static GrColorTable Clrcur;
    Clrcur = GrColorTable{2, {r.s.Clrtxt, r.s.Clrkey}};
    GrCursor* Curs = GrBuildCursor(Cursdata.data(), 24, 24, 24, 11, 11, &Clrcur);
    GrMouseSetCursor(Curs);
    GrMouseDisplayCursor();
}

const GrFont* Font_for_width(int Iwp) {
    if (Iwp > Largest_font_above) return &lucs21;
    if (Iwp > Middle_font_above) return &lucs15;
    return &lucs11;
}

GrTextOption Text_option(const GrFont* font, GrColor fg, GrColor bg, int xalign) {
    GrTextOption o;
    o.font = font;
    o.fg = fg;
    o.bg = bg;
    o.chrtype = 0;
    o.direct = 0;
    o.xalign = xalign;
    o.yalign = Gr_align_baseline;
    return o;
}

GrLineOption Line_option(GrColor color, int width, int npatterns, const unsigned char* dashes) {
    GrLineOption o;
    o.color = color;
    o.width = width;
    o.npatterns = npatterns;
    o.dashes = dashes;
    return o;
}

void Set_options(Screen& sc, const Settings& s) {
    const GrFont* font = Font_for_width(s.Iwp);
    sc.Gtotxt = Text_option(font, s.Clrtxt, s.Clrbg, Gr_align_left);
    sc.Gtokey = Text_option(font, s.Clrkey, s.Clrbg, Gr_align_left);
    sc.Gtoxpl = Text_option(font, s.Clrxpl, s.Clrbg, Gr_align_left);
    sc.Gtoimg = Text_option(font, s.Clrkey, s.Clrbg, Gr_align_right);
    sc.Gtopos = Text_option(font, s.Clrtxt, s.Clrbg, Gr_align_right);
    sc.Glolin = Line_option(s.Clrlin, s.Wthlin, 0, nullptr);
    sc.Glomia = Line_option(s.Clrcal, s.Wthcal, 2, Dashed);
    sc.Gloinf = Line_option(s.Clrcal, s.Wthcal, 2, Dotted);
    sc.Gloxpl = Line_option(s.Clrxpl, s.Wthxpl, 0, nullptr);
}

int Width_of(const char* text, const GrTextOption& o) {
    return GrStringWidth(text, int(std::strlen(text)), &o);
}

void Draw_text(const char* text, int x, int y, const GrTextOption& o) {
    GrDrawString(text, int(std::strlen(text)), x, y, &o);
}

// Draws one key label at the pen and records its columns.
void Clickarea(Screen& sc, int& Pen, int Index, const char* Label) {
    sc.Lc[Index].Left = Pen;
    Draw_text(Label, Pen, GrMaxY() - 4, sc.Gtokey);
    Pen += Width_of(Label, sc.Gtokey);
    sc.Lc[Index].Right = Pen - 1;
}

void Draw_key_line(Screen& sc) {
    const int J = GrMaxY() - 4;
    const int K = GrCharWidth(',', &sc.Gtotxt) + 2;
    int I = 1;
    Draw_text("active keys: ", I, J, sc.Gtotxt);
    I += Width_of("active keys: ", sc.Gtotxt);
    // "left, right, ..., Y and quit": a comma after all but the last two labels.
    for (int i = 1; i <= Key_label_count; ++i) {
        Clickarea(sc, I, i, Key_line[i - 1].label);
        if (i < Key_label_count - 1) {
            GrDrawChar(',', I, J, &sc.Gtotxt);
            I += K;
        } else if (i == Key_label_count - 1) {
            Draw_text(" and ", I, J, sc.Gtotxt);
            I += Width_of(" and ", sc.Gtotxt);
        } else {
            Draw_text("uit", I, J, sc.Gtotxt);
        }
    }
}

void Set_geometry(Screen& sc, const Settings& s) {
    sc.Hei = GrCharHeight('A', &sc.Gtokey);
    sc.Xmin = 2;
    sc.Xmax = GrMaxX() - 2;
    sc.Ymin = 2;
    sc.Ymax = GrMaxY() - 3 * sc.Hei - 3;
    sc.Ymhei = GrMaxY() - sc.Hei;
    sc.Wxplm1 = s.Wthxpl - 1;
    sc.Xami = sc.Xmax - sc.Xmin;
    sc.Yami = sc.Ymax - sc.Ymin;
    sc.Xap1 = sc.Xmax + 1;
    sc.Xim1 = sc.Xmin - 1;
    sc.Yim1 = sc.Ymin - 1;
}

}   // namespace

void Screen_layout(Run& r) {
    Screen& sc = r.sc;
    const Settings& s = r.s;
    Start_mouse(r);
    GrClearScreen(s.Clrbg);
    Set_options(sc, s);
    Draw_key_line(sc);
    Set_geometry(sc, s);
    sc.Bitmapa = GrCreateContext(s.Wthxpl, sc.Yami + 1);
    sc.Bitmapb = GrCreateContext(GrMaxX() - 1, Image_bottom(sc, s));
    GrBox(sc.Xim1, sc.Yim1, sc.Xap1, sc.Ymax + sc.Hei + 3, s.Clrtxt);
    GrHLine(sc.Xmin, sc.Xmax, sc.Ymax + 1, s.Clrtxt);
    r.Ci = ' ';
}

int Image_bottom(const Screen& sc, const Settings& s) {
    return s.Iwp > Largest_font_above ? sc.Ymhei + 1 : sc.Ymhei;
}

void Clear_status_right(const Screen& sc, GrColor bg) {
    GrSetClipBox(sc.Bw + 2, sc.Ymhei + 1 - sc.Hei, sc.Xmax, sc.Ymhei + 1);
    GrClearClipBox(bg);
}

namespace {

constexpr int Far_off_screen = 1 << 30;

// A pixel value beyond the 32-bit range (an extreme zoom), or not a number,
// stays far outside any window instead of wrapping around into it. Every
// point of the data passes here twice a pass, hence no truncating conversion.
int Clamp_pixel(long double v) {
    if (std::isnan(v)) return Far_off_screen;
    if (v < -2147483648.0L) return -Far_off_screen;
    if (v > 2147483647.0L) return Far_off_screen;
    return int(Rounded(Truncated(v)));
}

}   // namespace

int Pixel_round(long double v) {
    // Half away from zero: v + 0.5 (or v - 0.5) truncated toward zero.
    return Clamp_pixel(v >= 0 ? Truncated(v + 0.5L) : Truncated(v - 0.5L));
}

int Data_to_col(const Screen& sc, const View& v, long double x) {
    return Clamp_pixel(sc.Xmin + (long double)Pixel_round((x - v.Xi) * sc.Xami / v.Xd));
}

int Data_to_row(const Screen& sc, const View& v, long double y) {
    return Clamp_pixel(sc.Ymax - (long double)Pixel_round((y - v.Yi) * sc.Yami / v.Yd));
}

long double Col_to_data(const Screen& sc, const View& v, int col) {
    return v.Xi + v.Xd * (long double)(col - sc.Xmin) / sc.Xami;
}

long double Row_to_data(const Screen& sc, const View& v, int row) {
    return (v.Yi + v.Yd) - v.Yd * (long double)(row - sc.Ymin) / sc.Yami;
}
