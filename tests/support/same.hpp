// Whole texts and pictures compared in a test: a whole output, log or calc
// file, a screen copy, a pixel vector. Equal, or a failure of a line or two
// that says where they part: the sizes, the first differing offset (and line)
// and a few bytes about it. GoogleTest's own message for two unequal strings
// is a line diff whose cost grows with the square of the lines: for texts of
// megabytes it takes the machine's memory before it prints.
//   EXPECT_TRUE(Same_bytes(out, want)) << "allocation " << k;
//   EXPECT_TRUE(Same_pixels(m.Screen_copy(), kept));
// The helper's own tests are in tests/datafiles/same_test.cpp.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

// Bytes shown on each side of the first difference.
constexpr std::size_t Same_context = 20;

// Bytes [from, to) of text in quotes, control bytes and all above ASCII
// escaped.
inline std::string Quoted_bytes(const std::string& text, std::size_t from, std::size_t to) {
    std::string s = "\"";
    for (std::size_t i = from; i < to; ++i) {
        const unsigned char c = text[i];
        if (c == '\n') s += "\\n";
        else if (c == '\t') s += "\\t";
        else if (c == '\r') s += "\\r";
        else if (c == '"' || c == '\\') s += {'\\', char(c)};
        else if (c < 0x20 || c >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            s += hex;
        } else s += char(c);
    }
    return s + "\"";
}

// Where a and b first differ: the shorter one's size when it begins the other.
template <class C>
std::size_t First_difference(const C& a, const C& b) {
    return std::size_t(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
}

inline ::testing::AssertionResult Same_bytes(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    const std::size_t at = First_difference(got, want);
    const long line = std::count(got.begin(), got.begin() + std::ptrdiff_t(at), '\n') + 1;
    auto rest = [at](const std::string& text) {
        return at == text.size() ? "(end)"
                                 : Quoted_bytes(text, at, std::min(text.size(), at + Same_context));
    };
    return ::testing::AssertionFailure()
           << "sizes " << got.size() << " and " << want.size() << ", first difference at offset "
           << at << " (line " << line << ")\n"
           << "after " << Quoted_bytes(got, at - std::min(at, Same_context), at) << ": got "
           << rest(got) << ", want " << rest(want);
}

// Pixels (or any integers) in hex.
template <class T>
::testing::AssertionResult Same_pixels(const std::vector<T>& got, const std::vector<T>& want) {
    static_assert(std::is_integral_v<T>);
    if (got == want) return ::testing::AssertionSuccess();
    const std::size_t at = First_difference(got, want);
    auto shown = [at](const std::vector<T>& v) {
        if (at == v.size()) return std::string("(end)");
        char hex[24];
        std::snprintf(hex, sizeof hex, "0x%llx",
                      static_cast<unsigned long long>(std::make_unsigned_t<T>(v[at])));
        return std::string(hex);
    };
    return ::testing::AssertionFailure()
           << "sizes " << got.size() << " and " << want.size() << ", first difference at index "
           << at << ": got " << shown(got) << ", want " << shown(want);
}
