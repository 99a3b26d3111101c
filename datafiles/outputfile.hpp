// The output file: written anew, row by row, by every refitting redraw pass.
#pragma once
#include <cstdio>
#include <string>
#include "numerics/extrema.hpp"
#include "numerics/tables.hpp"

struct Outfile {
    std::FILE* f = nullptr;
    std::string name;
};

// Prms is indexed 1..6.
void Out_begin(Outfile& out, int P, const std::string (&Prms)[7], bool Crv);
// Room for any row or line below: twelve reals of at most 26 characters.
constexpr int Row_room = 512;
// The texts of the rows, each with its line feed, written into out; the length.
int Curve_row_text(char* out, int P, long double z, const Splinevalues& v);
int Coef_row_text(char* out, int P, long double x1, long double x2, const Interval_analysis& a,
                  const Splinevalues& at_x1, long double err);
int Point_line_text(char* out, int P, const Marker& m);
// One finished line, handed to the file and flushed at once.
void Out_text(Outfile& out, const char* text, std::size_t size);

void Out_curve_row(Outfile& out, int P, long double z, const Splinevalues& v);
void Out_coef_head(Outfile& out, int P);
void Out_coef_row(Outfile& out, int P, long double x1, long double x2, const Interval_analysis& a,
                  const Splinevalues& at_x1, long double err);
void Out_point_line(Outfile& out, int P, const Marker& m);
void Out_last_row_and_close(Outfile& out, int P, long double xn, const Splinevalues& at_xn);
