// A body run in a forked child while a driver (typically xdotool answering a
// dialog) runs in the test: for calls that block on a window, such as a modal
// dialog, where a window that never closes must cost only the child.
#pragma once
#include <csignal>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include "tests/support/wait.hpp"

struct Child_result {
    int status = -1;   // the child's exit status; -1 for a signal or when it was killed
    std::string out;   // the text its body returned
};

// Runs body in a child, which then ends with status done_status (a body may
// also end the process itself), and driver here with the child's process id,
// by which it finds the child's windows; driver_rc is what driver returned.
// The child has until the deadline of a wait (Wait_ms) to end, or it is killed.
inline Child_result Run_child(const std::function<std::string()>& body,
                              const std::function<int(pid_t)>& driver, int& driver_rc,
                              int done_status = 0) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const std::string text = body();
        if (write(fds[1], text.data(), text.size()) < 0) _exit(2);
        _exit(done_status);
    }
    close(fds[1]);
    driver_rc = driver(pid);
    Child_result res;
    int status = 0;
    if (!Wait_for([&] { return waitpid(pid, &status, WNOHANG) != 0; })) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        close(fds[0]);
        return res;
    }
    res.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buf[512];
    for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;) res.out.append(buf, size_t(got));
    close(fds[0]);
    return res;
}
