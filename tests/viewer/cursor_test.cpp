// The cursor line and read-outs on the memory driver: moves by whole steps and
// their refusal at the box edges, the strip restored exactly, the read-out
// texts, and the calc-file rows that F3 appends at the cursor.
#include <cmath>
#include "config/lookup.hpp"
#include "datafiles/numtext.hpp"
#include "redraw_fixture.hpp"
#include "tests/support/same.hpp"
#include "viewer/cursor.hpp"
#include "viewer/mainloop.hpp"
#include "viewer/redraw.hpp"
#include "viewer/shortnumber.hpp"

namespace {

// Eleven points on y = 1 + 2x; the view is set so that column Xmin + k shows
// x = k - 100, so whole pixel steps are whole data steps.
struct Line_run : Memory_run {
    explicit Line_run(int wthxpl = 1)
        : Memory_run(Xs(), Ys(), std::vector<long double>(11, 0.1L), wthxpl) {
        r.v.Xi = -100;
        r.v.Xd = r.sc.Xami;
        r.v.Xa = r.v.Xi + r.v.Xd;
        r.v.Dif = r.v.Xd / 204;
    }
    static std::vector<long double> Xs() {
        std::vector<long double> v;
        for (int i = 0; i <= 10; ++i) v.push_back(i);
        return v;
    }
    static std::vector<long double> Ys() {
        std::vector<long double> v;
        for (int i = 0; i <= 10; ++i) v.push_back(1 + 2 * i);
        return v;
    }
    // The first pass with the cursor line at column col.
    void Pass_at(int col) {
        r.v.Xr = Col_to_data(r.sc, r.v, col);
        Full_pass(r);
        r.v.Tf = false;
        r.Ci = 'x';
    }
    void Move(bool left, int times = 1) {
        r.Jmptimes = times;
        Cursor_move(r, left);
        Cursor_readout(r);
    }
};

TEST(Cursor, MovesByWholeStepsAndStopsAtTheEdges) {
    struct Case {
        const char* what;
        int jump, from_min, from_max;   // start column: Xmin + from_min, or Xmax - from_max
        bool left;
        int presses;
        int end_offset;   // end column relative to the start
    };
    const Case cases[] = {
        {"F1 three times from Xmin + 2, JumpSize 1", 1, 2, 0, true, 3, -2},
        {"right at Xmax - 3 with JumpSize 4 is refused", 4, -1, 3, false, 1, 0},
        {"left at Xmax - 3 with JumpSize 4", 4, -1, 3, true, 1, -4},
        {"from right of the box: right refused", 1, -1, -10, false, 2, 0},
        {"from right of the box: left one step nearer", 1, -1, -10, true, 2, -2},
        {"from left of the box: left refused", 1, -5, 0, true, 1, 0},
        {"JumpSize below 1 moves by single pixels", 0, 10, 0, true, 2, -2},
    };
    for (const Case& c : cases) {
        Line_run m;
        m.r.s.Jmpsiz = c.jump;
        int start = c.from_min != -1 ? m.r.sc.Xmin + c.from_min : m.r.sc.Xmax - c.from_max;
        m.Pass_at(start);
        ASSERT_EQ(m.r.sc.Xri, start) << c.what;
        const long double xr0 = m.r.v.Xr;
        for (int i = 0; i < c.presses; ++i) m.Move(c.left);
        EXPECT_EQ(m.r.sc.Xri, start + c.end_offset) << c.what;
        if (c.end_offset != 0)
            EXPECT_EQ(m.r.v.Xr, Col_to_data(m.r.sc, m.r.v, start + c.end_offset)) << c.what;
        else EXPECT_EQ(m.r.v.Xr, xr0) << c.what;
    }
}

// A step of 0 (a click less than one JumpSize from the line) redraws the line
// in place and sets Xr to its column's data x.
TEST(Cursor, ZeroStepSetsXrToTheColumn) {
    Line_run m;
    m.r.v.Xr = 5.3L;
    Full_pass(m.r);
    const auto before = m.Box_copy();
    m.Move(true, 0);
    EXPECT_EQ(m.r.v.Xr, Col_to_data(m.r.sc, m.r.v, m.r.sc.Xri));
    EXPECT_EQ(m.r.v.Xr, 5.0L);
    EXPECT_TRUE(Same_pixels(m.Box_copy(), before));
}

// The strip under the line is put back exactly: the graph box after a move is
// the graph without the line at the old place, and a move and back gives the
// same screen.
TEST(Cursor, StripRestoredExactly) {
    for (int width : {1, 3, 4}) {
        Line_run m(width);
        const Screen& sc = m.r.sc;
        m.Pass_at(sc.Xmax + 1000);   // the graph without a visible line
        const auto bare = m.Screen_copy();
        GrSetClipBox(sc.Xmin, sc.Ymin, sc.Xmax, sc.Ymax);
        GrClearClipBox(m.r.s.Clrbg);
        m.Pass_at(sc.Xmin + 105);   // on the data (x = 5)
        const auto with_line = m.Box_copy();
        EXPECT_EQ(m.Pixel(sc.Xmin + 105, sc.Ymin + 10), m.r.s.Clrxpl);
        m.Move(false, 20);
        const auto moved = m.Screen_copy();
        const int w = GrMaxX() + 1;
        for (int y = sc.Ymin; y <= sc.Ymax; ++y)
            for (int x = sc.Xmin + 100; x <= sc.Xmin + 110; ++x)
                ASSERT_EQ(moved[std::size_t(y) * w + x], bare[std::size_t(y) * w + x])
                    << "width " << width << " at " << x << "," << y;
        m.Move(true, 20);
        EXPECT_TRUE(Same_pixels(m.Box_copy(), with_line)) << "width " << width;
    }
}

TEST(Cursor, ReadoutShowsTheCurveAtTheCursor) {
    Line_run m;
    const Screen& sc = m.r.sc;
    m.Pass_at(sc.Xmin + 105);
    Cursor_readout(m.r);
    // The text drawn again in its place changes no pixel: the band shows it.
    auto shows = [&](const std::string& text) {
        const auto before = m.Screen_copy();
        GrDrawString(text.c_str(), int(text.size()), sc.Xmin + 1, sc.Ymhei - sc.Hei - 4,
                     &sc.Gtoxpl);
        return m.Screen_copy() == before;
    };
    const std::string text = "y(5)=11; y'=2; y''=0; y'''=0; finite integral=30";
    EXPECT_TRUE(shows(text));
    const int width = GrStringWidth(text.c_str(), int(text.size()), &sc.Gtoxpl);
    int rightmost = -1;
    for (int x = sc.Xmin; x <= sc.Xmax; ++x)
        if (m.Count(m.r.s.Clrxpl, x, sc.Ymax + 2, x, sc.Ymax + sc.Hei + 2) > 0) rightmost = x;
    EXPECT_LT(rightmost, sc.Xmin + 1 + width);
    EXPECT_GT(rightmost, sc.Xmin + 1 + width - 12);
    // A move left redraws the band with the new values, which are shorter here.
    m.Move(true, 1);
    const std::string shorter = "y(4)=9; y'=2; y''=0; y'''=0; finite integral=20";
    EXPECT_TRUE(shows(shorter));
    EXPECT_EQ(m.Count(m.r.s.Clrxpl,
                      sc.Xmin + 1 + GrStringWidth(shorter.c_str(), int(shorter.size()), &sc.Gtoxpl),
                      sc.Ymax + 2, sc.Xmax, sc.Ymax + sc.Hei + 2),
              0);
}

TEST(Cursor, PointerReadoutInsideTheBoxOnly) {
    Line_run m;
    const Screen& sc = m.r.sc;
    m.Pass_at(sc.Xmin + 105);
    const int y1 = sc.Ymhei + 1 - sc.Hei, y2 = sc.Ymhei + 1;
    auto shown = [&] { return m.Count(m.r.s.Clrtxt, sc.Bw + 2, y1, sc.Xmax, y2); };
    struct Case {
        int mx, my;
        bool inside;
    };
    const Case cases[] = {
        {300, 200, true},          {sc.Xmin, sc.Ymin, true},   {sc.Xmax, sc.Ymax, true},
        {sc.Xmin - 1, 200, false}, {300, sc.Ymax + 1, false},  {300, sc.Ymax + 5, false},
        {sc.Xmax + 1, 200, false}, {300, GrMaxY() - 2, false},
    };
    for (const Case& c : cases) {
        Pointer_readout(m.r, c.mx, c.my);
        EXPECT_EQ(shown() > 0, c.inside) << c.mx << "," << c.my;
    }
    // The text ends at Xmax and shows the data position of the pixel.
    Pointer_readout(m.r, sc.Xmin + 105, sc.Ymin);
    const std::string text = "(5," + Shortnumber(m.r.v.Yi + m.r.v.Yd, m.r.s.Dd) + ")";
    const int width = GrStringWidth(text.c_str(), int(text.size()), &sc.Gtopos);
    EXPECT_GT(m.Count(m.r.s.Clrtxt, sc.Xmax - 3, y1, sc.Xmax, y2), 0);
    EXPECT_EQ(m.Count(m.r.s.Clrtxt, sc.Bw + 2, y1, sc.Xmax - width - 1, y2), 0);
    // The status text left of Bw stays.
    EXPECT_GT(m.Count(m.r.s.Clrtxt, sc.Xmin - 1, y1, sc.Bw, y2), 0);
}

// F3 after moves: the rows hold the cursor's x and the line's values there;
// two requests without a move give two equal rows; after a smoothing key the
// row at the same x holds the new fit's values.
TEST(Cursor, CalcRowsAfterMovesAndSmoothing) {
    Line_run m;
    const std::string cal = m.dir.file("cursor.cal");
    { std::ofstream(m.dir.file("tarvelgx.cfg")) << "[Tarvel]\nCalcDataFileName=" << cal << "\n"; }
    Lookup_set_program_name(m.dir.file("tarvelgx").c_str());
    m.Pass_at(m.r.sc.Xmin + 105);
    m.Move(true);
    Calc_key(m.r);
    Calc_key(m.r);
    m.Move(false, 3);
    Calc_key(m.r);
    const std::string head = std::string(Version_text) +
                             " calculated the next user required values \n"
                             "(with the \"fixture.dat x1 y2 r0 e0 \" parameters):\n"
                             "  X" +
                             Blanks(11) + "  Y" + Blanks(11) + "  Der1" + Blanks(8) + "  Der2" +
                             Blanks(8) + "  Der3" + Blanks(8) + "  Int" + Blanks(9) + "\n";
    const std::string at4 =
        " 4.000000e+00  9.000000e+00  2.000000e+00  0.000000e+00  0.000000e+00  2.000000e+01\n";
    const std::string at7 =
        " 7.000000e+00  1.500000e+01  2.000000e+00  0.000000e+00  0.000000e+00  5.600000e+01\n";
    EXPECT_TRUE(Same_bytes(Read_file(cal), head + at4 + at4 + at7));

    // A bent curve: y = x^2 at 0 .. 10 with errors 1, then "5".
    Memory_run b({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {0, 1, 4, 9, 16, 25, 36, 49, 64, 81, 100},
                 std::vector<long double>(11, 1));
    b.r.cal = Calcfile{};
    Full_pass(b.r);
    Calc_key(b.r);
    Smoothing_key(b.r.t, b.r.last_smoothing, '5');
    b.r.Ci = '5';
    b.r.v.Tf = true;
    Full_pass(b.r);
    Calc_key(b.r);
    Calc_close(b.r.cal);
    std::string text = Read_file(cal);
    std::size_t r2 = text.rfind('\n', text.size() - 2) + 1, r1 = text.rfind('\n', r2 - 2) + 1;
    const std::string row1 = text.substr(r1, r2 - r1), row2 = text.substr(r2);
    EXPECT_EQ(row1.substr(0, 13), row2.substr(0, 13));     // same x
    EXPECT_NE(row1.substr(14, 13), row2.substr(14, 13));   // another y
    EXPECT_EQ(row2.substr(14, 13), Realtext(Value(b.r.t, b.r.v.Xr, b.r.Dv), 13));
    Calc_close(m.r.cal);
}

}   // namespace
