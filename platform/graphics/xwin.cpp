// X11 driver of the graphics layer (placeholder: no display is used yet).
#include "platform/graphics/internal.hpp"

bool xw_open() { return false; }
void xw_close() {}
bool xw_set_mode(int, int) { return false; }
void xw_set_title(const char*) {}
void xw_present() {}
int xw_key_read() { return 'q'; }
bool xw_mouse_detect() { return false; }
void xw_mouse_init() {}
void xw_mouse_uninit() {}
void xw_set_cursor(const GrCursor*) {}
void xw_show_cursor() {}
void xw_get_event(int, GrMouseEvent* e, long) { *e = GrMouseEvent{}; e->flags = Gr_m_keypress; e->key = 'q'; }
