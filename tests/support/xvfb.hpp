// A private X server for window tests: Xvfb on a free display number. DISPLAY
// points at it while the object lives; stop() ends the server early, as a
// display that goes away under a program.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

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
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    const std::string& display() const { return display_; }

    // CI runs every window test: there a server that does not start is a failure.
    static bool in_ci() {
        const char* ci = getenv("CI");
        return ci && std::string(ci) == "true";
    }

private:
    void start(const char* screen, int number) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]), display = ":" + std::to_string(number);
            int null = open("/dev/null", O_WRONLY);   // "already active" for a taken number
            if (null >= 0) dup2(null, 2);
            execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-screen", "0",
                   screen, "-nolisten", "tcp", "-noreset", (char*)nullptr);
            _exit(127);
        }
        close(fds[1]);
        std::string num;
        char ch;
        while (read(fds[0], &ch, 1) == 1 && ch != '\n') num += ch;
        close(fds[0]);
        if (num.empty()) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return;
        }
        display_ = ":" + num;
    }

    pid_t pid_ = -1;
    std::string display_, old_;
};

// A window test whose server did not start fails in CI and is skipped elsewhere.
#define XVFB_REQUIRED(x)                                                 \
    do {                                                                 \
        if (!(x).ok()) {                                                 \
            if (Xvfb::in_ci()) FAIL() << "Xvfb did not start";           \
            else GTEST_SKIP() << "Xvfb did not start";                   \
        }                                                                \
    } while (0)
