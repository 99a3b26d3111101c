// The output file: written anew, row by row, by every refitting redraw pass.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include "numerics/extrema.hpp"
#include "numerics/tables.hpp"

struct Outfile {
    std::FILE* f = nullptr;
    std::string name;
    long long written = 0;   // bytes written since the file was created
    long long handed = 0;    // of them, bytes handed to the disk already
};

// The heads of the curve table's columns, which the calc file's rows share.
inline constexpr const char* Curve_heads[] = {"  X", "  Y", "  Der1", "  Der2", "  Der3", "  Int"};
// A line of column heads (no line feed): each label padded on the right with
// blanks, or cut, to the width of a value and its separating blank.
template <std::size_t Count>
std::string Head_line(const char* const (&labels)[Count], int P) {
    std::string line;
    for (const char* label : labels) {
        std::string cell(label);
        cell.resize(std::size_t(P) + 1, ' ');
        line += cell;
    }
    return line;
}

// The run's parameters as the output and calc file headers echo them: the data
// file, then x, y, r and e before the columns and rows, then the error-ratio
// window. Prms is indexed 1..6.
std::string Parameter_echo(const std::string (&Prms)[7]);

// Prms is indexed 1..6; out.name names the file.
void Out_begin(Outfile& out, int P, const std::string (&Prms)[7], bool Crv);
// Room for any row or line below: twelve reals of at most 26 characters.
constexpr int Row_room = 512;
// The texts of the rows, each with its line feed, written into out; the length.
int Curve_row_text(char* out, int P, long double z, const Splinevalues& v);
int Coef_row_text(char* out, int P, long double x1, long double x2, const Interval_analysis& a,
                  const Splinevalues& at_x1, long double err);
int Point_line_text(char* out, int P, const Marker& m);
// Text handed to the file at once (one system call).
void Out_text(Outfile& out, std::string_view text);

void Out_curve_row(Outfile& out, int P, long double z, const Splinevalues& v);
void Out_coef_head(Outfile& out, int P);
void Out_last_row_and_close(Outfile& out, int P, long double xn, const Splinevalues& at_xn);
