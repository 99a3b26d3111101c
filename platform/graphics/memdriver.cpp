// The memory driver: no window, the screen stays in memory (for runs without a
// display and for tests); keys are read from standard input as a terminal
// sends them, and the end of input reads as Key_closed.
//
// Entry point: memory_ops (internal.hpp).
#include "platform/graphics/internal.hpp"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

// Bytes read ahead of an escape sequence, given back before standard input.
struct Memory_keys {
    unsigned char buf[16] = {};
    int len = 0;
};

Memory_keys pending;

// What follows ESC in the terminal sequences of the keys the program uses.
struct Gfx_escape {
    std::string_view seq;
    int code;
};
constexpr Gfx_escape escapes[] = {{"[A", Key_up},
                                  {"[B", Key_down},
                                  {"[C", Key_right},
                                  {"[D", Key_left},
                                  {"[1;5A", Key_ctrl_up},
                                  {"[1;5B", Key_ctrl_down},
                                  {"[1;5C", Key_ctrl_right},
                                  {"[1;5D", Key_ctrl_left},
                                  {"OP", Key_f1},
                                  {"OQ", Key_f2},
                                  {"OR", Key_f3},
                                  {"OS", Key_f4},
                                  {"[11~", Key_f1},
                                  {"[12~", Key_f2},
                                  {"[13~", Key_f3},
                                  {"[14~", Key_f4}};

constexpr int key_escape = 0x1b;
constexpr int key_unknown = 0x100;   // a sequence of no key the program knows

int escape_code(std::string_view seq) {
    for (const Gfx_escape& e : escapes)
        if (e.seq == seq) return e.code;
    return key_unknown;
}

// One byte of standard input, or -1 at its end (or on a read error).
int next_byte(Memory_keys& s) {
    if (s.len > 0) {
        int b = s.buf[0];
        std::memmove(s.buf, s.buf + 1, size_t(--s.len));
        return b;
    }
    unsigned char b;
    for (;;) {
        ssize_t n = read(0, &b, 1);
        if (n == 1) return b;
        if (n < 0 && errno == EINTR) continue;
        return -1;
    }
}

void push_back(Memory_keys& s, int b) {
    if (b >= 0 && s.len < int(sizeof s.buf)) {
        std::memmove(s.buf + 1, s.buf, size_t(s.len++));
        s.buf[0] = (unsigned char)b;
    }
}

// After ESC: "O" and one byte, "[" and bytes up to its final byte (0x40 to
// 0x7e), or anything else, which leaves ESC alone as the Escape key. Standard
// input may hold anything: a sequence is read to its own end and no further,
// and one the table does not hold, however long, is one unknown key. Only its
// first bytes are kept, as no key of the table is longer.
int read_escape(Memory_keys& s) {
    int b = next_byte(s);
    if (b != '[' && b != 'O') {
        push_back(s, b);
        return key_escape;
    }
    char seq[16];
    size_t n = 0;   // bytes of the sequence, counted up to sizeof seq + 1
    auto keep = [&](int c) {
        if (n < sizeof seq) seq[n] = char(c);
        n = std::min(n + 1, sizeof seq + 1);
    };
    keep(b);
    const bool one_more = b == 'O';
    do {
        b = next_byte(s);
        if (b < 0) return key_unknown;
        keep(b);
    } while (!one_more && (b < 0x40 || b > 0x7e));
    return n <= sizeof seq ? escape_code(std::string_view(seq, n)) : key_unknown;
}

int memory_key() {
    int b = next_byte(pending);
    if (b < 0) return Key_closed;
    return b == key_escape ? read_escape(pending) : b;
}

// Standard input has a byte, or its end, within the time-out (-1: forever).
bool memory_key_ready(long timeout_ms) {
    if (pending.len > 0) return true;
    pollfd p = {0, POLLIN, 0};
    for (;;) {
        int r = poll(&p, 1, int(std::min<long>(timeout_ms, 0x7fffffff)));
        if (r >= 0) return r > 0;
        if (errno != EINTR) return true;   // the read that follows reports the end of input
    }
}

// Without a window there is no pointer: only key presses come, from standard input.
void memory_event(int mask, GrMouseEvent* e, long timeout_ms) {
    *e = GrMouseEvent{};
    if ((mask & Gr_m_keypress) && memory_key_ready(timeout_ms)) {
        e->flags = Gr_m_keypress;
        e->key = memory_key();
    }
}

}   // namespace

// Any width and height are drawn, with nothing to open, show or point with.
extern const Gfx_driver_ops memory_ops = {
    .open = nullptr,
    .close = nullptr,
    .set_mode = nullptr,
    .set_title = nullptr,
    .present = nullptr,
    .key_read = memory_key,
    .mouse_detect = nullptr,
    .mouse_init = nullptr,
    .mouse_uninit = nullptr,
    .set_cursor = nullptr,
    .show_cursor = nullptr,
    .get_event = memory_event,
};
