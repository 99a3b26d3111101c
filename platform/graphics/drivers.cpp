// The table of the graphics layer's drivers. Adding a driver: its operations
// in a file of its own (as memdriver.cpp), declared in internal.hpp, its name
// beside the others in drivers.hpp, and one row here.
//
// Entry point: gfx_find_driver.
#include "platform/graphics/internal.hpp"
#include <cstring>

namespace {

// Frame modes: each driver's own numbers, one a depth in the order of
// Gr_depths; the flag 1 says that any width and height are accepted.
constexpr Gfx_driver drivers[] = {
    {{Gr_driver_xwin, 1}, 2, 9, &xwin_ops},
    {{Gr_driver_memory, 1}, 17, 24, &memory_ops},
};

}   // namespace

const Gfx_driver* gfx_find_driver(const char* name) {
    for (const Gfx_driver& d : drivers)
        if (name && std::strcmp(name, d.info.name) == 0) return &d;
    return nullptr;
}
