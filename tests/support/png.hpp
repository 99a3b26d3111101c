// A PNG file read back as 8-bit RGB, for tests of the images the program writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <png.h>
#include <string>
#include <vector>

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
