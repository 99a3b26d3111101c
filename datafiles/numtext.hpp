// Number texts: the only ways in which the program turns numbers into text and
// text into numbers. Realtext's digits come from its own digit-by-digit loop,
// not from printf, and Textreal accumulates digit by digit in extended reals.
#pragma once
#include <string>
#include <string_view>

constexpr int No_width = 0;

// Exponent form: sign place, d.ddd, "e", exponent sign, at least two digits.
std::string Realtext(long double value, int width = No_width);
// The same text written into out, which holds at least Realtext_room(width)
// characters; returns its length. For rows written by the million.
int Realtext_to(char* out, long double value, int width = No_width);
constexpr int Realtext_room(int width) { return width > 24 ? width : 24; }
// count reals of a width of at least 10 (where every text is exactly that
// wide), separated by one blank, into out, which holds (width + 1) * count + 24
// characters; returns the length, without a blank after the last.
int Realtexts_to(char* out, const long double* values, int count, int width);
std::string Integertext(int value, int width = No_width);
// Right-aligned in the width, cut to it.
std::string Padtext(std::string_view text, int width);

// Whole-text conversions; false leaves value unspecified.
bool Textinteger(std::string_view text, int& value);
bool Textreal(std::string_view text, long double& value);
