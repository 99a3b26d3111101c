// The table of the graphics layer's drivers. Adding a driver: its operations
// in a file of its own (as memdriver.cpp), declared in internal.hpp, its name
// beside the others in config/drivers.hpp, and one row here.
//
// Entry point: gfx_find_driver.
#include "platform/graphics/internal.hpp"
#include <cstring>
#include "config/drivers.hpp"

namespace {

// Frame modes: each driver's own numbers, one a depth in the order of the
// layer's depths (1, 2, 4, 8, 15, 16, 24, 32 bits); the flag 1 says that any
// width and height are accepted.
constexpr Gfx_driver drivers[] = {
    {{Driver_xwin, 1}, 2, 9, &xwin_ops},
    {{Driver_memory, 1}, 17, 24, &memory_ops},
};

}   // namespace

const Gfx_driver* gfx_find_driver(const char* name) {
    for (const Gfx_driver& d : drivers)
        if (name && std::strcmp(name, d.info.name) == 0) return &d;
    return nullptr;
}
