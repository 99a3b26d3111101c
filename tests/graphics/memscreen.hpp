// Test helpers: a memory-driver screen of a given size and depth, and access
// to its pixels.
#pragma once
#include <gtest/gtest.h>

#include "platform/graphics/internal.hpp"

inline GrContext& memory_screen(int w, int h, int bpp = 32) {
    EXPECT_EQ(GrSetDriver("memory"), 1);
    EXPECT_EQ(GrSetMode(26, w, h, bpp, 0, 0), 1);
    return *GrScreenContext();
}

inline GrColor at(const GrContext& c, int x, int y) { return c.px[size_t(y) * c.w + x]; }

// Every pixel equals want(x, y); reports the first few that differ.
template <class F>
void expect_pixels(const GrContext& c, F want, const char* what = "") {
    int bad = 0;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
            if (at(c, x, y) != want(x, y) && ++bad <= 5)
                ADD_FAILURE() << what << " pixel (" << x << "," << y << ") is " << at(c, x, y)
                              << ", expected " << want(x, y);
}
