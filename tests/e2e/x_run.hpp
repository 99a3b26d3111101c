// Helpers of the end-to-end window tests: the program run on the display with a
// time limit, xdotool commands and a look at the window's pixels, all against
// the private X server of tests/support/xvfb.hpp.
#pragma once
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include "datafiles/logfile.hpp"
#include "tests/support/program.hpp"
#include "tests/support/testdata.hpp"
#include "tests/support/xtools.hpp"

namespace xe2e {

inline const std::string Version = Version_text;

// A run of program on the private display; its output goes to the file
// "child.txt" in its directory.
inline Program_setup X_run(const std::string& program) {
    Program_setup setup = On_display(program);
    setup.seconds = 90;   // a last guard should the test itself die
    setup.output = "child.txt";
    return setup;
}

// A copy of the program in dir, so that its images land there.
inline std::string Copy_program(const Temp_dir& dir, const std::string& program) {
    const std::string to = dir.file(std::filesystem::path(program).filename());
    std::filesystem::copy_file(program, to);
    return to;
}

// xdotool on the private display; errors (a window that has just closed) are ignored.
inline void Xdo(const std::string& args) {
    (void)!std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
}

// Keys sent to one window (as events sent to it: no focus needed).
inline void Key(unsigned long window, const std::string& key) {
    Xdo("key --window " + std::to_string(window) + " " + key);
}

// The pixels a window shows, read back from the server.
class Pixels {
public:
    Pixels() : dpy_(XOpenDisplay(nullptr)) { XSetErrorHandler(Ignore); }
    ~Pixels() {
        if (dpy_) XCloseDisplay(dpy_);
    }
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    // The window's picture as bytes; empty when it cannot be read (closed).
    std::string grab(unsigned long window) {
        if (!dpy_) return "";
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy_, window, &a)) return "";
        XImage* img = XGetImage(dpy_, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!img) return "";
        std::string bytes(img->data, size_t(img->bytes_per_line) * img->height);
        XDestroyImage(img);
        return bytes;
    }
    // Waits until the picture holds still for 150 ms: the program waits for
    // input. A window that cannot be read (closed, or never there) fails.
    bool settle(unsigned long window) {
        std::string last = grab(window);
        bool gone = last.empty();
        const bool held = !gone && Wait_for([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::string now = grab(window);
            gone = now.empty();
            const bool same = now == last;
            last = std::move(now);
            return gone || same;
        });
        return held && !gone;
    }
    // Waits until the picture differs from before, then until it holds still;
    // fails as soon as the window cannot be read.
    bool changed_from(unsigned long window, const std::string& before) {
        if (before.empty()) return false;
        std::string now;
        Wait_for([&] {
            now = grab(window);
            return now != before;
        });
        return !now.empty() && now != before && settle(window);
    }

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* dpy_;
};

inline std::string Program_name(const testing::TestParamInfo<std::string>& info) {
    return info.index == 0 ? "shared" : "static";
}

// The output file is complete: its last row has no line end.
inline bool Output_complete(const Temp_dir& dir) {
    const std::string out = dir.read("tarvel.out");
    return !out.empty() && out.back() != '\n';
}

}   // namespace xe2e
