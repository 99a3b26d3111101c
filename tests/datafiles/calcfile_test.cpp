// The calc file: exact bytes of the header and rows, created anew at the first
// request, one flushed row per request, and the input/output report.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "datafiles/logfile.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/same.hpp"
#include "datafiles/calcfile.hpp"
#include "numerics/spline.hpp"

namespace {

std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }

// Three points on the line y = 1 + 2x, fitted: the curve is that line.
struct Line_fit {
    Tables t;
    Line_fit() {
        const int n = 3;
        for (Datamatrix* m : {&t.X, &t.Y, &t.D}) {
            m->hi = n;
            m->e = std::make_unique<long double[]>(n);
        }
        // A gets rows 0 to n by 5 entries and R rows 0 to n by 7, the room Smooth_spline works in.
        t.A.hi = n;
        t.A.e = std::make_unique<long double[]>((n + 1) * 5);
        t.R.hi = n;
        t.R.e = std::make_unique<long double[]>((n + 1) * 7);
        t.N = t.Nmax = n;
        for (int i = 1; i <= n; ++i) {
            t.X[i] = i - 1;
            t.Y[i] = 1 + 2 * (i - 1);
            t.D[i] = 0.1L;
        }
        int code = -1;
        Smooth_spline(n, 1000, code, t.X, t.Y, t.D, t.A, t.R, n - 1);
    }
};

struct Calc : testing::Test {
    Line_fit fit;
    // Index 0 is unused. Entries 1 to 6 fill the header's parameter list, where the empty sixth
    // entry leaves a trailing blank before the closing quote.
    std::string prms[7] = {"", "pts.dat", "1", "2", "0", "0", ""};
    // The process id keeps concurrently running test programs from sharing the file, and the
    // destructor removes it.
    std::string name = testing::TempDir() + "calc_" + std::to_string(getpid()) + ".cal";
    Splinevalues Dv;
    ~Calc() override { std::remove(name.c_str()); }
};

TEST_F(Calc, HeaderAndRowsAtWidth13) {
    { std::ofstream(name) << "rows of an earlier run\n"; }
    Calcfile cal;
    Calc_request(cal, name, 13, prms, 0.5L, fit.t, Dv);
    // Once open, the file keeps its first name, so this request writes a second row for 0.5 into
    // the same file.
    Calc_request(cal, "ignored-after-the-first", 13, prms, 0.5L, fit.t, Dv);
    Calc_request(cal, name, 13, prms, 2.5L, fit.t, Dv);
    // For y = 1 + 2x at x = 0.5: y = 2, the first derivative is 2, the higher ones are 0, and the
    // integral from 0 is 0.5 + 0.25 = 0.75. At 2.5 the integral is 2.5 + 6.25 = 8.75.
    std::string row1 =
        " 5.000000e-01  2.000000e+00  2.000000e+00  0.000000e+00  0.000000e+00"
        "  7.500000e-01\n";
    std::string expected =
        std::string(Version_text) +
        " calculated the next user required values \n"
        "(with the \"pts.dat x1 y2 r0 e0 \" parameters):\n"
        "  X" +
        Blanks(11) + "  Y" + Blanks(11) + "  Der1" + Blanks(8) + "  Der2" + Blanks(8) + "  Der3" +
        Blanks(8) + "  Int" + Blanks(9) + "\n" + row1 + row1 +
        " 2.500000e+00  6.000000e+00  2.000000e+00  0.000000e+00  0.000000e+00  8.750000e+00\n";
    // Every row is in the file before the close.
    EXPECT_TRUE(Same_bytes(Read_file(name), expected));
    Calc_close(cal);
    EXPECT_TRUE(Same_bytes(Read_file(name), expected));
}

// Width 26 prints 19 digits after the point and widens every header column to match. At x = 0, y
// is 1 and the integral is 0.
TEST_F(Calc, HeaderAtWidth26) {
    prms[6] = std::string("4");
    Calcfile cal;
    Calc_request(cal, name, 26, prms, 0, fit.t, Dv);
    Calc_close(cal);
    std::string expected =
        std::string(Version_text) +
        " calculated the next user required values \n"
        "(with the \"pts.dat x1 y2 r0 e0 4\" parameters):\n"
        "  X" +
        Blanks(24) + "  Y" + Blanks(24) + "  Der1" + Blanks(21) + "  Der2" + Blanks(21) + "  Der3" +
        Blanks(21) + "  Int" + Blanks(22) +
        "\n"
        " 0.0000000000000000000e+00  1.0000000000000000000e+00  2.0000000000000000000e+00"
        "  0.0000000000000000000e+00  0.0000000000000000000e+00  0.0000000000000000000e+00\n";
    EXPECT_TRUE(Same_bytes(Read_file(name), expected));
}

// A directory as the name fails at creation and /dev/full fails at the write. Both end the run
// with exit code 42 and the input/output report.
TEST(CalcDeath, CreateAndWriteFailuresAreTheInputOutputReport) {
    Line_fit fit;
    std::string prms[7] = {"", "d", "1", "2", "0", "0", ""};
    Splinevalues Dv;
    Calcfile dir;
    EXPECT_EXIT(Calc_request(dir, testing::TempDir(), 13, prms, 0, fit.t, Dv),
                testing::ExitedWithCode(42), "create");
    Calcfile full;
    EXPECT_EXIT(Calc_request(full, "/dev/full", 13, prms, 0, fit.t, Dv),
                testing::ExitedWithCode(42), "write");
}

}   // namespace
