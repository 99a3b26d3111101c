// Fuzz target of the number texts: the input is converted by Textinteger and
// Textreal, and its first bytes also give an extended real and an integer for
// Realtext, Integertext and Padtext. Checked: a finite real in a width of 10 or
// more is exactly that wide, every text of a finite real reads back close to
// it (unless it rounds past the largest extended real), and an integer's
// text reads back exactly.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "datafiles/numtext.hpp"

namespace {

// Relative tolerance of a read-back with d significant digits written.
long double Tolerance(int digits) {
    if (digits > 15) digits = 15;   // later digits of the long forms are not exact
    return 2.0L * std::pow(10.0L, (long double)(1 - digits));
}

bool Close(long double a, long double b, int digits) {
    // Subnormal values carry fewer digits than were written.
    if (std::fabs(a) < 1e-4900L) return std::fabs(a - b) < 1e-4900L;
    return std::fabs(a - b) <= Tolerance(digits) * std::fabs(a);
}

void Check_real(long double x) {
    if (!std::isfinite(x)) {
        if (Realtext(x, 13).size() != 13) std::abort();
        return;
    }
    // Near the top of the range the rounded text can stand for a number above
    // the largest extended real, which correctly fails to read back.
    const bool readable = std::fabs(x) < 1.1e4932L;
    long double back = 0.0L;
    std::string plain = Realtext(x);
    if (readable && (!Textreal(plain, back) || !Close(x, back, 16))) std::abort();
    for (int w = 1; w <= 30; w++) {
        std::string text = Realtext(x, w);
        if (w >= 10 && int(text.size()) != w) std::abort();
        if (int(text.size()) < w) std::abort();
        if (!readable) continue;
        if (!Textreal(text, back)) std::abort();
        int digits = int(text.find('e')) - 2;   // sign place and point
        if (w >= 10 && !Close(x, back, digits)) std::abort();
    }
}

void Check_integer(int v, std::string_view tail) {
    int back = 0;
    std::string text = Integertext(v);
    if (!Textinteger(text, back) || back != v) std::abort();
    for (int w = 0; w <= 12; w++)
        if (Integertext(v, w) != Padtext(text, std::max(w, int(text.size())))) std::abort();
    int w = int(static_cast<unsigned>(v) % 64u);
    std::string padded = Padtext(tail, w);
    if (int(padded.size()) != w) std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    int i = 0;
    if (Textinteger(text, i)) Check_integer(i, text);
    long double x = 0.0L;
    if (Textreal(text, x)) {
        if (!std::isfinite(x)) std::abort();
        Check_real(x);
    }
    if (size >= 10) {
        long double y = 0.0L;
        unsigned char bits[16] = {};
        std::memcpy(bits, data, 10);
        // The integer bit is explicit in this format: make it agree with the
        // exponent, as in every value arithmetic can produce.
        bool denormal = (bits[8] | (bits[9] & 0x7F)) == 0;
        bits[7] = denormal ? bits[7] & 0x7F : bits[7] | 0x80;
        std::memcpy(&y, bits, sizeof y);
        Check_real(y);
    }
    if (size >= 4) {
        std::int32_t v;
        std::memcpy(&v, data, 4);
        Check_integer(v, text.substr(4));
    }
    return 0;
}
