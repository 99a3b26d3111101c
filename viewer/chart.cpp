// The colour-code chart: Draw_colour_chart lays the palette entries out in a
// 4 x 4 or 16 x 16 grid of framed boxes, each labelled with its index;
// Colour_chart shows it and ends the run after one key, without the common stop.
#include "viewer/chart.hpp"
#include <cstdlib>
#include <string>
#include "datafiles/numtext.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/fonts/fonts.hpp"

void Draw_colour_chart(const int32_t (&Col256)[256], int Ibit, int Iwp) {
    GrClearScreen(GrWhite());
    GrFBoxColors Clrbox{0, GrBlack(), GrBlack(), GrBlack(), GrBlack()};
    GrTextOption o;
    o.font = Iwp > 639 ? &lucs15 : &lucs11;
    o.fg = GrBlack();
    o.bg = GrWhite();
    o.xalign = Gr_align_center;
    o.yalign = Gr_align_center;

    const int cols = Ibit == 8 ? 16 : 4;   // as many rows as columns
    const int boxes = cols * cols;
    // Products of the largest x or y with a column or row are taken in 64 bits.
    const long long mx = GrMaxX(), my = GrMaxY();
    const long long half_w = mx / (9 * cols / 4) - 1;   // 9 for 4 columns, 36 for 16
    const long long half_h = my / (9 * cols / 4) - 1;
    for (int i = 0; i < boxes; ++i) {
        const int col = i % cols, row = i / cols;
        const long long cx = mx / (2 * cols) + (mx * col) / cols + 1;
        const long long cy = (my * row) / cols + my / (2 * cols) + 1;
        Clrbox.intcolor = Col256[i];
        GrFramedBox(int(cx - half_w), int(cy - half_h), int(cx + half_w), int(cy + half_h), 1,
                    &Clrbox);
        const std::string number = Integertext(i);
        GrDrawString(number.c_str(), int(number.size()), int(cx), int(cy), &o);
    }
}

void Colour_chart(const int32_t (&Col256)[256], int Ibit, int Iwp) {
    Draw_colour_chart(Col256, Ibit, Iwp);
    GrKeyRead();
    std::exit(0);
}
