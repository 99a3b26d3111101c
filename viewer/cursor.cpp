// The cursor line and the read-outs: Draw_cursor_line places the line at Xr and
// saves the strip under it in Bitmapa; Cursor_move restores that strip, moves
// by whole JumpSize steps and saves again, so the graph is never redrawn for a
// move; Cursor_readout shows the curve at Xr under the graph box and
// Pointer_readout the pointer's data position on the status line. Calc_key
// appends the values at the cursor to the calc file.
#include "viewer/cursor.hpp"

#include <cstdint>
#include <string>
#include <utility>
#include "config/lookup.hpp"
#include "config/settings.hpp"
#include "datafiles/calcfile.hpp"
#include "numerics/evaluate.hpp"
#include "viewer/layout.hpp"
#include "viewer/shortnumber.hpp"

namespace {

// Strip columns in 64 bits, brought into a range where the arithmetic of the
// graphics calls cannot overflow; a strip that far out is off screen either way.
int Strip_col(int64_t col) {
    constexpr int64_t far = int64_t(1) << 30;
    return int(col < -far ? -far : col > far ? far : col);
}

// Saves the strip under column Xri into Bitmapa, then draws the line there.
// The block named is one column wider than Bitmapa; the copy stops at its edge.
void Save_strip_and_draw(Run& r) {
    const Screen& sc = r.sc;
    int64_t left = int64_t(sc.Xri) - sc.Wxplm1 / 2;
    GrBitBlt(sc.Bitmapa, 0, 0, GrScreenContext(), Strip_col(left), sc.Ymin,
             Strip_col(left + sc.Wxplm1 + 1), sc.Ymax, GrWRITE);
    GrCustomLine(sc.Xri, sc.Ymin, sc.Xri, sc.Ymax, &sc.Gloxpl);
}

void Restore_strip(const Run& r) {
    const Screen& sc = r.sc;
    int64_t left = int64_t(sc.Xri) - sc.Wxplm1 / 2;
    GrBitBlt(GrScreenContext(), Strip_col(left), sc.Ymin, sc.Bitmapa, 0, 0, sc.Wxplm1 + 1, sc.Yami,
             GrWRITE);
}

void Draw_cut(std::string text, int x, int y, const GrTextOption& o) {
    text = Cut255(std::move(text));
    GrDrawString(text.c_str(), int(text.size()), x, y, &o);
}

}   // namespace

void Draw_cursor_line(Run& r) {
    r.sc.Xri = Data_to_col(r.sc, r.v, r.v.Xr);
    Save_strip_and_draw(r);
}

void Cursor_readout(Run& r) {
    const Screen& sc = r.sc;
    GrSetClipBox(sc.Xmin, sc.Ymax + 2, sc.Xmax, sc.Ymax + sc.Hei + 2);
    GrClearClipBox(r.s.Clrbg);
    GrSetClipBox(sc.Xmin, sc.Ymin, sc.Xmax, GrMaxY());
    const long double y = Value(r.t, r.v.Xr, r.Dv);
    int dd = r.s.Dd;
    std::string text = "y(" + Shortnumber(r.v.Xr, dd) + ")=" + Shortnumber(y, dd) +
                       "; y'=" + Shortnumber(r.Dv.d1, dd) + "; y''=" + Shortnumber(r.Dv.d2, dd) +
                       "; y'''=" + Shortnumber(r.Dv.d3, dd) +
                       "; finite integral=" + Shortnumber(r.Dv.integral, dd);
    Draw_cut(text, sc.Xmin + 1, sc.Ymhei - sc.Hei - 4, sc.Gtoxpl);
}

void Cursor_move(Run& r, bool left) {
    Screen& sc = r.sc;
    // 64-bit: a line left far outside the box by pan or zoom, or a large
    // Jmptimes, must not overflow the comparison.
    int64_t step = int64_t(Jump_step(r.s)) * r.Jmptimes;
    int64_t xri = sc.Xri;
    if (left ? sc.Xmin + step > xri : sc.Xmax - step < xri) return;
    Restore_strip(r);
    sc.Xri = int(left ? xri - step : xri + step);
    r.v.Xr = Col_to_data(sc, r.v, sc.Xri);
    Save_strip_and_draw(r);
}

void Pointer_readout(Run& r, int mx, int my) {
    const Screen& sc = r.sc;
    Clear_status_right(sc, r.s.Clrbg);
    GrSetClipBox(sc.Xmin, sc.Ymin, sc.Xmax, sc.Ymhei + 1);
    if (mx < sc.Xmin || mx > sc.Xmax || my < sc.Ymin || my > sc.Ymax) return;
    long double x = Col_to_data(sc, r.v, mx);
    long double y = Row_to_data(sc, r.v, my);
    int dd = r.s.Dd;
    Draw_cut(std::string("(") + Shortnumber(x, dd) + "," + Shortnumber(y, dd) + ")", sc.Xmax,
             sc.Ymhei - 2, sc.Gtopos);
}

void Calc_key(Run& r) {
    std::string name = r.cal.Cal ? r.cal.name : Read_calc_name();
    Calc_request(r.cal, name, r.s.P, r.s.Prms, r.v.Xr, r.t, r.Dv);
}
