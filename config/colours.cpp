// The seven drawing colours: Read_colours sets the defaults of the colour
// depth, then each colour key may replace its colour through Colorcfg, which
// refuses values above the depth's largest colour (there is no smallest).
#include "config/colours.hpp"

#include "config/lookup.hpp"
#include "datafiles/numtext.hpp"

namespace {

struct Depth_colours {
    int Ibit;
    int32_t largest;
    int32_t bg, txt, sym, lin, cal, xpl, key;   // fixed defaults of packed depths
};

// Two of these differ slightly from the packed palette colours (cal at 16
// bits, key at 24 and 32 bits). They stay as they are: every image saved at
// those depths, and every colour key set to match one, holds these values.
constexpr Depth_colours Packed[] = {
    {15, 0x7fff, 0x7fff, 0x0, 0x5400, 0x15, 0x294a, 0x5415, 0x7d4a},
    {16, 0xffff, 0xffff, 0x0, 0xa800, 0x15, 0x528a, 0xa815, 0xfaaa},
    {24, 0xffffff, 0xfcfcfc, 0x0, 0xa80000, 0xa8, 0x545454, 0xa800a8, 0xfc5450},
    {32, 0xffffff, 0xfcfcfc, 0x0, 0xa80000, 0xa8, 0x545454, 0xa800a8, 0xfc5450},
};

constexpr struct {
    int Ibit;
    int32_t largest;
} Palette_largest[] = {{1, 0x1}, {2, 0x3}, {4, 0xf}, {8, 0xff}};

// Depths outside the table (which the depth key never yields) count as 24 bits.
const Depth_colours& Packed_for(int Ibit) {
    for (const Depth_colours& d : Packed)
        if (d.Ibit == Ibit) return d;
    return Packed[2];
}

int32_t Largest_colour(int Ibit) {
    for (const auto& p : Palette_largest)
        if (p.Ibit == Ibit) return p.largest;
    return Packed_for(Ibit).largest;
}

}   // namespace

void Colorcfg(const std::string& key, int32_t& color, int Ibit) {
    int v = 0;
    if (!Textinteger(Gettarvelenv("Tarvel", key), v)) return;
    if (static_cast<int32_t>(v) <= Largest_colour(Ibit)) color = v;
}

void Read_colours(Settings& s, const int32_t (&col256)[256], int32_t white, int32_t black) {
    if (s.Ibit <= 2) {
        s.Clrbg = white;
        s.Clrtxt = s.Clrsym = s.Clrlin = s.Clrcal = s.Clrxpl = s.Clrkey = black;
    } else if (s.Ibit <= 8) {
        s.Clrbg = col256[15];
        s.Clrtxt = col256[0];
        s.Clrsym = col256[4];
        s.Clrlin = col256[1];
        s.Clrcal = col256[8];
        s.Clrxpl = col256[5];
        s.Clrkey = col256[12];
    } else {
        const Depth_colours& d = Packed_for(s.Ibit);
        s.Clrbg = d.bg;
        s.Clrtxt = d.txt;
        s.Clrsym = d.sym;
        s.Clrlin = d.lin;
        s.Clrcal = d.cal;
        s.Clrxpl = d.xpl;
        s.Clrkey = d.key;
    }
    Colorcfg("ColorBackground", s.Clrbg, s.Ibit);
    Colorcfg("ColorText", s.Clrtxt, s.Ibit);
    Colorcfg("ColorSymbol", s.Clrsym, s.Ibit);
    Colorcfg("ColorLine", s.Clrlin, s.Ibit);
    Colorcfg("ColorCalculus", s.Clrcal, s.Ibit);
    Colorcfg("ColorXplace", s.Clrxpl, s.Ibit);
    Colorcfg("ColorKeys", s.Clrkey, s.Ibit);
}
