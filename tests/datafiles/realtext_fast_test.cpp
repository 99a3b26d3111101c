// The fast Realtext (digits without a truncating conversion, a fixed buffer,
// rows two numbers at a time) against the plain loop it replaced, on random extended reals of every magnitude and on
// values next to rounding boundaries, in every width the program uses.
#include "datafiles/numtext.hpp"

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "tests/datafiles/realtext_reference.hpp"

namespace {

// Any bit pattern of the 80-bit format, the integer bit set as a normal
// number needs it; exponent 0 gives the subnormals. Most exponents stay
// within 2^+-1000: a text of a huge exponent takes thousands of scaling steps.
long double Random_bits(std::mt19937_64& g) {
    std::uint64_t mant = g();
    std::uint16_t se = std::uint16_t(g());
    if (g() % 16 != 0) se = std::uint16_t((se & 0x8000) | (16383 - 1000 + int(g() % 2001)));
    if ((se & 0x7fff) == 0x7fff) se &= 0xfffe;   // no infinities or NaNs here
    if ((se & 0x7fff) != 0) mant |= std::uint64_t(1) << 63;
    else mant &= ~(std::uint64_t(1) << 63);
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &mant, 8);
    std::memcpy(bytes + 8, &se, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// Decimal-looking values: k * 10^j, and the same a few units in the last
// place away, where the rounding and its carry decide the last digit.
long double Random_decimal(std::mt19937_64& g) {
    long double v = (long double)(g() % 100000000000ULL);
    int j = int(g() % 80) - 40;
    for (; j > 0; --j) v *= 10.0L;
    for (; j < 0; ++j) v /= 10.0L;
    int ulps = int(g() % 7) - 3;
    for (; ulps > 0; --ulps) v = std::nextafter(v, 1e4000L);
    for (; ulps < 0; ++ulps) v = std::nextafter(v, -1e4000L);
    return (g() & 1) ? -v : v;
}

void Expect_same(long double v) {
    static const int widths[] = {No_width, 5, 6, 7, 8, 9, 10, 11, 13, 17, 20, 25, 26, 30};
    char buf[64];
    for (int w : widths) {
        std::string want = reference::Realtext(v, w);
        ASSERT_EQ(Realtext(v, w), want) << "width " << w;
        int len = Realtext_to(buf, v, w);
        ASSERT_LE(len, Realtext_room(w));
        ASSERT_EQ(std::string(buf, std::size_t(len)), want);
    }
}

TEST(Realtext, SameAsThePlainLoopOnRandomBits) {
    std::mt19937_64 g(20261212);
    for (int i = 0; i < 40000; ++i) Expect_same(Random_bits(g));
}

TEST(Realtext, SameAsThePlainLoopNearRoundingBoundaries) {
    std::mt19937_64 g(4932);
    for (int i = 0; i < 60000; ++i) Expect_same(Random_decimal(g));
    for (long double v : {0.0L, -0.0L, 9.5L, 9.95L, 99.5L, 0.95L, 1e4932L, 1.18e4932L, 1e-4950L})
        Expect_same(v);
}

// Rows of reals as the output file writes them, two digit loops side by side:
// pairs of equal and unequal digit counts, special values, carries.
TEST(Realtext, RowsSameAsOneByOne) {
    std::mt19937_64 g(1104);
    const long double specials[] = {std::numeric_limits<long double>::infinity(),
                                    -std::numeric_limits<long double>::infinity(),
                                    std::numeric_limits<long double>::quiet_NaN(),
                                    0.0L,
                                    9.9999999999L,
                                    9.99999999999999999e99L,
                                    1e100L,
                                    -1e-100L};
    char row[64 * 27];
    for (int i = 0; i < 20000; ++i) {
        const int width = 10 + int(g() % 17);
        const int count = 1 + int(g() % 12);
        long double v[12];
        std::string want;
        for (int k = 0; k < count; ++k) {
            const unsigned pick = unsigned(g() % 8);
            v[k] = pick == 0 ? specials[g() % 8] : pick < 4 ? Random_bits(g) : Random_decimal(g);
            if (k > 0) want += ' ';
            want += reference::Realtext(v[k], width);
        }
        int len = Realtexts_to(row, v, count, width);
        ASSERT_EQ(std::string(row, std::size_t(len)), want) << "width " << width;
    }
}

}   // namespace
