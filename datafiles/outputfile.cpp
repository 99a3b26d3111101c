// The output file, written anew by every refitting redraw pass: the header,
// the optional curve table, the coefficient table with the extremum and
// inflection lines, and the last row, which ends without a line feed.
// Entry points: Out_begin, Out_curve_row, Out_coef_head, Out_text with the
// texts of Coef_row_text and Point_line_text, Out_last_row_and_close.
//
// Every line is handed to the file as soon as it is complete (File_put); the
// whole file is never held in memory. The row texts are built by themselves
// (Curve_row_text, Coef_row_text, Point_line_text) so that they can be made
// ahead of the writer, on other threads; Out_text then writes one finished
// line with one system call (and every megabyte hands what is written on to
// the disk).
#include "datafiles/outputfile.hpp"

#include <fcntl.h>
#include <cerrno>
#include <initializer_list>
#include <string>
#include <string_view>
#include "datafiles/fileput.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/numtext.hpp"

namespace {

// The coefficient table's columns; the last row leaves the cells from Xmax to
// D blank and gives the values at X[N] under Y(Xmin) and on.
constexpr const char* Coef_heads[] = {"  Xmin",       "  Xmax",       "  A",         "  B",
                                      "  C",          "  D",          "  Y(Xmin)",   "  Der1(Xmin)",
                                      "  Der2(Xmin)", "  Der3(Xmin)", "  Int(Xmin)", "  Err(Xmin)"};
constexpr int Values_column = 6;
static_assert(std::string_view(Coef_heads[Values_column]) == "  Y(Xmin)");

// Reals of width P separated by one blank; the length written.
int Put_reals(char* out, int P, std::initializer_list<long double> values) {
    return Realtexts_to(out, values.begin(), int(values.size()), P);
}

}   // namespace

// A pass at many points writes megabytes. They are handed to the disk a
// megabyte at a time as they are written, not all at the close: ext4 writes
// out a file that was emptied when it is closed, and the next pass, which
// empties it again, would wait at its start for all of that. Only a hint,
// except that a disk error it reports ends the run like a failing write.
constexpr long long Write_behind = 1 << 20;

void Out_text(Outfile& out, std::string_view text) {
    File_put(out.f, text, out.name);
    out.written += static_cast<long long>(text.size());
    if (out.written - out.handed < Write_behind) return;
    const long long upto = out.written / 4096 * 4096;   // whole pages
    if (::sync_file_range(fileno(out.f), out.handed, upto - out.handed, SYNC_FILE_RANGE_WRITE) !=
            0 &&
        (errno == EIO || errno == ENOSPC))
        Io_failure("write", out.name);
    out.handed = upto;
}

std::string Parameter_echo(const std::string (&Prms)[7]) {
    return Prms[1] + " x" + Prms[2] + " y" + Prms[3] + " r" + Prms[4] + " e" + Prms[5] + " " +
           Prms[6];
}

int Curve_row_text(char* out, int P, long double z, const Splinevalues& v) {
    int len = Put_reals(out, P, {z, v.y, v.d1, v.d2, v.d3, v.integral});
    out[len++] = '\n';
    return len;
}

int Coef_row_text(char* out, int P, long double x1, long double x2, const Interval_analysis& a,
                  const Splinevalues& at_x1, long double err) {
    int len = Put_reals(out, P,
                        {x1, x2, a.A3, a.A2, a.A1, a.A0, at_x1.y, at_x1.d1, at_x1.d2, at_x1.d3,
                         at_x1.integral, err});
    out[len++] = '\n';
    return len;
}

int Point_line_text(char* out, int P, const Marker& m) {
    const char* title = "  Point of inflection at x=";
    if (m.kind == Kind_maximum) title = "  Maximum at x=";
    else if (m.kind == Kind_minimum || m.kind == Kind_flat) title = "  Minimum at x=";
    int len = 0;
    while (*title) out[len++] = *title++;
    len += Realtext_to(out + len, m.x, P);
    out[len++] = '\n';
    return len;
}

void Out_begin(Outfile& out, int P, const std::string (&Prms)[7], bool Crv) {
    if (out.f) std::fclose(out.f);
    out.f = std::fopen(out.name.c_str(), "w");
    if (!out.f) Io_failure("create", out.name);
    out.written = out.handed = 0;
    Out_text(out, std::string(Version_text) + " calculated the followings:\n");
    Out_text(out, "Task: " + Parameter_echo(Prms) + ".\n");
    if (Crv) {
        const std::string head = Head_line(Curve_heads, P);
        Out_text(out, "\n" + head + "\n");
    }
}

void Out_curve_row(Outfile& out, int P, long double z, const Splinevalues& v) {
    char line[Row_room];
    Out_text(out, {line, std::size_t(Curve_row_text(line, P, z, v))});
}

void Out_coef_head(Outfile& out, int P) {
    const std::string head = Head_line(Coef_heads, P);
    Out_text(out, "\nData of Ax^3+Bx^2+Cx+D-s of spline:\n" + head + "\n");
}

void Out_last_row_and_close(Outfile& out, int P, long double xn, const Splinevalues& at_xn) {
    std::string values(Row_room, ' ');
    values.resize(std::size_t(
        Put_reals(values.data(), P, {at_xn.y, at_xn.d1, at_xn.d2, at_xn.d3, at_xn.integral})));
    // Xmin's value, then its separating blank and the blank cells up to the values.
    const int blanks = 1 + (Values_column - 1) * (P + 1);
    std::string line = Realtext(xn, P) + Padtext(" ", blanks) + values;
    Out_text(out, line);
    std::FILE* f = out.f;
    out.f = nullptr;
    if (std::fclose(f) != 0) Io_failure("close", out.name);
}
