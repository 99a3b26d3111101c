// The exponent form as first written: a plain digit loop over std::trunc into
// a growing string. Slow, but obviously the algorithm; the fast Realtext must
// give the same text for every value and width.
#pragma once
#include <cmath>
#include <string>

namespace reference {

// Length of the exponent part with its "e" and sign: 4 up to two digits ("e+05"), 5 for three, 6
// beyond.
inline int exponent_length(int e) {
    int a = e < 0 ? -e : e;
    return a <= 99 ? 4 : a <= 999 ? 5 : 6;
}

// A width of zero or less gives 15 digits after the point. Otherwise the sign, the leading digit
// and the point take 3 columns and the exponent the rest, with at least 1 digit; e.g. width 13, e
// = 5 gives 13-3-4 = 6.
inline int digits_after_point(int e, int width) {
    if (width <= 0) return 15;
    int n = width - 3 - exponent_length(e);
    return n < 1 ? 1 : n;
}

// Writes n+1 digits of r/s, s being the power of ten of the leading digit. r ends as ten times the
// remainder, so r < 5s means the rest is below half a unit. Otherwise it rounds up with a carry,
// and false means all digits were 9 and are now '0'.
inline bool take_digits(long double r, long double s, int n, std::string& digits) {
    digits.assign(std::size_t(n + 1), '0');
    for (int i = 0; i <= n; i++) {
        long double q = std::trunc(r / s);
        int d = q > 9.0L ? 9 : q < 0.0L ? 0 : int(q);
        digits[std::size_t(i)] = char('0' + d);
        r = (r - s * (long double)d) * 10.0L;
    }
    if (r < 5.0L * s) return true;
    for (int i = n; i >= 0; i--) {
        if (digits[std::size_t(i)] != '9') {
            digits[std::size_t(i)]++;
            return true;
        }
        digits[std::size_t(i)] = '0';
    }
    return false;
}

inline std::string pad_left(std::string s, int width) {
    if (width > 0 && int(s.size()) < width) s.insert(0, std::size_t(width - int(s.size())), ' ');
    return s;
}

inline std::string Realtext(long double value, int width) {
    if (std::isnan(value)) return pad_left(" NaN", width);
    if (std::isinf(value)) return pad_left(value < 0 ? "-Inf" : " Inf", width);
    long double m = std::fabs(value);
    long double s = 1.0L;
    int e = 0;
    if (m >= 1.0L) {
        while (m / 10.0L >= s) {
            s *= 10.0L;
            e++;
        }
    } else if (m > 0.0L) {
        // Small magnitudes scale m up and leave s at 1.
        while (m < 1.0L) {
            m *= 10.0L;
            e--;
        }
    }
    // Scaling both by 2^-64 keeps r/s and keeps 5*s and s*10 finite near the top of the range.
    if (s > 1.0e4900L) {
        m = std::ldexp(m, -64);
        s = std::ldexp(s, -64);
    }
    std::string digits;
    int n = digits_after_point(e, width);
    // A carry out, e.g. 9.96 to one decimal, moves the exponent up and retakes the digits; n is
    // recomputed since the exponent may grow a digit.
    if (!take_digits(m, s, n, digits)) {
        e++;
        n = digits_after_point(e, width);
        take_digits(m, s * 10.0L, n, digits);
    }
    // -0.0 is not below zero and gets the space.
    std::string text(value < 0 ? "-" : " ");
    text += digits[0];
    text += '.';
    text.append(digits, 1, std::string::npos);
    int a = e < 0 ? -e : e;
    text += e < 0 ? "e-" : "e+";
    if (a < 10) text += '0';
    text += std::to_string(a);
    return pad_left(text, width);
}

}   // namespace reference
