// The X11 driver of the graphics layer: one fixed-size window on Xlib.
//
// Entry points are the operations of xwin_ops (internal.hpp),
// Gr_set_display_lost and Gr_unopened_display. The window shows the screen
// context: xw_present converts the changed rectangle to the visual's pixels in
// a persistent XImage and pushes it with XPutImage; Expose pushes the exposed
// area again. Input waits block in poll() on the connection; an event call
// with a time-out of 0 only takes what is already queued and returns at once.
// The window manager's close message reads as Key_closed, and so does the
// window's destruction by another client. A lost connection goes to the
// routine the program gives Gr_set_display_lost.
#include "platform/graphics/internal.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>

namespace {

// One colour channel of a TrueColor visual.
struct Xw_channel {
    int shift = 0, bits = 8;
};

struct Xw_state {
    Display* dpy = nullptr;
    Window win = 0;
    GC gc = nullptr;
    XImage* img = nullptr;        // persistent buffer of the window's size
    std::vector<char> img_data;   // owned here, not by Xlib
    int w = 0, h = 0;
    Xw_channel red, green, blue;
    Atom wm_protocols = None, wm_delete = None, net_wm_name = None, utf8_string = None;
    Cursor cursor = None;
    bool cursor_shown = false;
    Window gone = 0;   // the window another client destroyed
};

Xw_state xw;

// Kept apart from xw, which a closed connection resets: the handlers stay
// installed for the whole process.
struct Xw_handlers {
    bool installed = false;
    XErrorHandler old_error = nullptr;
    XIOErrorHandler old_io = nullptr;
    void (*lost)(const char* display) = nullptr;
};

Xw_handlers xw_handlers;

// The display that the last open could not reach, kept for the caller to
// name (XOpenDisplay says nothing itself); none after an open that worked.
std::optional<std::string> xw_unopened;

struct Xw_key {
    KeySym sym;
    int code, ctrl_code;
};

// Keys that are not characters. The keypad's arrows act as the arrows.
constexpr Xw_key key_table[] = {
    {XK_Left, Key_left, Key_ctrl_left},
    {XK_KP_Left, Key_left, Key_ctrl_left},
    {XK_Right, Key_right, Key_ctrl_right},
    {XK_KP_Right, Key_right, Key_ctrl_right},
    {XK_Up, Key_up, Key_ctrl_up},
    {XK_KP_Up, Key_up, Key_ctrl_up},
    {XK_Down, Key_down, Key_ctrl_down},
    {XK_KP_Down, Key_down, Key_ctrl_down},
    {XK_F1, Key_f1, Key_f1},
    {XK_F2, Key_f2, Key_f2},
    {XK_F3, Key_f3, Key_f3},
    {XK_F4, Key_f4, Key_f4},
    {XK_F5, 0x13F, 0x13F},
    {XK_F6, 0x140, 0x140},
    {XK_F7, 0x141, 0x141},
    {XK_F8, 0x142, 0x142},
    {XK_F9, 0x143, 0x143},
    {XK_F10, 0x144, 0x144},
    {XK_F11, 0x185, 0x185},
    {XK_F12, 0x186, 0x186},
    {XK_Home, 0x147, 0x177},
    {XK_End, 0x14F, 0x175},
    {XK_Prior, 0x149, 0x184},
    {XK_Next, 0x151, 0x176},
    {XK_Insert, 0x152, 0x152},
    {XK_Delete, 0x153, 0x153},
};

// The key code of a key press; 0 for keys that are no key of their own
// (Shift, Control and the other modifiers, dead keys).
int xw_key_code(XKeyEvent* ev) {
    char text[8];
    KeySym sym = NoSymbol;
    int n = XLookupString(ev, text, sizeof text, &sym, nullptr);
    bool ctrl = ev->state & ControlMask;
    for (const Xw_key& k : key_table)
        if (k.sym == sym) return ctrl ? k.ctrl_code : k.code;
    return n == 1 ? static_cast<unsigned char>(text[0]) : 0;
}

int xw_buttons(unsigned state) {
    return (state & Button1Mask ? 1 : 0) | (state & Button3Mask ? 2 : 0) |
           (state & Button2Mask ? 4 : 0);
}

long long xw_now_ms() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000LL + t.tv_nsec / 1000000;
}

// Blocks until the connection has data or the deadline passes (-1: no deadline).
void xw_wait(long long deadline_ms) {
    pollfd p{ConnectionNumber(xw.dpy), POLLIN, 0};
    for (;;) {
        int ms = -1;
        if (deadline_ms >= 0) {
            long long left = deadline_ms - xw_now_ms();
            if (left <= 0) return;
            ms = static_cast<int>(left);
        }
        if (poll(&p, 1, ms) >= 0 || errno != EINTR) return;
    }
}

Xw_channel xw_channel(unsigned long mask) {
    Xw_channel c;
    c.shift = mask ? std::countr_zero(mask) : 0;
    c.bits = std::popcount(mask);
    return c;
}

unsigned long xw_pixel(uint32_t rgb) {
    auto part = [](uint32_t v, const Xw_channel& c) -> unsigned long {
        v &= 0xFF;
        v = c.bits >= 8 ? v << (c.bits - 8) : v >> (8 - c.bits);
        return static_cast<unsigned long>(v) << c.shift;
    };
    return part(rgb >> 16, xw.red) | part(rgb >> 8, xw.green) | part(rgb, xw.blue);
}

// Converts a rectangle of the screen context into the image and sends it.
void xw_push(int x1, int y1, int x2, int y2) {
    const GrContext* s = GrScreenContext();
    if (!xw.img || !s) return;
    if (x1 < 0) x1 = 0;
    if (y1 < 0) y1 = 0;
    x2 = std::min({x2, xw.w - 1, s->w - 1});
    y2 = std::min({y2, xw.h - 1, s->h - 1});
    if (x1 > x2 || y1 > y2) return;
    GrColor last = 0;
    unsigned long pix = xw_pixel(Gr_rgb(last));
    int bpp = xw.img->bits_per_pixel;
    for (int y = y1; y <= y2; ++y) {
        const GrColor* src = &s->px[static_cast<size_t>(y) * s->w];
        char* row = xw.img->data + static_cast<size_t>(y) * xw.img->bytes_per_line;
        for (int x = x1; x <= x2; ++x) {
            if (src[x] != last) {   // runs of one colour are the rule on this screen
                last = src[x];
                pix = xw_pixel(Gr_rgb(last));
            }
            if (bpp == 32) reinterpret_cast<uint32_t*>(row)[x] = static_cast<uint32_t>(pix);
            else if (bpp == 16) reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(pix);
            else XPutPixel(xw.img, x, y, pix);
        }
    }
    XPutImage(xw.dpy, xw.win, xw.gc, xw.img, x1, y1, x1, y1, x2 - x1 + 1, y2 - y1 + 1);
}

void xw_free_window() {
    if (xw.img) {
        xw.img->data = nullptr;   // the buffer is img_data's
        XDestroyImage(xw.img);
        xw.img = nullptr;
    }
    xw.img_data = {};
    if (xw.gc) XFreeGC(xw.dpy, xw.gc);
    if (xw.win) XDestroyWindow(xw.dpy, xw.win);
    xw.gc = nullptr;
    xw.win = 0;
    xw.cursor_shown = false;
}

// Another client destroyed the window: nothing is sent to it any more, and
// the errors of requests already on their way are expected.
void xw_window_gone() {
    xw.gone = xw.win;
    xw.win = 0;   // not destroyed again by xw_free_window
    xw_free_window();
}

// Requests that reached the server after another client destroyed the window
// fail on it; its DestroyNotify, queued before their errors, ends the run.
// Other errors are Xlib's to report as before.
int xw_error(Display* d, XErrorEvent* e) {
    bool window = e->resourceid != 0 && (e->resourceid == xw.win || e->resourceid == xw.gone);
    if (d == xw.dpy && window && (e->error_code == BadWindow || e->error_code == BadDrawable))
        return 0;
    return xw_handlers.old_error ? xw_handlers.old_error(d, e) : 0;
}

// Xlib ends the process when this returns; the program's routine does so in
// its own way first.
int xw_io_error(Display* d) {
    if (d == xw.dpy && xw_handlers.lost) xw_handlers.lost(DisplayString(d));
    return xw_handlers.old_io ? xw_handlers.old_io(d) : 0;
}

// The handlers are the whole process's: installed once, each passes on what
// is not about this connection (the dialog layer has one of its own).
void xw_install_handlers() {
    if (xw_handlers.installed) return;
    xw_handlers.installed = true;
    xw_handlers.old_error = XSetErrorHandler(xw_error);
    xw_handlers.old_io = XSetIOErrorHandler(xw_io_error);
}

bool xw_make_image(Visual* vis, int depth) {
    xw.img = XCreateImage(xw.dpy, vis, depth, ZPixmap, 0, nullptr, xw.w, xw.h, 32, 0);
    if (!xw.img) return false;
    try {
        xw.img_data.assign(static_cast<size_t>(xw.img->bytes_per_line) * xw.h, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    xw.img->data = xw.img_data.data();
    // Pixels are stored in the host's order; Xlib swaps them for the server.
    xw.img->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    return true;
}

// Waits (at most two seconds) until the window is mapped, so that what is
// drawn first is not lost; other events stay queued.
void xw_wait_mapped() {
    long long deadline = xw_now_ms() + 2000;
    XEvent ev;
    while (!XCheckTypedWindowEvent(xw.dpy, xw.win, MapNotify, &ev)) {
        if (xw_now_ms() >= deadline) return;
        XFlush(xw.dpy);
        xw_wait(deadline);
    }
}

void xw_fixed_size() {
    XSizeHints* hints = XAllocSizeHints();
    if (!hints) return;
    hints->flags = PMinSize | PMaxSize | PBaseSize;
    hints->min_width = hints->max_width = hints->base_width = xw.w;
    hints->min_height = hints->max_height = hints->base_height = xw.h;
    XSetWMNormalHints(xw.dpy, xw.win, hints);
    XFree(hints);
}

// Names the process that owns the window, as window managers look for it:
// _NET_WM_PID with the host it runs on (WM_CLIENT_MACHINE) beside it, since
// a process id means nothing without its host.
void xw_name_process() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        char* names[] = {host};
        XTextProperty text;
        if (XStringListToTextProperty(names, 1, &text)) {
            XSetWMClientMachine(xw.dpy, xw.win, &text);
            XFree(text.value);
        }
    }
    const long pid = getpid();   // format 32 properties are passed as longs
    XChangeProperty(xw.dpy, xw.win, XInternAtom(xw.dpy, "_NET_WM_PID", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
}

// What one X event means to the caller: false when it is nothing for it.
// Runs of pointer motion are taken as their last one.
bool xw_translate(XEvent& ev, GrMouseEvent* e) {
    *e = GrMouseEvent{};
    switch (ev.type) {
    case Expose:
        xw_push(ev.xexpose.x, ev.xexpose.y, ev.xexpose.x + ev.xexpose.width - 1,
                ev.xexpose.y + ev.xexpose.height - 1);
        XFlush(xw.dpy);
        return false;
    case ClientMessage:
        if (ev.xclient.message_type != xw.wm_protocols ||
            static_cast<Atom>(ev.xclient.data.l[0]) != xw.wm_delete)
            return false;
        e->flags = Gr_m_keypress;
        e->key = Key_closed;
        return true;
    case DestroyNotify:
        if (ev.xdestroywindow.window != xw.win) return false;
        xw_window_gone();
        e->flags = Gr_m_keypress;
        e->key = Key_closed;
        return true;
    case MappingNotify: XRefreshKeyboardMapping(&ev.xmapping); return false;
    case MotionNotify: {
        XEvent next;
        while (XEventsQueued(xw.dpy, QueuedAlready) > 0) {
            XPeekEvent(xw.dpy, &next);
            if (next.type != MotionNotify) break;
            XNextEvent(xw.dpy, &ev);
        }
        e->flags = Gr_m_motion;
        e->x = ev.xmotion.x;
        e->y = ev.xmotion.y;
        e->buttons = xw_buttons(ev.xmotion.state);
        return true;
    }
    case ButtonPress:
    case ButtonRelease: {
        static constexpr int bit[] = {0, 1, 4, 2};   // X buttons 1, 2, 3: left, middle, right
        static constexpr int down[] = {0, Gr_m_left_down, Gr_m_middle_down, Gr_m_right_down};
        static constexpr int up[] = {0, Gr_m_left_up, Gr_m_middle_up, Gr_m_right_up};
        unsigned b = ev.xbutton.button;
        if (b < 1 || b > 3) return false;   // wheel and extra buttons
        bool press = ev.type == ButtonPress;
        int state = xw_buttons(ev.xbutton.state);   // X reports the state before the event
        e->buttons = press ? state | bit[b] : state & ~bit[b];
        e->flags = press ? down[b] : up[b];
        e->x = ev.xbutton.x;
        e->y = ev.xbutton.y;
        return true;
    }
    case KeyPress:
        e->key = xw_key_code(&ev.xkey);
        if (e->key == 0) return false;
        e->flags = Gr_m_keypress;
        e->x = ev.xkey.x;
        e->y = ev.xkey.y;
        e->buttons = xw_buttons(ev.xkey.state);
        return true;
    default: return false;
    }
}

std::string xw_utf8(const char* latin1) {
    std::string s;
    for (const char* p = latin1; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

bool xw_open() {
    if (xw.dpy) return true;
    xw.dpy = XOpenDisplay(nullptr);
    if (!xw.dpy) {
        xw_unopened = XDisplayName(nullptr);   // DISPLAY's value, "" when it is not set
        return false;
    }
    xw_unopened.reset();
    xw_install_handlers();
    xw.wm_protocols = XInternAtom(xw.dpy, "WM_PROTOCOLS", False);
    xw.wm_delete = XInternAtom(xw.dpy, "WM_DELETE_WINDOW", False);
    xw.net_wm_name = XInternAtom(xw.dpy, "_NET_WM_NAME", False);
    xw.utf8_string = XInternAtom(xw.dpy, "UTF8_STRING", False);
    return true;
}

void xw_close() {
    if (!xw.dpy) return;
    xw_free_window();
    if (xw.cursor != None) XFreeCursor(xw.dpy, xw.cursor);
    XCloseDisplay(xw.dpy);
    xw = Xw_state{};
}

bool xw_set_mode(int w, int h) {
    // X sizes are 16-bit quantities.
    if (!xw.dpy || w <= 0 || h <= 0 || w > 32767 || h > 32767) return false;
    xw_free_window();
    int scr = DefaultScreen(xw.dpy);
    Visual* vis = DefaultVisual(xw.dpy, scr);
    // Pixels are built from the visual's channel masks; palette visuals
    // (8-bit PseudoColor servers) are not supported.
    if (vis->c_class != TrueColor) return false;
    xw.w = w;
    xw.h = h;
    xw.red = xw_channel(vis->red_mask);
    xw.green = xw_channel(vis->green_mask);
    xw.blue = xw_channel(vis->blue_mask);
    if (!xw_make_image(vis, DefaultDepth(xw.dpy, scr))) {
        xw_free_window();
        return false;
    }
    XSetWindowAttributes a{};
    a.background_pixel = BlackPixel(xw.dpy, scr);
    a.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                   PointerMotionMask | StructureNotifyMask;
    xw.win = XCreateWindow(xw.dpy, RootWindow(xw.dpy, scr), 0, 0, w, h, 0, CopyFromParent,
                           InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
    xw.gc = XCreateGC(xw.dpy, xw.win, 0, nullptr);
    xw_fixed_size();
    xw_name_process();
    XSetWMProtocols(xw.dpy, xw.win, &xw.wm_delete, 1);
    XMapWindow(xw.dpy, xw.win);
    xw_wait_mapped();
    return true;
}

void xw_set_title(const char* title) {
    if (!xw.win || !title) return;
    XStoreName(xw.dpy, xw.win, title);   // WM_NAME is Latin-1
    std::string u = xw_utf8(title);
    XChangeProperty(xw.dpy, xw.win, xw.net_wm_name, xw.utf8_string, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(u.data()), static_cast<int>(u.size()));
    XSync(xw.dpy, False);   // others (a window manager, a test) may look at once
}

void xw_present() {
    if (!xw.win) return;
    Gr_dirty& d = gr_dirty();
    if (d.x1 > d.x2 || d.y1 > d.y2) return;
    xw_push(d.x1, d.y1, d.x2, d.y2);
    d = Gr_dirty{};
    // A round trip, once per wait for input: when this returns the window
    // shows the picture, for the user and for anything that reads it back.
    XSync(xw.dpy, False);
}

int xw_key_read() {
    if (!xw.win) return Key_closed;   // nothing can deliver a key any more
    xw_present();
    for (;;) {
        while (XPending(xw.dpy) > 0) {
            XEvent ev;
            GrMouseEvent e;
            XNextEvent(xw.dpy, &ev);
            if (xw_translate(ev, &e) && (e.flags & Gr_m_keypress)) return e.key;
        }
        xw_wait(-1);
    }
}

bool xw_mouse_detect() { return xw.dpy != nullptr; }

void xw_mouse_uninit() {
    if (!xw.win) return;
    XUndefineCursor(xw.dpy, xw.win);
    xw.cursor_shown = false;
    XFlush(xw.dpy);
}

void xw_show_cursor() {
    if (!xw.win || xw.cursor == None) return;
    XDefineCursor(xw.dpy, xw.win, xw.cursor);
    xw.cursor_shown = true;
    XFlush(xw.dpy);
}

void xw_set_cursor(const GrCursor* c) {
    if (!xw.dpy || !c || c->w <= 0 || c->h <= 0 ||
        c->data.size() < static_cast<size_t>(c->w) * c->h)
        return;
    // Bitmaps from data are LSB first: bit x % 8 of byte x / 8 is column x.
    int pitch = (c->w + 7) / 8;
    std::vector<char> fg(static_cast<size_t>(pitch) * c->h), mask(fg.size());
    for (int y = 0; y < c->h; ++y)
        for (int x = 0; x < c->w; ++x) {
            uint8_t v = c->data[static_cast<size_t>(y) * c->w + x];
            char bit = static_cast<char>(1 << (x % 8));
            if (v == 1) fg[y * pitch + x / 8] |= bit;
            if (v != 0) mask[y * pitch + x / 8] |= bit;
        }
    Window root = DefaultRootWindow(xw.dpy);
    Pixmap src = XCreateBitmapFromData(xw.dpy, root, fg.data(), c->w, c->h);
    Pixmap msk = XCreateBitmapFromData(xw.dpy, root, mask.data(), c->w, c->h);
    auto colour = [](uint32_t rgb) {
        XColor x{};
        x.red = static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 257);
        x.green = static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 257);
        x.blue = static_cast<unsigned short>((rgb & 0xFF) * 257);
        x.flags = DoRed | DoGreen | DoBlue;
        return x;
    };
    XColor one = colour(c->rgb[1]), two = colour(c->rgb[2]);
    int hx = std::clamp(c->xo, 0, c->w - 1), hy = std::clamp(c->yo, 0, c->h - 1);
    Cursor made = XCreatePixmapCursor(xw.dpy, src, msk, &one, &two, hx, hy);
    XFreePixmap(xw.dpy, src);
    XFreePixmap(xw.dpy, msk);
    if (xw.cursor != None) XFreeCursor(xw.dpy, xw.cursor);
    xw.cursor = made;
    if (xw.cursor_shown) xw_show_cursor();
}

// A time-out of 0 takes only what is already queued and returns at once; a
// negative time-out waits for ever. The close message and the window's
// destruction are delivered whatever the mask. Once the window is gone a wait
// for ever gives Key_closed, as nothing can deliver an event.
void xw_get_event(int mask, GrMouseEvent* e, long timeout_ms) {
    *e = GrMouseEvent{};
    if (!xw.win) {
        if (timeout_ms < 0) {
            e->flags = Gr_m_keypress;
            e->key = Key_closed;
        }
        return;
    }
    xw_present();
    long long deadline = timeout_ms < 0 ? -1 : xw_now_ms() + timeout_ms;
    for (;;) {
        while (XPending(xw.dpy) > 0) {
            XEvent ev;
            XNextEvent(xw.dpy, &ev);
            bool close = ev.type == ClientMessage || ev.type == DestroyNotify;
            if (xw_translate(ev, e) && ((e->flags & mask) || close)) return;
        }
        *e = GrMouseEvent{};
        if (timeout_ms == 0 || (deadline >= 0 && xw_now_ms() >= deadline)) return;
        xw_wait(deadline);
    }
}

}   // namespace

// The X window as a driver of the layer. The pointer needs no start of its own.
extern const Gfx_driver_ops xwin_ops = {
    .open = xw_open,
    .close = xw_close,
    .set_mode = xw_set_mode,
    .set_title = xw_set_title,
    .present = xw_present,
    .key_read = xw_key_read,
    .mouse_detect = xw_mouse_detect,
    .mouse_init = nullptr,
    .mouse_uninit = xw_mouse_uninit,
    .set_cursor = xw_set_cursor,
    .show_cursor = xw_show_cursor,
    .get_event = xw_get_event,
};

void Gr_set_display_lost(void (*lost)(const char* display)) { xw_handlers.lost = lost; }

const char* Gr_unopened_display() { return xw_unopened ? xw_unopened->c_str() : nullptr; }
