// Number texts against tables of worked cases, both directions.
#include "datafiles/numtext.hpp"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/support/child.hpp"

namespace {

// One worked case for Realtext: the value, the field width (or No_width), and the exact text
// expected.
struct Realcase {
    long double value;
    int width;
    const char* text;
};

// At a fixed width a positive value gets a blank where a minus would go, and -0.0 shows no minus.
// A rounding carry moves into the exponent: 9.9999999 at width 13 gives " 1.000000e+01". Each
// extra exponent digit costs one mantissa digit: 1e100 at width 13 keeps five decimals, "
// 1.00000e+100". Inf and NaN are padded to the right edge of the field.
const Realcase real_cases[] = {
    {1.0L, 13, " 1.000000e+00"},
    {123.456L, 13, " 1.234560e+02"},
    {-0.00123456789L, 13, "-1.234568e-03"},
    {0.0L, 13, " 0.000000e+00"},
    {-0.0L, 13, " 0.000000e+00"},
    {2.5L, 13, " 2.500000e+00"},
    {9.9999999L, 13, " 1.000000e+01"},
    {9.99999949L, 13, " 9.999999e+00"},
    {1e100L, 13, " 1.00000e+100"},
    {1.0L, 10, " 1.000e+00"},
    {9.9996L, 10, " 1.000e+01"},
    {1e300L, 10, " 1.00e+300"},
    {1.0L, 26, " 1.0000000000000000000e+00"},
    {1.5L, No_width, " 1.500000000000000e+00"},
    {-1.5L, No_width, "-1.500000000000000e+00"},
    {1e1000L, 10, " 1.0e+1000"},
    {1e-1000L, 10, " 1.0e-1000"},
    {-2.5e-300L, 13, "-2.50000e-300"},
    // The carry that raises the exponent to three digits keeps the width.
    {9.9999999e99L, 13, " 1.00000e+100"},
    {9.9999999e-100L, 13, " 1.000000e-99"},
    // Small widths of the compact screen text keep one digit after the point.
    {1.0L, 5, " 1.0e+00"},
    {0.125L, 7, " 1.3e-01"},
    {std::numeric_limits<long double>::infinity(), 13, "          Inf"},
    {-std::numeric_limits<long double>::infinity(), No_width, "-Inf"},
    {std::numeric_limits<long double>::quiet_NaN(), 13, "          NaN"},
    {std::numeric_limits<long double>::max(), 13, " 1.1897e+4932"},
    {std::numeric_limits<long double>::lowest(), No_width, "-1.189731495357232e+4932"},
    // Scaling up by repeated products rounds: the last digit is not printf's 4.
    {std::numeric_limits<long double>::denorm_min(), No_width, " 3.645199531882475e-4951"},
    {1e4932L, 13, " 1.0000e+4932"},
};

// The width is added to the message because the same value appears at several widths.
TEST(Realtext, WorkedCases) {
    for (const Realcase& c : real_cases)
        EXPECT_EQ(Realtext(c.value, c.width), c.text) << "width " << c.width;
}

// Multiplying by 1e37 from 1.234567e-4950 passes through subnormals and one- to four-digit
// exponents of both signs. Every text must fill exactly w characters.
TEST(Realtext, FieldWidthHoldsForEveryExponent) {
    for (int w : {10, 13, 26})
        for (long double v = 1.234567e-4950L; v < 1e4931L; v *= 1.0e37L) {
            EXPECT_EQ(Realtext(v, w).size(), std::size_t(w)) << Realtext(v);
            EXPECT_EQ(Realtext(-v, w).size(), std::size_t(w));
        }
}

// Found by fuzzing: 9e45 at width 26 has 20 digits, past what the rounded scale
// 1e45 carries; the remainder went below zero and wrote "*" and "/" as digits.
TEST(Realtext, LongFieldsHoldOnlyDigits) {
    // The value is read with Textreal, so this checks the round trip from the reader's own result,
    // and "9.e45" also shows a trailing point being accepted.
    long double nine = 0.0L;
    ASSERT_TRUE(Textreal("9.e45", nine));
    EXPECT_EQ(Realtext(nine, 26), " 9.0000000000000000000e+45");
    for (int w : {26, 30})
        for (long double v = 1.0e-4931L; v < 1e4931L; v *= 7.77e13L) {
            for (long double x : {v, -v}) {
                std::string text = Realtext(x, w);
                // This takes the text from after the sign position up to the 'e', which is the
                // mantissa. Only digits and the point may appear there.
                std::string digits = text.substr(1, text.find('e') - 1);
                EXPECT_EQ(digits.find_first_not_of("0123456789."), std::string::npos) << text;
            }
        }
}

// Integertext pads on the left up to the width but never cuts: 123456 at width 3 stays whole, and
// INT_MIN is printed in full.
TEST(Integertext, Cases) {
    EXPECT_EQ(Integertext(7, 3), "  7");
    EXPECT_EQ(Integertext(640, 5), "  640");
    EXPECT_EQ(Integertext(-15), "-15");
    EXPECT_EQ(Integertext(0), "0");
    EXPECT_EQ(Integertext(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(Integertext(123456, 3), "123456");
}

// Unlike Integertext, Padtext cuts a longer text and keeps its first characters. 5 * 13 + 6 = 71
// blanks is the gap in the last row at width 13.
TEST(Padtext, Cases) {
    EXPECT_EQ(Padtext("ab", 5), "   ab");
    EXPECT_EQ(Padtext("abcdef", 3), "abc");
    EXPECT_EQ(Padtext(" ", 5 * 13 + 6), std::string(71, ' '));
}

struct Intcase {
    const char* text;
    bool ok;
    int value;
};

// Leading space, tab and newline are skipped, but carriage return is not. No blank may follow a
// sign. $ marks hex, and base#digits takes bases 2 to 36 with letters in either case. A value that
// fits a signed 64-bit number but not int wraps modulo 2^32: 4294967297 gives 1 and
// 9223372036854775807 gives -1. A value beyond the signed 64-bit range fails.
const Intcase int_cases[] = {
    {"42", true, 42},
    {"007", true, 7},
    {"  12", true, 12},
    {"\t\n12", true, 12},
    {"+7", true, 7},
    {"-15", true, -15},
    {"$FF", true, 255},
    {"$ff", true, 255},
    {"+$10", true, 16},
    {"-$10", true, -16},
    {"16#ff", true, 255},
    {"2#1010", true, 10},
    {"36#Z", true, 35},
    {"36#z", true, 35},
    {"4294967297", true, 1},
    {"2147483648", true, -2147483648},
    {"-2147483648", true, -2147483648},
    {"9223372036854775807", true, -1},
    {"-9223372036854775808", true, 0},
    {"$FFFFFFFFFFFFFFFF", false, 0},
    {"9223372036854775808", false, 0},
    {"-9223372036854775809", false, 0},
    {"18446744073709551616", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"-", false, 0},
    {"+", false, 0},
    {"- 7", false, 0},
    {"12 ", false, 0},
    {"\r12", false, 0},
    {"A1", false, 0},
    {".5", false, 0},
    {"$", false, 0},
    {"$G", false, 0},
    {"16#", false, 0},
    {"0#1", false, 0},
    {"1#0", false, 0},
    {"37#1", false, 0},
    {"$10#5", false, 0},
    {"16#f#1", false, 0},
    {"2#102", false, 0},
    {"1.0", false, 0},
    {"1e3", false, 0},
    {"12\n", false, 0},
};

// The value is compared only when both expected and actual reads succeed, so a wrong verdict
// yields one failure, not two.
TEST(Textinteger, Cases) {
    for (const Intcase& c : int_cases) {
        int v = 12345;
        bool ok = Textinteger(c.text, v);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok && ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

struct Realreadcase {
    const char* text;
    bool ok;
    long double value;
};

// Unlike Textinteger, a blank or tab may come between the sign and the digits. A bare point fails,
// and an exponent needs digits. A zero mantissa takes a huge exponent and gives 0, but an exponent
// past int range fails. Results beyond the long double range fail in both directions.
const Realreadcase real_read_cases[] = {
    {"  12", true, 12.0L},
    {"+7", true, 7.0L},
    {"- 7", true, -7.0L},
    {"-\t2.5", true, -2.5L},
    {"1.5e+2", true, 150.0L},
    {"1E3", true, 1000.0L},
    {"-.5", true, -0.5L},
    {"5.", true, 5.0L},
    {".5", true, 0.5L},
    {"0e999999", true, 0.0L},
    {"0e-2147483648", true, 0.0L},
    {"\n3", true, 3.0L},
    {"1e-2", true, 0.01L},
    {"1e4932", true, 1e4932L},
    {"12 ", false, 0},
    {"3\n", false, 0},
    {".", false, 0},
    {"1e", false, 0},
    {"1e+", false, 0},
    {"", false, 0},
    {"-", false, 0},
    {"1d3", false, 0},
    {"1,5", false, 0},
    {"nan", false, 0},
    {"inf", false, 0},
    {"0x10", false, 0},
    {"1 e3", false, 0},
    {"1e 3", false, 0},
    {"1e5000", false, 0},
    {"1e-5000", false, 0},
    {"1e2147483648", false, 0},
    {"0e2147483648", false, 0},
    {"--1", false, 0},
    {"1..2", false, 0},
};

TEST(Textreal, Cases) {
    for (const Realreadcase& c : real_read_cases) {
        long double v = 12345;
        bool ok = Textreal(c.text, v);
        EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
        if (c.ok && ok) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

// The expected value repeats the reader's order of operations, so comparing the long doubles
// exactly is sound.
TEST(Textreal, AccumulatesDigitByDigit) {
    // The fraction is the sum of digit times f(k), f(k) = f(k-1) / 10.
    long double f1 = 1.0L / 10.0L, f2 = f1 / 10.0L, f3 = f2 / 10.0L;
    long double expected = ((0.0L * 10.0L + 1.0L) + 2.0L * f1 + 3.0L * f2) + 4.0L * f3;
    long double v = 0;
    ASSERT_TRUE(Textreal("1.234", v));
    EXPECT_EQ(v, expected);
    // "-0" must keep its sign bit.
    ASSERT_TRUE(Textreal("-0", v));
    EXPECT_TRUE(std::signbit(v));
}

TEST(Textreal, HugeExponentsEndAtOnce) {
    // Each of these would take two thousand million scaling steps if the loop
    // did not stop at infinity or zero. Run in a child with the helper's
    // deadline, which only a hang can reach.
    auto convert = [] {
        // All four reads must end with the stated verdicts for the child to report success.
        long double v = 0;
        const bool ok = !Textreal("1e2000000000", v) && !Textreal("1e-2147483648", v) &&
                        !Textreal("1e2147483647", v) && Textreal("0e2147483647", v);
        return std::string(ok ? "as expected" : "wrong result");
    };
    int driver_rc = 0;
    // The second callable receives the child's pid; here it only returns 0.
    const Child_result r = Run_child(
        convert, [](pid_t) { return 0; }, driver_rc);
    EXPECT_EQ(r.status, 0) << "killed at the deadline: a loop did not stop";
    EXPECT_EQ(r.out, "as expected");
}

}   // namespace
