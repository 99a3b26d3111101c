// Number texts: Realtext, Integertext and Padtext write numbers and texts into
// fields; Textinteger and Textreal accept a whole text as one number or fail.
// Realtext takes its digits one at a time from the extended value (with a
// clamp at 9 and rounding half up), so its last digit can differ from printf's.
#include "datafiles/numtext.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "numerics/rounding.hpp"

namespace {

bool Is_space_tab_or_lf(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool Is_digit(char c) { return c >= '0' && c <= '9'; }

void Skip_space_tab_or_lf(std::string_view text, std::size_t& i) {
    while (i < text.size() && Is_space_tab_or_lf(text[i])) i++;
}

std::string Pad_left(std::string s, int width) {
    if (width > 0 && int(s.size()) < width) s.insert(0, std::size_t(width - int(s.size())), ' ');
    return s;
}

int Exponent_length(int e) {
    int a = e < 0 ? -e : e;
    return a <= 99 ? 4 : a <= 999 ? 5 : 6;
}

int Digits_after_point(int e, int width) {
    if (width <= 0) return 15;
    int n = width - 3 - Exponent_length(e);
    return n < 1 ? 1 : n;
}

// The integer part of q, clamped to 0..9, as an extended real. The digits are
// most of the cost of a large output file, and their chain of division,
// product and difference is serial, so the digit is found without leaving the
// x87 registers: a truncating conversion would reload the control word twice,
// and a round trip through an integer stalls on memory. Adding and removing
// 2^63 rounds q to a whole number in the current direction (the sum's last
// bit is the units); that is the floor or the ceiling of q, and one exact
// comparison makes it the floor. Above 9 the truncation would be 9 or more,
// below 0 it would be 0 or less (-1 < q < 0 truncates to zero), so the clamps
// need no rounding.
inline long double Digit_of(long double q) {
    if (q > 9.0L) return 9.0L;
    if (q < 0.0L) return 0.0L;
    long double d = (q + 0x1p63L) - 0x1p63L;
    return d > q ? d - 1.0L : d;
}

// Rounding half up of the digits[0..n] taken with remainder r.
// False when the carry passed the first digit.
bool Round_digits(long double r, long double s, int n, char* digits) {
    if (r < 5.0L * s) return true;
    for (int i = n; i >= 0; i--) {
        if (digits[i] != '9') {
            digits[i]++;
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

// The mantissa of the exponent form: 1 + n digits of r / s clamped to 0..9
// into digits[0..n], then rounding half up. False when the carry passed the
// first digit.
bool Take_digits(long double r, long double s, int n, char* digits) {
    for (int i = 0; i <= n; i++) {
        // The scale is rounded, so past the 19th digit the remainder can drop
        // just below zero; its digit is then 0, never a character before "0".
        long double d = Digit_of(r / s);
        digits[i] = char('0' + Rounded(d));
        r = (r - s * d) * 10.0L;
    }
    return Round_digits(r, s, n, digits);
}

// Take_digits for two numbers at once. Each digit waits for the one before
// it (a division, a product and a difference), so two independent chains
// side by side keep the floating-point unit busy while the other waits.
void Take_digits_pair(long double ra, long double sa, char* da_out, bool& a_ok, long double rb,
                      long double sb, char* db_out, bool& b_ok, int n) {
    for (int i = 0; i <= n; i++) {
        long double da = Digit_of(ra / sa);
        long double db = Digit_of(rb / sb);
        da_out[i] = char('0' + Rounded(da));
        db_out[i] = char('0' + Rounded(db));
        ra = (ra - sa * da) * 10.0L;
        rb = (rb - sb * db) * 10.0L;
    }
    a_ok = Round_digits(ra, sa, n, da_out);
    b_ok = Round_digits(rb, sb, n, db_out);
}

// The scale S and exponent e of a finite value, and its magnitude m
// as the digits start from it.
struct Scaled {
    long double m, s;
    int e;
};

Scaled Scale(long double value) {
    long double m = std::fabs(value);
    long double s = 1.0L;
    int e = 0;
    if (m >= 1.0L) {
        while (m / 10.0L >= s) {
            s *= 10.0L;
            e++;
        }
    } else if (m > 0.0L) {
        while (m < 1.0L) {
            m *= 10.0L;
            e--;
        }
    }
    // Near the top of the range the remainder times 10, and the second pass's
    // scale, would overflow. Scaling both by a power of two changes no rounding.
    if (s > 1.0e4900L) {
        m = std::ldexp(m, -64);
        s = std::ldexp(s, -64);
    }
    return {m, s, e};
}

// "e", the exponent's sign and at least two digits; the length written.
int Put_exponent(char* out, int e) {
    int a = e < 0 ? -e : e;
    char rev[8];
    int k = 0;
    do {
        rev[k++] = char('0' + a % 10);
        a /= 10;
    } while (a > 0);
    if (k < 2) rev[k++] = '0';
    int len = 0;
    out[len++] = 'e';
    out[len++] = e < 0 ? '-' : '+';
    while (k > 0) out[len++] = rev[--k];
    return len;
}

// A special value's text right-aligned in the width; the length written.
int Put_special(char* out, const char* text, int width) {
    int len = 0;
    for (int k = 4; k < width; k++) out[len++] = ' ';
    for (int k = 0; k < 4; k++) out[len++] = text[k];
    return len;
}

// Digits of an integer accumulated into 64 bits; false on overflow.
bool Accumulate(std::uint64_t& acc, unsigned base, unsigned digit) {
    if (acc > (std::numeric_limits<std::uint64_t>::max() - digit) / base) return false;
    acc = acc * base + digit;
    return true;
}

int Digit_value(char c) {
    if (Is_digit(c)) return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    return 99;
}

// One or more digits of the base from text[i]; false when there is none or
// the value passes 64 bits.
bool Base_digits(std::string_view text, std::size_t& i, unsigned base, std::uint64_t& acc) {
    std::size_t start = i;
    for (; i < text.size(); i++) {
        int d = Digit_value(text[i]);
        if (d >= int(base)) break;
        if (!Accumulate(acc, base, unsigned(d))) return false;
    }
    return i > start;
}

// Sign place, first digit, point, the digits already at out[3..n+2], exponent.
int Finish(char* out, long double value, int n, int e) {
    out[0] = value < 0 ? '-' : ' ';
    out[1] = out[2];
    out[2] = '.';
    return 3 + n + Put_exponent(out + 3 + n, e);
}

// After every digit was 9: one more pass a power of ten higher gives 1 and
// zeros. The digit count follows the new exponent, so the text keeps its width.
int Carried_text(char* out, long double value, Scaled sc, int width) {
    sc.e++;
    int n = Digits_after_point(sc.e, width);
    Take_digits(sc.m, sc.s * 10.0L, n, out + 2);
    return Finish(out, value, n, sc.e);
}

}   // namespace

int Realtext_to(char* out, long double value, int width) {
    if (std::isnan(value)) return Put_special(out, " NaN", width);
    if (std::isinf(value)) return Put_special(out, value < 0 ? "-Inf" : " Inf", width);
    Scaled sc = Scale(value);
    // The digits go to out[2..n+2]; the first then moves before the point.
    int n = Digits_after_point(sc.e, width);
    if (!Take_digits(sc.m, sc.s, n, out + 2)) return Carried_text(out, value, sc, width);
    // A finite number is never shorter than its width, so it needs no padding.
    return Finish(out, value, n, sc.e);
}

int Realtexts_to(char* out, const long double* values, int count, int width) {
    const int step = width + 1;
    int k = 0;
    // Two at a time where both are finite and take as many digits.
    for (; k + 1 < count; k += 2) {
        long double a = values[k], b = values[k + 1];
        char* oa = out + k * step;
        char* ob = oa + step;
        if (!std::isfinite(a) || !std::isfinite(b)) {
            Realtext_to(oa, a, width);
            Realtext_to(ob, b, width);
        } else {
            Scaled sa = Scale(a), sb = Scale(b);
            int n = Digits_after_point(sa.e, width);
            if (n != Digits_after_point(sb.e, width)) {
                Realtext_to(oa, a, width);
                Realtext_to(ob, b, width);
            } else {
                bool a_ok, b_ok;
                Take_digits_pair(sa.m, sa.s, oa + 2, a_ok, sb.m, sb.s, ob + 2, b_ok, n);
                if (a_ok) Finish(oa, a, n, sa.e);
                else Carried_text(oa, a, sa, width);
                if (b_ok) Finish(ob, b, n, sb.e);
                else Carried_text(ob, b, sb, width);
            }
        }
        oa[width] = ' ';
        ob[width] = ' ';
    }
    if (k < count) Realtext_to(out + k * step, values[k], width);
    return count * step - 1;
}

std::string Realtext(long double value, int width) {
    std::string text(std::size_t(Realtext_room(width)), ' ');
    text.resize(std::size_t(Realtext_to(text.data(), value, width)));
    return text;
}

std::string Integertext(int value, int width) { return Pad_left(std::to_string(value), width); }

std::string Padtext(std::string_view text, int width) {
    if (width <= 0) return std::string();
    if (int(text.size()) >= width) return std::string(text.substr(0, std::size_t(width)));
    return Pad_left(std::string(text), width);
}

bool Textinteger(std::string_view text, int& value) {
    std::size_t i = 0;
    Skip_space_tab_or_lf(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size()) return false;

    std::uint64_t acc = 0;
    if (text[i] == '$') {
        i++;
        if (!Base_digits(text, i, 16, acc)) return false;
    } else {
        if (!Base_digits(text, i, 10, acc)) return false;
        if (i < text.size() && text[i] == '#') {
            i++;
            if (acc < 2 || acc > 36) return false;
            unsigned base = unsigned(acc);
            acc = 0;
            if (!Base_digits(text, i, base, acc)) return false;
        }
    }
    if (i != text.size()) return false;

    constexpr std::uint64_t limit = std::uint64_t(1) << 63;
    if (negative ? acc > limit : acc >= limit) return false;
    std::uint64_t bits = negative ? std::uint64_t(0) - acc : acc;
    // The program's integers keep the low 32 bits, as a signed integer.
    value = int(std::int32_t(std::uint32_t(bits & 0xFFFFFFFFu)));
    return true;
}

bool Textreal(std::string_view text, long double& value) {
    std::size_t i = 0;
    Skip_space_tab_or_lf(text, i);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
        Skip_space_tab_or_lf(text, i);
    }

    long double v = 0.0L;
    int mantissa_digits = 0;
    for (; i < text.size() && Is_digit(text[i]); i++, mantissa_digits++)
        v = v * 10.0L + (long double)(text[i] - '0');
    if (i < text.size() && text[i] == '.') {
        i++;
        long double f = 1.0L / 10.0L;
        for (; i < text.size() && Is_digit(text[i]); i++, mantissa_digits++) {
            v = v + (long double)(text[i] - '0') * f;
            f = f / 10.0L;
        }
    }
    if (mantissa_digits == 0) return false;

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        bool exp_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
        std::size_t start = i;
        const std::int64_t limit =
            exp_negative ? std::int64_t(1) << 31 : (std::int64_t(1) << 31) - 1;
        for (; i < text.size() && Is_digit(text[i]); i++) {
            exponent = exponent * 10 + (text[i] - '0');
            if (exponent > limit) return false;
        }
        if (i == start) return false;
        if (exp_negative) exponent = -exponent;
    }
    if (i != text.size()) return false;

    // Once infinite or zero the value cannot come back, so the loops end there:
    // an exponent of two thousand million costs a few thousand steps at most.
    if (v != 0.0L) {
        for (std::int64_t k = 0; k < exponent && !std::isinf(v); k++) v = v * 10.0L;
        for (std::int64_t k = 0; k > exponent && v != 0.0L; k--) v = v / 10.0L;
        if (std::isinf(v) || v == 0.0L) return false;
    }
    value = negative ? -v : v;
    return true;
}
