// A PNG file read back as 8-bit RGB, for tests of the images the program writes,
// and two such images compared (Same_png).
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <png.h>
#include <string>
#include <vector>
#include "tests/support/same.hpp"

struct Png_rgb {
    bool ok = false;
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;   // three bytes a pixel, row after row

    // Pixel i as 0xRRGGBB.
    uint32_t at(std::size_t i) const {
        return uint32_t(rgb[3 * i]) << 16 | uint32_t(rgb[3 * i + 1]) << 8 | rgb[3 * i + 2];
    }
};

// The decoded file; not ok, no size and no pixels when it cannot be read.
inline Png_rgb Read_png(const std::string& path) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    Png_rgb out;
    out.rgb.resize(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.rgb.data(), 0, nullptr)) return {};
    out.ok = true;
    out.w = int(img.width);
    out.h = int(img.height);
    return out;
}

// Both read, of one size, with the same pixels; else where they part.
inline ::testing::AssertionResult Same_png(const Png_rgb& got, const Png_rgb& want) {
    if (!got.ok || !want.ok)
        return ::testing::AssertionFailure()
               << "not read:" << (got.ok ? "" : " got") << (want.ok ? "" : " want");
    if (got.w != want.w || got.h != want.h)
        return ::testing::AssertionFailure()
               << "sizes " << got.w << "x" << got.h << " and " << want.w << "x" << want.h;
    return Same_pixels(got.rgb, want.rgb) << " (RGB bytes, " << got.w << " pixels a row)";
}
