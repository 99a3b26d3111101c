// Keyboard and mouse: the memory driver reads keys from standard input as a
// terminal sends them; the xwin driver's calls are forwarded to it after the
// changed part of the screen has been pushed.
//
// Entry points: GrKeyRead, GrMouseDetect, GrMouseInit, GrMouseUnInit,
// GrBuildCursor, GrMouseSetCursor, GrMouseDisplayCursor, GrMouseGetEventT.
#include "platform/graphics/state.hpp"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

// What follows ESC in the terminal sequences of the keys the program uses.
struct Gfx_escape { std::string_view seq; int code; };
constexpr Gfx_escape escapes[] = {
    {"[A", Key_up},          {"[B", Key_down},          {"[C", Key_right},
    {"[D", Key_left},        {"[1;5A", Key_ctrl_up},    {"[1;5B", Key_ctrl_down},
    {"[1;5C", Key_ctrl_right}, {"[1;5D", Key_ctrl_left}, {"OP", Key_f1},
    {"OQ", Key_f2},          {"OR", Key_f3},            {"OS", Key_f4},
    {"[11~", Key_f1},        {"[12~", Key_f2},          {"[13~", Key_f3},
    {"[14~", Key_f4}};

constexpr int key_escape = 0x1b;
constexpr int key_unknown = 0x100;   // a sequence of no key the program knows
constexpr int key_eof = 'q';         // the end of input quits

int escape_code(std::string_view seq)
{
    for (const Gfx_escape& e : escapes)
        if (e.seq == seq)
            return e.code;
    return key_unknown;
}

// One byte of standard input, or -1 at its end (or on a read error).
int next_byte(Gfx_state& s)
{
    if (s.keylen > 0) {
        int b = s.keybuf[0];
        std::memmove(s.keybuf, s.keybuf + 1, size_t(--s.keylen));
        return b;
    }
    unsigned char b;
    for (;;) {
        ssize_t n = read(0, &b, 1);
        if (n == 1)
            return b;
        if (n < 0 && errno == EINTR)
            continue;
        return -1;
    }
}

void push_back(Gfx_state& s, int b)
{
    if (b >= 0 && s.keylen < int(sizeof s.keybuf)) {
        std::memmove(s.keybuf + 1, s.keybuf, size_t(s.keylen++));
        s.keybuf[0] = (unsigned char)b;
    }
}

// After ESC: "O" and one byte, "[" and bytes up to its final byte (0x40 to
// 0x7e), or anything else, which leaves ESC alone as the Escape key. Standard
// input may hold anything: a sequence is read to its own end and no further,
// and one the table does not hold, however long, is one unknown key. Only its
// first bytes are kept, as no key of the table is longer.
int read_escape(Gfx_state& s)
{
    int b = next_byte(s);
    if (b != '[' && b != 'O') {
        push_back(s, b);
        return key_escape;
    }
    char seq[16];
    size_t n = 0;   // bytes of the sequence, counted up to sizeof seq + 1
    auto keep = [&](int c) {
        if (n < sizeof seq)
            seq[n] = char(c);
        n = std::min(n + 1, sizeof seq + 1);
    };
    keep(b);
    const bool one_more = b == 'O';
    do {
        b = next_byte(s);
        if (b < 0)
            return key_unknown;
        keep(b);
    } while (!one_more && (b < 0x40 || b > 0x7e));
    return n <= sizeof seq ? escape_code(std::string_view(seq, n)) : key_unknown;
}

int memory_key()
{
    Gfx_state& s = gfx_state();
    int b = next_byte(s);
    if (b < 0)
        return key_eof;
    return b == key_escape ? read_escape(s) : b;
}

// Standard input has a byte, or its end, within the time-out (-1: forever).
bool memory_key_ready(long timeout_ms)
{
    if (gfx_state().keylen > 0)
        return true;
    pollfd p = {0, POLLIN, 0};
    for (;;) {
        int r = poll(&p, 1, int(std::min<long>(timeout_ms, 0x7fffffff)));
        if (r >= 0)
            return r > 0;
        if (errno != EINTR)
            return true;   // the read that follows reports the end of input
    }
}

bool on_xwin() { return gfx_state().driver == Gfx_driver::xwin; }

}   // namespace

int GrKeyRead()
{
    if (on_xwin()) {
        xw_present();
        return xw_key_read();
    }
    return memory_key();
}

int GrMouseDetect() { return on_xwin() && xw_mouse_detect(); }

void GrMouseInit()
{
    if (on_xwin())
        xw_mouse_init();
}

void GrMouseUnInit()
{
    if (on_xwin())
        xw_mouse_uninit();
}

void GrMouseSetCursor(GrCursor* c)
{
    if (on_xwin() && c)
        xw_set_cursor(c);
}

void GrMouseDisplayCursor()
{
    if (on_xwin())
        xw_show_cursor();
}

// Without a window there is no pointer: only key presses come, from standard input.
void GrMouseGetEventT(int mask, GrMouseEvent* e, long timeout_ms)
{
    if (!e)
        return;
    if (on_xwin()) {
        xw_present();
        xw_get_event(mask, e, timeout_ms);
        return;
    }
    *e = GrMouseEvent{};
    if ((mask & Gr_m_keypress) && memory_key_ready(timeout_ms)) {
        e->flags = Gr_m_keypress;
        e->key = memory_key();
    }
}

// Bytes of data: 0 transparent, 1 and 2 the colours of the table; others are
// transparent. The layer keeps every cursor until the process ends.
GrCursor* GrBuildCursor(const char* data, int pitch, int w, int h, int xo, int yo,
                        const GrColorTable* colors)
{
    if (!data || w <= 0 || h <= 0 || pitch < w || w > 256 || h > 256)
        return nullptr;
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
