// The default palette of the palette modes: the VGA BIOS 256-colour palette
// with every 6-bit component multiplied by 4.
#include "platform/graphics/grx.hpp"

namespace {

struct Gfx_c256 {
    uint8_t c[256][3];
};

constexpr uint8_t classic[16][3] = {{0, 0, 0},     {0, 0, 168},    {0, 168, 0},    {0, 168, 168},
                                    {168, 0, 0},   {168, 0, 168},  {168, 84, 0},   {168, 168, 168},
                                    {84, 84, 84},  {84, 84, 252},  {84, 252, 84},  {84, 252, 252},
                                    {252, 84, 84}, {252, 84, 252}, {252, 252, 84}, {252, 252, 252}};

constexpr uint8_t greys[16] = {0,   20,  32,  44,  56,  68,  80,  96,
                               112, 128, 144, 160, 180, 200, 224, 252};

// Five levels of each of the nine hue runs that start at 32, 56, ..., 224.
constexpr uint8_t run_levels[9][5] = {
    {0, 64, 124, 188, 252}, {124, 156, 188, 220, 252}, {180, 196, 216, 232, 252},
    {0, 28, 56, 84, 112},   {56, 68, 84, 96, 112},     {80, 88, 96, 104, 112},
    {0, 16, 32, 48, 64},    {32, 40, 48, 56, 64},      {44, 48, 52, 60, 64}};

// The level of red, green and blue for the 24 hues of a run, starting from blue.
constexpr uint8_t run_hues[24][3] = {
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};

constexpr Gfx_c256 build() {
    Gfx_c256 p{};
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k) {
            p.c[i][k] = classic[i][k];
            p.c[16 + i][k] = greys[i];
        }
    for (int run = 0; run < 9; ++run)
        for (int h = 0; h < 24; ++h)
            for (int k = 0; k < 3; ++k) p.c[32 + 24 * run + h][k] = run_levels[run][run_hues[h][k]];
    return p;   // 248 .. 255 stay black
}

constexpr Gfx_c256 c256 = build();
static_assert(c256.c[15][0] == 252 && c256.c[33][0] == 64 && c256.c[33][2] == 252);
static_assert(c256.c[104][2] == 112 && c256.c[255][0] == 0);

}   // namespace

const uint8_t (&Gr_default_palette)[256][3] = c256.c;
