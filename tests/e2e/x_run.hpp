// Helpers of the end-to-end window tests: a scratch directory, the program run
// as a child process with a time limit, xdotool commands and a look at the
// window's pixels, all against the private X server of tests/support/xvfb.hpp.
#pragma once
#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "tests/support/xtools.hpp"

namespace xe2e {

inline const std::string Version = "Tarvelonix v2.12a-20080419";

inline std::string Read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::vector<std::string> Lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Polls the predicate every 20 ms until it holds or the deadline passes.
template <class Pred>
bool Wait_for(Pred done, int timeout_ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A fresh directory under /tmp, removed with its files at the end.
class Scratch {
public:
    Scratch() {
        char name[] = "/tmp/tarvel_x_XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~Scratch() {
        if (!path_.empty()) std::filesystem::remove_all(path_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const { return Read_file(file(name)); }
    bool exists(const std::string& name) const { return std::filesystem::exists(file(name)); }
    // A copy of the program in this directory, so that its images land here.
    std::string copy_program(const std::string& program) const {
        const std::string to = file(std::filesystem::path(program).filename());
        std::filesystem::copy_file(program, to);
        return to;
    }

private:
    std::string path_;
};

// The program running in dir; its output goes to the file "child.txt" there.
// A run that outlives its time limit is killed and counts as a failure.
class Child {
public:
    Child(const Scratch& dir, const std::string& program, const std::vector<std::string>& args) {
        pid_ = fork();
        if (pid_ != 0) return;
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        const int null = open("/dev/null", O_RDONLY);
        const int out = open("child.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 0);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        alarm(90);   // a last guard should the test itself die
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    ~Child() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // The exit status; -1 for a signal, -2 when it had not ended in time.
    int finish(int timeout_ms = 20000) {
        Wait_for([&] { return !running(); }, timeout_ms);
        return done_ ? status_ : -2;
    }
    bool running() {
        int st = 0;
        if (!done_ && waitpid(pid_, &st, WNOHANG) == pid_) {
            done_ = true;
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        return !done_;
    }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -2;
};

// xdotool on the private display; errors (a window that has just closed) are ignored.
inline void Xdo(const std::string& args) {
    (void)!std::system(("xdotool " + args + " >/dev/null 2>&1").c_str());
}

// The first window of the running program whose name matches the pattern,
// waited for at most 20 s; 0 when none came or the program ended.
inline unsigned long Find_window(Child& run, const std::string& pattern, bool visible_only = false) {
    const std::string command = "xdotool search " + std::string(visible_only ? "--onlyvisible " : "") +
                                "--name '" + pattern + "' 2>/dev/null | head -n 1";
    std::string id;
    Wait_for([&] {
        id = Shell(command);
        return !id.empty() || !run.running();
    });
    return id.empty() ? 0 : std::stoul(id);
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
    // Waits until the picture holds still for 150 ms: the program waits for input.
    bool settle(unsigned long window) {
        std::string last = grab(window);
        return Wait_for([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::string now = grab(window);
            const bool same = now == last;
            last = std::move(now);
            return same;
        });
    }
    // Waits until the picture differs from before, then until it holds still.
    bool changed_from(unsigned long window, const std::string& before) {
        return Wait_for([&] { return grab(window) != before; }) && settle(window);
    }

private:
    static int Ignore(Display*, XErrorEvent*) { return 0; }
    Display* dpy_;
};

// Both programs: the one on shared libraries and, when this build has it, the
// statically linked one.
inline std::vector<std::string> Programs() {
    std::vector<std::string> p{TARVELGX_BIN};
#ifdef TARVELGX_STATIC_BIN
    p.push_back(TARVELGX_STATIC_BIN);
#endif
    return p;
}

inline std::string Program_name(const testing::TestParamInfo<std::string>& info) {
    return info.index == 0 ? "shared" : "static";
}

// 40 noisy points of a sine, x from 0 to 3.9.
inline std::string Sine_data() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        char line[64];
        const double noise = ((i * 37) % 11 - 5) * 0.02;
        std::snprintf(line, sizeof line, "%.2f %.6f\n", i * 0.1, std::sin(i * 0.1) + noise);
        text += line;
    }
    return text;
}

// The output file is complete: its last row has no line end.
inline bool Output_complete(const Scratch& dir) {
    const std::string out = dir.read("tarvel.out");
    return !out.empty() && out.back() != '\n';
}

}  // namespace xe2e
