// Window helpers for window tests: a command's output, xdotool, the window of
// a process found by its process id (which the program's windows carry as
// _NET_WM_PID), focusing a window, and a window's pixels as the server holds
// them with the waits on them and its close request (Pixels).
#pragma once
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>
#include "tests/support/program.hpp"
#include "tests/support/wait.hpp"

// Runs a command with a shell; its standard output without trailing blanks and line ends.
inline std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        pclose(f);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

// xdotool on the test's display; false when it failed (its exit status), so
// that an input that was never sent is reported as such and not taken for the
// program's doing. When it returns, the server has handled what it sent (it
// ends with a round trip); Pixels::sync makes sure the events reached their
// clients.
[[nodiscard]] inline bool Xdo(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// Keys sent to one window: as events sent to it, or typed on the keyboard
// (XTEST) when it holds the focus.
[[nodiscard]] inline bool Key(unsigned long window, const std::string& key) {
    return Xdo("key --window " + std::to_string(window) + " " + key);
}

// The visible window of process pid whose name matches the pattern, waited
// for while alive() holds; 0 when none came. A test looks only at windows of
// its own process, never at one that an earlier run on the same server may
// still have on the screen.
template <class Alive>
unsigned long Find_window(pid_t pid, const std::string& pattern, Alive alive) {
    const std::string command = "xdotool search --all --onlyvisible --pid " + std::to_string(pid) +
                                " --name '" + pattern + "' 2>/dev/null | head -n 1";
    std::string id;
    Wait_for([&] {
        id = Shell(command);
        return !id.empty() || !alive();
    });
    return id.empty() ? 0 : std::stoul(id);
}

inline unsigned long Find_window(pid_t pid, const std::string& pattern) {
    return Find_window(pid, pattern, [] { return true; });
}

// The visible window of the running program whose name matches the pattern;
// 0 when none came or the program ended.
inline unsigned long Find_window(Program& run, const std::string& pattern) {
    return Find_window(run.pid(), pattern, [&run] { return run.running(); });
}

// Gives the window the input focus and waits until it holds it: a window
// that has just been mapped may refuse it for a moment. False when it never
// takes it (it was closed), so that keys typed next cannot go elsewhere.
// Keys typed once it holds the focus reach its client behind the focus change.
inline bool Focus_window(unsigned long window) {
    const std::string id = std::to_string(window);
    return Wait_for([&] {
        return Shell("xdotool windowfocus " + id +
                     " 2>/dev/null; xdotool getwindowfocus -f 2>/dev/null") == id;
    });
}

struct Window_shot {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;   // 0xRRGGBB, row after row; empty when unreadable
    bool empty() const { return rgb.empty(); }
    uint32_t at(int x, int y) const { return rgb[std::size_t(y) * w + x]; }
    bool operator==(const Window_shot&) const = default;
};

// A window's picture read back from the server on a connection of the test's
// own, the waits on it, and the window manager's request to close it. The
// program pushes its changed picture in one request each time it waits for
// input, and the whole of it again on Expose, so every picture read is one it
// showed whole: after one input, the first picture that differs from the one
// before is all that the input did.
// A window that cannot be read fails every wait: at once when it has gone,
// at the deadline when it is there but not shown. XCB rather than Xlib: its
// names cannot clash with the program's (Screen), and a request that fails
// (a window that has gone) answers with its error instead of calling a
// handler of the whole process.
class Pixels {
public:
    Pixels() : c_(xcb_connect(nullptr, nullptr)) {}
    ~Pixels() { xcb_disconnect(c_); }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // The window's pixels, from a TrueColor visual; empty when it cannot be
    // read (gone, or not shown).
    Window_shot shot(unsigned long window) {
        Window_shot s;
        const auto g = reply(xcb_get_geometry(c_, window), xcb_get_geometry_reply);
        if (!g || g->width == 0 || g->height == 0) return s;
        const auto img = reply(
            xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, g->width, g->height, ~0u),
            xcb_get_image_reply);
        const xcb_visualtype_t* v = img ? visual(img->visual) : nullptr;
        const int bytes = img ? bits_per_pixel(img->depth) / 8 : 0;
        if (!v || bytes == 0) return s;
        const uint8_t* data = xcb_get_image_data(img.get());
        const int line = xcb_get_image_data_length(img.get()) / g->height;
        const bool msb = xcb_get_setup(c_)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
        const uint32_t masks[3] = {v->red_mask, v->green_mask, v->blue_mask};
        s.w = g->width;
        s.h = g->height;
        s.rgb.reserve(std::size_t(s.w) * s.h);
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) {
                const uint8_t* p = data + std::size_t(y) * line + std::size_t(x) * bytes;
                uint32_t value = 0, out = 0;
                for (int k = 0; k < bytes; ++k)
                    value |= uint32_t(p[k]) << (msb ? 8 * (bytes - 1 - k) : 8 * k);
                for (uint32_t m : masks) {   // each channel scaled to 8 bits
                    const uint32_t c = (value & m) >> __builtin_ctz(m);
                    const uint32_t top = (1u << __builtin_popcount(m)) - 1;
                    out = out << 8 | (c * 255 + top / 2) / top;
                }
                s.rgb.push_back(out);
            }
        return s;
    }
    // A round trip. The server sends out all it has for its clients before it
    // waits for more requests, so when the answer comes, the events made by
    // what it handled before (the keys of an xdotool that has ended) are in
    // their clients' queues.
    void sync() { reply(xcb_get_input_focus(c_), xcb_get_input_focus_reply); }
    // Waits until the window shows a picture of the program's: a window just
    // mapped shows one colour, its background, until the program's first push.
    bool shown(unsigned long window) {
        return wait(window, [](const Window_shot& s) {
            return std::adjacent_find(s.rgb.begin(), s.rgb.end(), std::not_equal_to<>()) !=
                   s.rgb.end();
        });
    }
    // Waits until the picture differs from before.
    bool changed_from(unsigned long window, const Window_shot& before) {
        return !before.empty() &&
               wait(window, [&before](const Window_shot& s) { return s != before; });
    }
    // Waits until the window is no longer shown: closed, destroyed or unmapped.
    bool closed(unsigned long window) {
        return Wait_for([&] { return state(window) != XCB_MAP_STATE_VIEWABLE; });
    }
    // Asks the window's client to close it, as a window manager does for its
    // close button: the client message WM_DELETE_WINDOW of WM_PROTOCOLS. When
    // it returns true the server has handled it; false when it could not send
    // it (the window has gone).
    bool close_request(unsigned long window) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = uint32_t(window);
        ev.type = atom("WM_PROTOCOLS");
        ev.data.data32[0] = atom("WM_DELETE_WINDOW");
        ev.data.data32[1] = XCB_CURRENT_TIME;
        if (ev.type == XCB_ATOM_NONE || ev.data.data32[0] == XCB_ATOM_NONE) return false;
        const xcb_void_cookie_t sent = xcb_send_event_checked(
            c_, 0, uint32_t(window), XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
        xcb_generic_error_t* e = xcb_request_check(c_, sent);   // a round trip
        std::free(e);
        return e == nullptr;
    }

private:
    using Free = decltype(&std::free);
    template <class T>
    using Reply = std::unique_ptr<T, Free>;

    // The reply to a request; null when it failed.
    template <class Cookie, class T>
    Reply<T> reply(Cookie cookie, T* (*get)(xcb_connection_t*, Cookie, xcb_generic_error_t**)) {
        xcb_generic_error_t* e = nullptr;
        Reply<T> r(get(c_, cookie, &e), &std::free);
        std::free(e);
        return r;
    }
    xcb_atom_t atom(const char* name) {
        const auto a =
            reply(xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), xcb_intern_atom_reply);
        return a ? a->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    // The window's map state; -1 when it does not exist.
    int state(unsigned long window) {
        const auto a =
            reply(xcb_get_window_attributes(c_, window), xcb_get_window_attributes_reply);
        return a ? a->map_state : -1;
    }
    const xcb_visualtype_t* visual(xcb_visualid_t id) {
        for (auto r = xcb_setup_roots_iterator(xcb_get_setup(c_)); r.rem; xcb_screen_next(&r))
            for (auto d = xcb_screen_allowed_depths_iterator(r.data); d.rem; xcb_depth_next(&d))
                for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
                    if (v.data->visual_id == id && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                        return v.data;
        return nullptr;
    }
    int bits_per_pixel(int depth) {
        for (auto f = xcb_setup_pixmap_formats_iterator(xcb_get_setup(c_)); f.rem;
             xcb_format_next(&f))
            if (f.data->depth == depth) return f.data->bits_per_pixel;
        return 0;
    }
    // Reads the window until done holds for its picture.
    template <class Done>
    bool wait(unsigned long window, Done done) {
        bool gone = false;
        return Wait_for([&] {
                   const Window_shot s = shot(window);
                   gone = s.empty() && state(window) < 0;
                   return gone || (!s.empty() && done(s));
               }) &&
               !gone;
    }

    xcb_connection_t* c_;
};

// One input (xdotool's arguments) and the wait for the picture of the window
// that it changes: false when xdotool failed or the picture stayed.
[[nodiscard]] inline bool Input_shows(Pixels& px, unsigned long window, const std::string& input) {
    const Window_shot before = px.shot(window);
    return Xdo(input) && px.changed_from(window, before);
}

// A key that ends the window's client (a quit key, the Return of a message
// box): xdotool fails when the window goes before it has sent the key's
// release, so only a window that stays shown counts as a failure.
[[nodiscard]] inline bool Closing_key(unsigned long window, const std::string& key) {
    return Key(window, key) || Pixels().closed(window);
}

// Answers a dialog of process pid as a person would: waits for its visible
// window titled exactly title, gives it the focus, sends the inputs (xdotool's
// arguments, such as "type name.dat" and "key Return") and waits until the
// window has closed. The client reads the inputs in order, behind the focus
// change. False when the window never came, never took the focus, an input
// could not be sent or the window stayed.
inline bool Answer_dialog(pid_t pid, const std::string& title,
                          const std::vector<std::string>& inputs) {
    const unsigned long w = Find_window(pid, "^" + title + "$");
    if (w == 0 || !Focus_window(w)) return false;
    for (const std::string& input : inputs)
        if (!Xdo(input)) return false;
    return Pixels().closed(w);
}
