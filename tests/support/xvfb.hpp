// A private X server for window tests: Xvfb on a free display number. DISPLAY
// points at it while the object lives; stop() ends the server early, as a
// display that goes away under a program, and a test killed outright takes its
// server with it. XVFB_REQUIRED(server) is each window test's first step: a
// server that did not start is a failure, so that a green run means the
// windows were tested; only a developer's machine without Xvfb may skip them,
// by asking for it (TARVEL_SKIP_X_TESTS=1), and never in CI.
#pragma once
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/ci.hpp"
#include "tests/support/signals.hpp"
#include "tests/support/wait.hpp"

class Xvfb {
public:
    // Servers that pick their own number (-displayfd) race when many start side
    // by side. Each test program starts at a number of its own instead; a number
    // that is taken makes the server exit at once, and the next one is tried.
    explicit Xvfb(const char* screen = "1024x768x24") {
        const int first = 100 + int(getpid() % 800) * 5;
        for (int n = first; n < first + 40 && display_.empty(); n++) start(screen, n);
        if (display_.empty()) return;
        old_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~Xvfb() {
        stop();
        if (!display_.empty()) {
            if (old_.empty()) unsetenv("DISPLAY");
            else setenv("DISPLAY", old_.c_str(), 1);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    bool ok() const { return !display_.empty(); }
    // The server looks for SIGTERM just before it sleeps: one that comes
    // between the two leaves it asleep until its next timer, minutes away. So
    // the signal is sent again until the server has ended, and one that has
    // not by the deadline of a wait is killed.
    void stop() {
        if (pid_ > 0) {
            const bool ended = Wait_for([&] {
                return waitpid(pid_, nullptr, WNOHANG) != 0 || (kill(pid_, SIGTERM), false);
            });
            if (!ended) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

private:
    void start(const char* screen, int number) {
        int fds[2];
        if (pipe(fds) != 0) return;
        const pid_t test = getpid();
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test, also with one killed outright (by
            // SIGKILL, by ctest's time-out) that never reaches its destructor;
            // SIGKILL, as nothing is left to send SIGTERM again (see stop).
            // The signal comes when the thread that forked ends: the test's
            // main thread here. A test that died before the call is seen by
            // getppid().
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != test) _exit(Start_failed);
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            std::string display = ":";
            display += std::to_string(number);
            int null = open("/dev/null", O_WRONLY);   // "already active" for a taken number
            if (null >= 0) dup2(null, 2);
            As_from_a_shell();
            execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                   screen, "-nolisten", "tcp", "-noreset", (char*)nullptr);
            _exit(Exec_failed);
        }
        close(fds[1]);
        // The server writes its number once it listens, or ends at once when
        // the number is taken; one that does neither by the deadline of a wait
        // is given up.
        std::string num;
        bool whole = false;
        pollfd in{fds[0], POLLIN, 0};
        for (char ch; !whole && poll(&in, 1, Wait_ms) > 0 && read(fds[0], &ch, 1) == 1;) {
            whole = ch == '\n';
            if (!whole) num += ch;
        }
        close(fds[0]);
        if (!whole || num.empty()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return;
        }
        display_ = ":" + num;
    }

    pid_t pid_ = -1;
    std::string display_, old_;
};

inline bool Xvfb_skip_allowed() {
    const char* skip = getenv("TARVEL_SKIP_X_TESTS");
    return !In_ci() && skip != nullptr && std::string(skip) == "1";
}

// Ends the test (or the fixture's SetUp) at once when server has not started.
#define XVFB_REQUIRED(server)                                                          \
    do {                                                                               \
        if ((server).ok()) break;                                                      \
        if (Xvfb_skip_allowed()) GTEST_SKIP() << "no X server: TARVEL_SKIP_X_TESTS=1"; \
        FAIL() << "Xvfb did not start (set TARVEL_SKIP_X_TESTS=1 to skip outside CI)"; \
    } while (0)
