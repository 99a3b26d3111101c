// Shell and window helpers for window tests: a command's output, the window
// of a process found by its process id (which the program's windows carry as
// _NET_WM_PID), focusing and closing a window, and a window's pixels as xwd
// dumps them (TrueColor ZPixmap of 16 or 32 bits).
#pragma once
#include <cstdint>
#include <cstdio>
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

// The xdotool search for the visible windows of the process pid whose name
// matches the pattern: a test looks only at windows of its own process, never
// at one that an earlier run on the same server may still have on the screen.
// With sync, the search waits until such a window is there.
inline std::string Window_search(pid_t pid, const std::string& pattern, bool sync = false) {
    return "xdotool search " + std::string(sync ? "--sync " : "") + "--all --onlyvisible --pid " +
           std::to_string(pid) + " --name '" + pattern + "' 2>/dev/null";
}

// Shell prefix: waits at most 20 s for the visible window of process pid titled
// exactly title and leaves its id in $w; fails when none came.
inline std::string Await_window(pid_t pid, const std::string& title) {
    return "w=$(timeout 20 " + Window_search(pid, "^" + title + "$", true) +
           " | head -n 1) && [ -n \"$w\" ]";
}

// The visible window of process pid whose name matches the pattern, waited
// for at most 20 s while alive() holds; 0 when none came.
template <class Alive>
unsigned long Find_window(pid_t pid, const std::string& pattern, Alive alive) {
    const std::string command = Window_search(pid, pattern) + " | head -n 1";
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
inline bool Focus_window(unsigned long window) {
    const std::string id = std::to_string(window);
    return Wait_for([&] {
        return Shell("xdotool windowfocus " + id +
                     " 2>/dev/null; xdotool getwindowfocus -f 2>/dev/null") == id;
    });
}

// Shell prefix: waits for the visible window of process pid titled exactly
// title, gives it the focus and leaves its id in $w; fails when the window
// never came or never took the focus.
inline std::string Focus_window(pid_t pid, const std::string& title) {
    const std::string focused = "[ \"$(xdotool getwindowfocus -f 2>/dev/null)\" = \"$w\" ]";
    return Await_window(pid, title) +
           " && for i in $(seq 100); do xdotool windowfocus $w 2>/dev/null; " + focused +
           " && break; sleep 0.1; done && " + focused + " && sleep 0.3";
}

// Shell command: presses key until the window $w is no longer shown; a key
// sent while a busy client is still setting up its window can be lost. Fails
// when the window is still shown after the last press.
inline std::string Press_until_closed(const std::string& key) {
    const std::string shown = "xwininfo -id $w 2>/dev/null | grep -q IsViewable";
    return "for i in $(seq 50); do xdotool key " + key + "; sleep 0.2; " + shown +
           " || break; done && ! " + shown;
}

struct Window_shot {
    int w = 0, h = 0;
    std::vector<uint32_t> rgb;   // 0xRRGGBB, row after row
};

// The pixels of the window with the X id window (decimal or hex text); empty
// when xwd gives nothing readable.
inline Window_shot Xwd_shot(const std::string& window) {
    std::string b;
    if (FILE* f = popen(("xwd -silent -id " + window).c_str(), "r")) {
        char buf[65536];
        for (std::size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, n);
        pclose(f);
    }
    auto be32 = [&b](std::size_t at) {
        return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 |
               uint32_t(uint8_t(b[at + 2])) << 8 | uint32_t(uint8_t(b[at + 3]));
    };
    Window_shot s;
    if (b.size() < 100) return s;
    const uint32_t header = be32(0), width = be32(16), height = be32(20);
    const uint32_t byte_order = be32(28), bpp = be32(44), line = be32(48);
    const uint32_t masks[3] = {be32(56), be32(60), be32(64)}, ncolors = be32(76);
    const std::size_t data = header + std::size_t(ncolors) * 12;
    if (b.size() < data + std::size_t(line) * height || (bpp != 32 && bpp != 16)) return s;
    s.w = int(width);
    s.h = int(height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const std::size_t at = data + std::size_t(y) * line + x * (bpp / 8);
            uint32_t v = 0;
            for (uint32_t k = 0; k < bpp / 8; ++k) {
                const uint32_t byte = uint8_t(b[at + k]);
                v |= byte_order == 0 ? byte << (8 * k) : byte << (bpp - 8 - 8 * k);
            }
            uint32_t out = 0;
            for (uint32_t m : masks) {   // each channel scaled to 8 bits
                const int shift = __builtin_ctz(m), bits = __builtin_popcount(m);
                const uint32_t c = (v & m) >> shift;
                out = out << 8 | (c * 255 + ((1u << bits) - 1) / 2) / ((1u << bits) - 1);
            }
            s.rgb.push_back(out);
        }
    return s;
}
