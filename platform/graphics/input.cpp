// Keyboard and mouse: each call goes to the current driver's operation; the
// waits for input push the changed part of the screen first.
//
// Entry points: GrKeyRead, GrMouseDetect, GrMouseInit, GrMouseUnInit,
// GrBuildCursor, GrMouseSetCursor, GrMouseDisplayCursor, GrMouseGetEventT.
#include "platform/graphics/state.hpp"
#include <algorithm>

namespace {

// Before a driver is set (or after one failed) keys still come from standard
// input, as on the memory driver.
const Gfx_driver_ops& input_ops() {
    const Gfx_driver* d = gfx_state().driver;
    return d ? *d->ops : memory_ops;
}

const Gfx_driver_ops* current_ops() {
    const Gfx_driver* d = gfx_state().driver;
    return d ? d->ops : nullptr;
}

}   // namespace

int GrKeyRead() {
    gfx_present();
    return input_ops().key_read();
}

int GrMouseDetect() {
    const Gfx_driver_ops* o = current_ops();
    return o && o->mouse_detect && o->mouse_detect();
}

void GrMouseInit() {
    const Gfx_driver_ops* o = current_ops();
    if (o && o->mouse_init) o->mouse_init();
}

void GrMouseUnInit() {
    const Gfx_driver_ops* o = current_ops();
    if (o && o->mouse_uninit) o->mouse_uninit();
}

void GrMouseSetCursor(GrCursor* c) {
    const Gfx_driver_ops* o = current_ops();
    if (o && o->set_cursor && c) o->set_cursor(c);
}

void GrMouseDisplayCursor() {
    const Gfx_driver_ops* o = current_ops();
    if (o && o->show_cursor) o->show_cursor();
}

void GrMouseGetEventT(int mask, GrMouseEvent* e, long timeout_ms) {
    if (!e) return;
    gfx_present();
    input_ops().get_event(mask, e, timeout_ms);
}

// Bytes of data: 0 transparent, 1 and 2 the colours of the table; others are
// transparent. The layer keeps every cursor until the process ends.
GrCursor* GrBuildCursor(const char* data, int pitch, int w, int h, int xo, int yo,
                        const GrColorTable* colors) {
    if (!data || w <= 0 || h <= 0 || pitch < w || w > 256 || h > 256) return nullptr;
    auto c = std::make_unique<GrCursor>();
    c->w = w;
    c->h = h;
    c->xo = xo;
    c->yo = yo;
    c->data.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char b = (unsigned char)data[size_t(y) * size_t(pitch) + size_t(x)];
            c->data[size_t(y) * size_t(w) + size_t(x)] = b <= 2 ? b : 0;
        }
    for (int k = 0; colors && k < std::min(colors->count, 2); ++k)
        c->rgb[k + 1] = Gr_rgb(colors->colors[k]);
    gfx_state().cursors.push_back(std::move(c));
    return gfx_state().cursors.back().get();
}
