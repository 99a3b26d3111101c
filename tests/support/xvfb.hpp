// A private X server for window tests: Xvfb on a free display number, chosen by
// the server itself (-displayfd). DISPLAY points at it while the object lives.
#pragma once
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class Xvfb {
public:
    // Servers started side by side can race for the same display number; the
    // loser exits at once, and another try takes the next free number.
    explicit Xvfb(const char* screen = "1024x768x24") {
        for (int attempt = 0; attempt < 5 && display_.empty(); attempt++) start(screen);
        if (display_.empty()) return;
        old_ = getenv("DISPLAY") ? getenv("DISPLAY") : "";
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!display_.empty()) {
            if (old_.empty()) unsetenv("DISPLAY");
            else setenv("DISPLAY", old_.c_str(), 1);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

private:
    void start(const char* screen) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen,
                   "-nolisten", "tcp", "-noreset", (char*)nullptr);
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
