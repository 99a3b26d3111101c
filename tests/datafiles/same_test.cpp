// The tests' comparison of whole texts and pixel vectors
// (tests/support/same.hpp), kept with the data files' tests whose files it
// compares: where two texts part and what the failure shows of them, also
// for texts of megabytes, whose failure stays a few lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "tests/support/same.hpp"

namespace {

TEST(Same, BytesTellWhereTheTextsPart) {
    struct Case {
        std::string got, want, message;   // message empty: the texts are the same
    };
    const Case cases[] = {
        {"", "", ""},
        {"one\ntwo\n", "one\ntwo\n", ""},
        {"one\ntwo\nthree", "one\ntwo\nthrEe",
         "sizes 13 and 13, first difference at offset 11 (line 3)\n"
         "after \"one\\ntwo\\nthr\": got \"ee\", want \"Ee\""},
        {"ab\tc\"d", "ab\tc\"d\n\x01\xff",
         "sizes 6 and 9, first difference at offset 6 (line 1)\n"
         "after \"ab\\tc\\\"d\": got (end), want \"\\n\\x01\\xff\""},
        {"", "x",
         "sizes 0 and 1, first difference at offset 0 (line 1)\n"
         "after \"\": got (end), want \"x\""},
        {std::string(30, 'a') + "\n" + std::string(30, 'b'), std::string(30, 'a') + "\n",
         "sizes 61 and 31, first difference at offset 31 (line 2)\n"
         "after \"aaaaaaaaaaaaaaaaaaa\\n\": got \"bbbbbbbbbbbbbbbbbbbb\", want (end)"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult r = Same_bytes(c.got, c.want);
        EXPECT_EQ(bool(r), c.message.empty()) << c.want;
        EXPECT_EQ(r.message(), c.message);
    }
}

// Four megabytes of lines that differ near the end: found at once, and told
// in two short lines.
TEST(Same, BytesOfMegabytesFailInAFewLines) {
    std::string want;
    for (int i = 0; want.size() < (4u << 20); ++i) want += "row " + std::to_string(i) + "\n";
    std::string got = want;
    got[got.size() - 3] = 'X';
    const ::testing::AssertionResult r = Same_bytes(got, want);
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_LT(message.size(), 200u) << message.substr(0, 400);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message.substr(0, 400);
    EXPECT_NE(message.find("offset " + std::to_string(got.size() - 3)), std::string::npos)
        << message;
}

TEST(Same, PixelsInHex) {
    struct Case {
        std::vector<int32_t> got, want;
        std::string message;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{0xff0000, 1}, {0xff0000, 1}, ""},
        {{0xff0000, 0x00ff00, 7},
         {0xff0000, 0x0000ff, 7},
         "sizes 3 and 3, first difference at index 1: got 0xff00, want 0xff"},
        {{5, -1}, {5}, "sizes 2 and 1, first difference at index 1: got 0xffffffff, want (end)"},
    };
    for (const Case& c : cases) {
        const ::testing::AssertionResult r = Same_pixels(c.got, c.want);
        EXPECT_EQ(bool(r), c.message.empty()) << c.message;
        EXPECT_EQ(r.message(), c.message);
    }
    const std::vector<uint8_t> bytes{1, 2, 0xfe};
    EXPECT_EQ(std::string(Same_pixels(bytes, {1, 2, 3}).message()),
              "sizes 3 and 3, first difference at index 2: got 0xfe, want 0x3");
}

}   // namespace
