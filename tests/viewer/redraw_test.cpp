// The full redraw pass on the memory driver: the output file written during the
// pass (exact bytes on a four-point fixture with known extrema), the switches,
// pan and zoom passes that neither refit nor write, the stop at the iteration
// limit, the curve sampling's guards, and what the pass draws.
#include <cmath>
#include <limits>
#include "datafiles/logfile.hpp"
#include "datafiles/outputfile.hpp"
#include "redraw_fixture.hpp"
#include "tests/support/same.hpp"
#include "viewer/redraw.hpp"
#include "viewer/view.hpp"

namespace {

// The natural cubic spline through (0,0), (1,1), (2,0), (3,0) (errors 0 make the
// fit interpolate): second derivatives -3.6 and 2.4 at the inner knots; a
// maximum at sqrt(8/9), inflections at 0, 1.6 and 3, a minimum at 3 - sqrt(1/3).
const std::vector<long double> fx = {0, 1, 2, 3}, fy = {0, 1, 0, 0}, fd = {0, 0, 0, 0};

const std::string head_and_task = std::string(Version_text) +
                                  " calculated the followings:\n"
                                  "Task: fixture.dat x1 y2 r0 e0 .\n";
const std::string coef_head =
    "\n"
    "Data of Ax^3+Bx^2+Cx+D-s of spline:\n"
    "  Xmin" +
    Blanks(8) + "  Xmax" + Blanks(8) + "  A" + Blanks(11) + "  B" + Blanks(11) + "  C" +
    Blanks(11) + "  D" + Blanks(11) + "  Y(Xmin)" + Blanks(5) + "  Der1(Xmin)  " +
    "  Der2(Xmin)  " + "  Der3(Xmin)  " + "  Int(Xmin)   " + "  Err(Xmin)   " + "\n";
const std::string row1 =
    " 0.000000e+00  1.000000e+00 -6.000000e-01  0.000000e+00  1.600000e+00  0.000000e+00"
    "  0.000000e+00  1.600000e+00  0.000000e+00  0.000000e+00  0.000000e+00  0.000000e+00\n";
const std::string row2 =
    " 1.000000e+00  2.000000e+00  1.000000e+00 -4.800000e+00  6.400000e+00 -1.600000e+00"
    "  1.000000e+00 -2.000000e-01 -3.600000e+00  6.000000e+00  6.500000e-01  0.000000e+00\n";
const std::string row3 =
    " 2.000000e+00  3.000000e+00 -4.000000e-01  3.600000e+00 -1.040000e+01  9.600000e+00"
    "  0.000000e+00 -8.000000e-01  2.400000e+00 -2.400000e+00  1.200000e+00  0.000000e+00\n";
const std::string points1 =
    "  Maximum at x= 9.428090e-01\n"
    "  Point of inflection at x= 0.000000e+00\n";
const std::string points2 = "  Point of inflection at x= 1.600000e+00\n";
const std::string points3 =
    "  Minimum at x= 2.422650e+00\n"
    "  Point of inflection at x= 3.000000e+00\n";
const std::string last_row =
    " 3.000000e+00" + Blanks(71) +
    " 0.000000e+00  4.000000e-01  0.000000e+00  0.000000e+00  1.100000e+00";

std::string Curve_rows_of(const std::string& text, std::vector<std::string>& rows) {
    std::size_t at = text.find("  Int ");
    if (at == std::string::npos) return text;
    at = text.find('\n', at) + 1;
    std::size_t end = text.find("\n\n", at);
    std::istringstream in(text.substr(at, end + 1 - at));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return text.substr(0, text.find("\n\n") + 1) + text.substr(end + 1);
}

TEST(Redraw, OutputFileExactBytes) {
    Memory_run m(fx, fy, fd);
    m.r.s.Crv = false;
    Full_pass(m.r);
    EXPECT_EQ(m.r.out.f, nullptr);
    EXPECT_TRUE(Same_bytes(m.Out_text(), head_and_task + coef_head + row1 + points1 + row2 +
                                             points2 + row3 + points3 + last_row));
}

TEST(Redraw, ShowCalculusNoWritesNoPointLines) {
    Memory_run m(fx, fy, fd);
    m.r.s.Crv = false;
    m.r.s.Dra = false;
    Full_pass(m.r);
    EXPECT_TRUE(
        Same_bytes(m.Out_text(), head_and_task + coef_head + row1 + row2 + row3 + last_row));
}

// The curve table runs from X[1] to exactly one row at X[N], x increasing;
// the rest of the file is as without it.
TEST(Redraw, CurveTableFromFirstToLastKnot) {
    Memory_run m(fx, fy, fd);
    Full_pass(m.r);
    std::vector<std::string> rows;
    std::string rest = Curve_rows_of(m.Out_text(), rows);
    EXPECT_TRUE(Same_bytes(rest, head_and_task + coef_head + row1 + points1 + row2 + points2 +
                                     row3 + points3 + last_row));
    ASSERT_GE(rows.size(), 200u);
    EXPECT_EQ(rows.front().substr(0, 27), " 0.000000e+00  0.000000e+00");
    EXPECT_EQ(rows.back().substr(0, 27), " 3.000000e+00  0.000000e+00");
    long double prev = -1;
    int at_last = 0;
    for (const std::string& row : rows) {
        ASSERT_EQ(row.size(), 6u * 13 + 5) << row;
        long double x = std::strtold(row.substr(0, 13).c_str(), nullptr);
        EXPECT_GT(x, prev) << row;
        prev = x;
        at_last += row.substr(0, 13) == " 3.000000e+00";
    }
    EXPECT_EQ(at_last, 1);
}

// A pan or zoom pass draws from the existing fit: no refit, no output file.
TEST(Redraw, PanPassNeitherRefitsNorWrites) {
    Memory_run m(fx, fy, fd);
    Full_pass(m.r);
    const std::string first = m.Out_text();
    const long double b1 = m.r.t.A(1, 1);
    for (int i = 1; i <= m.r.t.N; ++i) m.r.t.D[i] = 5;   // a refit would change the curve
    m.r.v.Tf = false;
    m.r.Ci = 'x';
    Full_pass(m.r);
    EXPECT_EQ(m.r.t.A(1, 1), b1);
    EXPECT_TRUE(Same_bytes(m.Out_text(), first));
}

TEST(RedrawDeath, IterationLimitLeavesTheHeaderOnly) {
    Memory_run m(fx, fy, {0.1L, 0.1L, 0.1L, 0.1L});
    m.r.s.Im = 1;
    EXPECT_EXIT(Full_pass(m.r), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(Same_bytes(m.Out_text(), head_and_task + "\n" + "  X" + Blanks(11) + "  Y" +
                                             Blanks(11) + "  Der1" + Blanks(8) + "  Der2" +
                                             Blanks(8) + "  Der3" + Blanks(8) + "  Int" +
                                             Blanks(9) + "\n"));
    std::string log = Read_file(m.dir.file("tarvel.log"));
    EXPECT_GE(log.size(), 29u);
    EXPECT_EQ(log.substr(log.size() - 29), "1 iterations are not enough!\n");
}

// The sampling always ends with one sample at X[N]: a zero view height, a
// slope that is not a number, and a step lost to rounding at a huge x.
TEST(Redraw, SamplingAlwaysReachesTheLastKnot) {
    struct Case {
        const char* what;
        std::vector<long double> xs, ys;
        bool zero_height, nan_slope;
        std::size_t min_rows, max_rows;
    };
    const long double huge = std::ldexp(1.0L, 64);
    const Case cases[] = {
        {"all y equal, Yd = 0", {0, 1, 2}, {5, 5, 5}, true, false, 200, 202},
        {"slope not a number", {0, 1, 2}, {0, 1, 0}, false, true, 200, 202},
        {"step below the rounding of x", {huge, huge + 2}, {0, 1}, false, false, 2, 2},
    };
    for (const Case& c : cases) {
        Memory_run m(c.xs, c.ys, std::vector<long double>(c.xs.size(), 0.1L));
        Full_pass(m.r);   // the first fit
        m.r.v.Tf = true;
        m.r.Ci = 'x';
        if (c.zero_height) m.r.v.Yd = 0;
        if (c.nan_slope)
            for (int i = 1; i <= m.r.t.N; ++i) m.r.t.A(i, 1) = std::nanl("");
        Full_pass(m.r);
        std::vector<std::string> rows;
        Curve_rows_of(m.Out_text(), rows);
        EXPECT_GE(rows.size(), c.min_rows) << c.what;
        EXPECT_LE(rows.size(), c.max_rows) << c.what;
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_EQ(rows.back().substr(0, 13),
                  Read_file(m.r.out.name).substr(Read_file(m.r.out.name).rfind('\n') + 1, 13))
            << c.what;
    }
}

// The curve rows of a plain loop of the step formula over the run's fit and
// view, written by the output file's own row writer; screen_slope gets the
// steepest |y'| * Xd / Yd met.
std::vector<std::string> Plain_step_rows(Memory_run& m, long double& screen_slope) {
    ::Run& r = m.r;
    const Tables& t = r.t;
    Outfile plain;
    plain.name = m.dir.file("plain.txt");
    plain.f = std::fopen(plain.name.c_str(), "w");
    screen_slope = 0;
    for (long double z = t.X[1];;) {
        Value(t, z, r.Dv);
        Out_curve_row(plain, r.s.P, z, r.Dv);
        if (z == t.X[t.N]) break;
        screen_slope = std::max(screen_slope, std::fabs(r.Dv.d1) * r.v.Xd / r.v.Yd);
        z = z + r.v.Dif / (1 + std::fabs(r.Dv.d1) * r.v.Xd / r.v.Yd);
        if (z >= t.X[t.N]) z = t.X[t.N];
    }
    std::fclose(plain.f);
    std::vector<std::string> rows;
    std::istringstream in(Read_file(plain.name));
    for (std::string line; std::getline(in, line);) rows.push_back(line);
    return rows;
}

// A step of tanh(k (x - 1.5)) through points 0.1 apart, and 0.05 / k apart
// where it climbs.
void Tanh_step(long double k, std::vector<long double>& xs, std::vector<long double>& ys) {
    for (int i = 0; i <= 30; ++i)
        if (i != 15) xs.push_back(i * 0.1L);
    for (int j = -20; j <= 20; ++j) xs.push_back(1.5L + j * 0.05L / k);
    std::sort(xs.begin(), xs.end());
    for (long double x : xs) ys.push_back(std::tanh(k * (x - 1.5L)));
}

// Where the curve is steeper than 1000 on the screen, the samples still take
// every step as the formula gives it, however short: a fresh view of a steep
// step, and a gentler one after zooms in y and x. Rows with 20 digits.
TEST(Redraw, CurveRowsFollowTheStepFormulaWhereSteep) {
    struct Case {
        const char* what;
        long double k, y_shrink, x_shrink;
    };
    const Case cases[] = {
        {"steep step", 1000, 1, 1},
        {"zoomed in y and x", 300, 1.0L / 8, 0.5L},
    };
    for (const Case& c : cases) {
        std::vector<long double> xs, ys;
        Tanh_step(c.k, xs, ys);
        Memory_run m(xs, ys, std::vector<long double>(xs.size(), 0));
        ::Run& r = m.r;
        r.s.P = 26;
        r.v.Yd = r.v.Yd * c.y_shrink;
        r.v.Xd = r.v.Xd * c.x_shrink;
        r.v.Dif = r.v.Dif * c.x_shrink;
        Full_pass(r);
        long double steepest = 0;
        const std::vector<std::string> want = Plain_step_rows(m, steepest);
        EXPECT_GT(steepest, 1000) << c.what;
        std::vector<std::string> rows;
        Curve_rows_of(m.Out_text(), rows);
        EXPECT_EQ(rows.size(), want.size()) << c.what;
        for (std::size_t i = 0; i < std::min(rows.size(), want.size()); ++i)
            ASSERT_EQ(rows[i], want[i]) << c.what << ", row " << i;
    }
}

// Past its budget a pass is walked with its own step rule: runaway data (a
// step of 1e-33 at the start), and views far narrower than the data range,
// one far narrower than a millionth of it. The walk ends with one sample at
// X[N], takes at most about 3,250,000 samples, and its samples lie at most Dif
// apart wherever they span part of the visible x range.
TEST(Redraw, SamplingPastItsBudgetEndsAndStaysFineOnScreen) {
    struct Case {
        const char* what;
        std::vector<long double> xs, ys;
        long double step;   // SizingStep
        std::string keys;
    };
    std::vector<long double> rx, ry;
    for (int i = 0; i < 50; ++i) {
        rx.push_back(i);
        ry.push_back(i % 7 + 0.5L);
    }
    rx.push_back(1e30L);
    ry.push_back(1);
    const Case cases[] = {
        {"points 0 to 49 and 1e30", rx, ry, 0.04L, ""},
        {"two zooms by 2e-5", fx, fy, 0.49999L, "xx"},
        {"200 zooms by 0.92 in x, 20 in y", fx, fy, 0.04L,
         std::string(200, 'x') + std::string(20, 'y')},
    };
    for (const Case& c : cases) {
        Memory_run m(c.xs, c.ys, std::vector<long double>(c.xs.size(), 0));
        ::Run& r = m.r;
        const Tables& t = r.t;
        r.s.Sizstp = c.step;
        View_zoom_factors(r.v, c.step);
        Refit(r);
        for (char key : c.keys) Pan_or_zoom(r.v, r.s, key);
        const View& v = r.v;
        const Curve_steps steps = Curve_steps_for(v, t.X[1], t.X[t.N]);
        long taken = 0, wide_gaps = 0;
        long double z = t.X[1];
        for (bool last = false; !last;) {
            Value(t, z, r.Dv);
            long double next = Next_sample_x(steps, v, ++taken, z, r.Dv.d1);
            if (!(next > z) || next >= t.X[t.N]) {
                next = t.X[t.N];
                last = true;
            }
            if (next >= v.Xi && z <= v.Xi + v.Xd && next - z > v.Dif) ++wide_gaps;
            z = next;
            ASSERT_LT(taken, 3300000) << c.what;
        }
        EXPECT_GT(taken, Sample_budget) << c.what;
        EXPECT_EQ(wide_gaps, 0) << c.what;
    }
}

TEST(Redraw, DrawsPointsCurveMarkersAndStatus) {
    Memory_run m(fx, fy, fd);
    ::Run& r = m.r;
    Full_pass(r);
    const Screen& sc = r.sc;
    // The point (2, 0) and the curve near it.
    int xp = Data_to_col(sc, r.v, 2), yp = Data_to_row(sc, r.v, 0);
    EXPECT_GT(m.Count(r.s.Clrsym, xp - 4, yp - 4, xp + 4, yp + 4), 0);
    EXPECT_GT(m.Count(r.s.Clrlin, xp - 4, sc.Ymin, xp + 4, sc.Ymax), 0);
    // The maximum hangs from the top of the box; the minimum stands on its bottom.
    long double x_max = std::sqrt(8.0L / 9.0L), x_min = 3 - std::sqrt(1.0L / 3.0L);
    int col = Data_to_col(sc, r.v, x_max), row = Data_to_row(sc, r.v, Value(r.t, x_max, r.Dv));
    EXPECT_EQ(m.Pixel(col, sc.Ymin + 1), r.s.Clrcal);
    EXPECT_GT(m.Count(r.s.Clrcal, col, sc.Ymin + 1, col, row), 0);
    EXPECT_EQ(m.Count(r.s.Clrcal, col, row + 4, col, sc.Ymax), 0);
    col = Data_to_col(sc, r.v, x_min);
    row = Data_to_row(sc, r.v, Value(r.t, x_min, r.Dv));
    EXPECT_GT(row, sc.Ymax);   // the curve's minimum lies below the box
    EXPECT_EQ(m.Pixel(col, sc.Ymax - 1), r.s.Clrcal);
    EXPECT_EQ(m.Count(r.s.Clrcal, col, sc.Ymin, col, sc.Ymax - 3), 0);
    // The cursor line at the middle of the data, and the status text.
    EXPECT_EQ(sc.Xri, Data_to_col(sc, r.v, 1.5L));
    EXPECT_EQ(m.Pixel(sc.Xri, sc.Ymin), r.s.Clrxpl);
    EXPECT_GT(sc.Bw, 0);
    EXPECT_GT(m.Count(r.s.Clrtxt, sc.Xmin - 1, sc.Ymhei - sc.Hei, sc.Xmin - 1 + sc.Bw, sc.Ymhei),
              0);
    // Nothing of the pass outside the graph box but the status line.
    EXPECT_EQ(m.Count(r.s.Clrlin, 0, sc.Ymax + 2, GrMaxX(), GrMaxY()), 0);
}

}   // namespace
