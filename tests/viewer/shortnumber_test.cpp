// Shortnumber against the worked examples and edge cases of the compact form.
#include <cmath>
#include <limits>
#include <gtest/gtest.h>
#include "viewer/shortnumber.hpp"

namespace {

// One expected rendering: a value, the digit count passed to Shortnumber, and the exact text it
// must produce.
struct Case {
    long double value;
    int digits;
    const char* text;
};

// The cases mark where the form changes. At five digits, 0.05 gives "5E-2" but 0.5 stays plain,
// and 1000 gives "1E+3" but 1234 stays plain. Negative zero prints "0", and NaN and the infinities
// print as words.
const Case cases[] = {
    {123.456L, 5, "123.46"},
    {0.0123L, 5, "0.0123"},
    {0.00012L, 5, "1.2E-4"},
    {-0.00012L, 5, "-1.2E-4"},
    {0.5L, 5, "0.5"},
    {-0.5L, 5, "-0.5"},
    {0.05L, 5, "5E-2"},
    {1.0L, 5, "1"},
    {0.0L, 5, "0"},
    {-0.0L, 5, "0"},
    {-1.5L, 5, "-1.5"},
    {9.99999L, 5, "10"},
    {10.0L, 5, "10"},
    {100.0L, 5, "100"},
    {1000.0L, 5, "1E+3"},
    {10000.0L, 5, "1E+4"},
    {1234.0L, 5, "1234"},
    {12345.6L, 5, "12346"},
    {1234567.0L, 5, "1234600"},
    {123456789.0L, 5, "1.2346E+8"},
    {1.23456e35L, 5, "1.2346E+35"},
    {1.23456e36L, 5, "1.2346E+36"},
    {1e-35L, 5, "1E-35"},
    {-2.5e-40L, 5, "-2.5E-40"},
    {1.23456e100L, 5, "1.235E+100"},
    {1.25L, 1, "1.3"},
    {123.456L, 1, "120"},
    {0.25L, 1, "0.25"},
    {3.14159265L, 3, "3.14"},
    {2.0L / 3.0L, 8, "0.66666667"},
    {std::numeric_limits<long double>::quiet_NaN(), 5, "NaN"},
    {std::numeric_limits<long double>::infinity(), 5, "Inf"},
    {-std::numeric_limits<long double>::infinity(), 5, "-Inf"},
};

// Each text is compared exactly; a failure reports the value as a double together with its digit
// count.
TEST(Shortnumber, WorkedExamples) {
    for (const Case& c : cases)
        EXPECT_EQ(Shortnumber(c.value, c.digits), c.text)
            << "value " << double(c.value) << " digits " << c.digits;
}

}   // namespace
