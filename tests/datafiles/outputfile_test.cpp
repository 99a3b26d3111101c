// The output file's writers: exact bytes of the header, heads, rows, point
// lines and the last row, and the input/output report on failures.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>
#include "tests/support/tempdir.hpp"
#include "tests/support/same.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/outputfile.hpp"

namespace {

std::string Temp_name(const char* tag) {
    return testing::TempDir() + "outputfile_" + tag + "_" + std::to_string(getpid());
}

std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }

void Set_prms(std::string (&prms)[7], const std::string& data, const std::string& window) {
    const std::string given[7] = {"", data, "1", "2", "0", "0", window};
    std::copy(given + 1, given + 7, prms + 1);
}

TEST(Outputfile, WholeFileAtWidth13WithCurve) {
    std::string prms[7];
    Set_prms(prms, "data.dat", "3");
    Outfile out;
    out.name = Temp_name("p13");
    Splinevalues v{2, 0.5L, -1, 0, 1.25L};
    Interval_analysis a;
    a.A3 = 1;
    a.A2 = -2;
    a.A1 = 0.5L;
    a.A0 = 0;
    Out_begin(out, 13, prms, true);
    Out_curve_row(out, 13, 1.5L, v);
    Out_coef_head(out, 13);
    // The coefficient rows and point lines go as the program's blocks send
    // them: built as texts, then written.
    char line[Row_room];
    Out_text(out, {line, std::size_t(Coef_row_text(line, 13, 1, 2, a, v, 0.25L))});
    for (Marker m : {Marker{Kind_maximum, 1.5L}, Marker{Kind_minimum, -3}, Marker{Kind_flat, 0},
                     Marker{Kind_inflection_down, 100}, Marker{Kind_inflection_up, 1e100L}})
        Out_text(out, {line, std::size_t(Point_line_text(line, 13, m))});
    Out_last_row_and_close(out, 13, 2, v);
    EXPECT_EQ(out.f, nullptr);

    std::string expected =
        std::string(Version_text) +
        " calculated the followings:\n"
        "Task: data.dat x1 y2 r0 e0 3.\n"
        "\n"
        "  X" +
        Blanks(11) + "  Y" + Blanks(11) + "  Der1" + Blanks(8) + "  Der2" + Blanks(8) + "  Der3" +
        Blanks(8) + "  Int" + Blanks(9) +
        "\n"
        " 1.500000e+00  2.000000e+00  5.000000e-01 -1.000000e+00  0.000000e+00  1.250000e+00\n"
        "\n"
        "Data of Ax^3+Bx^2+Cx+D-s of spline:\n"
        "  Xmin" +
        Blanks(8) + "  Xmax" + Blanks(8) + "  A" + Blanks(11) + "  B" + Blanks(11) + "  C" +
        Blanks(11) + "  D" + Blanks(11) + "  Y(Xmin)" + Blanks(5) + "  Der1(Xmin)  " +
        "  Der2(Xmin)  " + "  Der3(Xmin)  " + "  Int(Xmin)   " + "  Err(Xmin)   " +
        "\n"
        " 1.000000e+00  2.000000e+00  1.000000e+00 -2.000000e+00  5.000000e-01  0.000000e+00"
        "  2.000000e+00  5.000000e-01 -1.000000e+00  0.000000e+00  1.250000e+00  2.500000e-01\n"
        "  Maximum at x= 1.500000e+00\n"
        "  Minimum at x=-3.000000e+00\n"
        "  Minimum at x= 0.000000e+00\n"
        "  Point of inflection at x= 1.000000e+02\n"
        "  Point of inflection at x= 1.00000e+100\n"
        " 2.000000e+00" +
        Blanks(71) + " 2.000000e+00  5.000000e-01 -1.000000e+00  0.000000e+00  1.250000e+00";
    EXPECT_TRUE(Same_bytes(Read_file(out.name), expected));
    std::remove(out.name.c_str());
}

// Without the curve the task line is followed by the coefficient table's empty
// line; at width 10 the three 12-character labels lose their parenthesis; an
// empty window leaves " ." at the end of the task line.
TEST(Outputfile, WidthTenWithoutCurve) {
    std::string prms[7];
    Set_prms(prms, "d", "");
    Outfile out;
    out.name = Temp_name("p10");
    Splinevalues v{1, 0, 0, 0, 0};
    Out_begin(out, 10, prms, false);
    Out_coef_head(out, 10);
    Out_last_row_and_close(out, 10, 3, v);
    std::string expected = std::string(Version_text) +
                           " calculated the followings:\n"
                           "Task: d x1 y2 r0 e0 .\n"
                           "\n"
                           "Data of Ax^3+Bx^2+Cx+D-s of spline:\n"
                           "  Xmin     "
                           "  Xmax     "
                           "  A        "
                           "  B        "
                           "  C        "
                           "  D        "
                           "  Y(Xmin)  "
                           "  Der1(Xmin"
                           "  Der2(Xmin"
                           "  Der3(Xmin"
                           "  Int(Xmin)"
                           "  Err(Xmin)"
                           "\n"
                           " 3.000e+00" +
                           Blanks(56) + " 1.000e+00  0.000e+00  0.000e+00  0.000e+00  0.000e+00";
    EXPECT_TRUE(Same_bytes(Read_file(out.name), expected));
    std::remove(out.name.c_str());
}

TEST(Outputfile, TaskLineIsNeverCut) {
    std::string prms[7];
    std::string longname(400, 'n');
    Set_prms(prms, longname, "");
    Outfile out;
    out.name = Temp_name("long");
    Out_begin(out, 13, prms, false);
    Out_last_row_and_close(out, 13, 0, Splinevalues{});
    std::string text = Read_file(out.name);
    EXPECT_NE(text.find("Task: " + longname + " x1 y2 r0 e0 .\n"), std::string::npos);
    std::remove(out.name.c_str());
}

// A new file replaces the old one from its first line.
TEST(Outputfile, CreatedAnew) {
    std::string prms[7];
    Set_prms(prms, "d", "");
    Outfile out;
    out.name = Temp_name("anew");
    { std::ofstream(out.name) << std::string(5000, '#'); }
    Out_begin(out, 13, prms, false);
    Out_last_row_and_close(out, 13, 0, Splinevalues{});
    EXPECT_EQ(Read_file(out.name).find('#'), std::string::npos);
    std::remove(out.name.c_str());
}

// Megabytes of rows are handed on to the disk as they are written, from the
// start in every pass; the file holds the same bytes. A device that takes no
// such hint (/dev/null) is written all the same.
TEST(Outputfile, ManyRowsHandedOnAsTheyGo) {
    std::string prms[7];
    Set_prms(prms, "d", "");
    for (const std::string& name : {Temp_name("many"), std::string("/dev/null")}) {
        for (int pass = 0; pass < 2; ++pass) {
            Outfile out;
            out.name = name;
            Out_begin(out, 20, prms, true);
            const long long header = out.written;
            std::string rows;
            for (int i = 0; i < 30000; ++i) {
                Splinevalues v{i * 0.5L, 1, 2, 3, 4};
                char line[Row_room];
                rows.append(line, std::size_t(Curve_row_text(line, 20, i, v)));
                Out_curve_row(out, 20, i, v);
            }
            EXPECT_EQ(out.written, header + static_cast<long long>(rows.size()));
            EXPECT_GT(out.handed, 2 << 20);
            EXPECT_EQ(out.handed % 4096, 0);
            EXPECT_LE(out.handed, out.written);
            Out_last_row_and_close(out, 20, 0, Splinevalues{});
            if (name != "/dev/null") {
                const std::string text = Read_file(name);
                EXPECT_TRUE(Same_bytes(text.substr(std::size_t(header), rows.size()), rows));
            }
        }
    }
    std::remove(Temp_name("many").c_str());
}

TEST(OutputfileDeath, CreateAndWriteFailuresAreTheInputOutputReport) {
    std::string prms[7];
    Set_prms(prms, "d", "");
    Outfile dir;
    dir.name = testing::TempDir();   // a directory cannot be created as a file
    EXPECT_EXIT(Out_begin(dir, 13, prms, true), testing::ExitedWithCode(42), "create");
    Outfile full;
    full.name = "/dev/full";
    EXPECT_EXIT(Out_begin(full, 13, prms, true), testing::ExitedWithCode(42), "write");
}

}   // namespace
