// The built program run as a child process in a test's directory: keys on its
// standard input (whose end reads as "q"), a time limit, and its exit status
// and standard error at the end. Program is one run driven step by step;
// Run_program is a whole run with its keys; Programs lists the builds to run.
#pragma once
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <ostream>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "tests/support/signals.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/wait.hpp"

struct Program_setup {
    std::string program = TARVELGX_BIN;
    unsigned seconds = 60;        // then SIGALRM, so that a hang fails instead of blocking
    bool keep_display = false;    // without it the run has no X display at all
    std::string display;          // without keep_display: DISPLAY for the run; empty: unset
    bool broken_stderr = false;   // standard error a pipe whose reader has gone
    std::string output;           // a file in the directory for standard output and error;
                                  // empty: output to /dev/null, errors kept for errors()
    std::vector<int> closed;      // standard descriptors the run starts without
    // Above 0: the most processes and threads the run's user may have (ulimit -u).
    // Root is exempt, so a test run as root gives the run a user of its own,
    // a uid of no account that runs nothing else; the program must then be
    // one that user may execute, and the directory one it may write.
    long max_processes = 0;
    long file_size = 0;    // above 0: the largest file the run may write, in bytes (ulimit -f)
    bool no_dev = false;   // /dev empty, as in a chroot without it: no /dev/null to open
    long long max_address_space = 0;   // above 0: the run's address-space limit in bytes (ulimit -v)
    bool one_cpu = false;              // the run on one CPU of the test's (taskset -c): no workers
};

// In the child: the soft and hard limit n of a resource (ulimit), or the end
// of the child with Setup_failed.
inline void Limit_or_fail(int resource, rlim_t n) {
    const rlimit limit{n, n};
    if (setrlimit(resource, &limit) != 0) _exit(Setup_failed);
}

// In the child: an empty /dev for it alone, a tmpfs in a mount namespace of
// its own (inside a user namespace of its own when it may not make one as it is).
inline bool Empty_dev() {
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("none", "/dev", "tmpfs", 0, "size=16k") == 0;
}

// The uid a run with a process limit gets when the test runs as root.
inline uid_t Limited_uid() { return 60000 + uid_t(getpid() % 5000); }

// A run on the X display of the test's own server.
inline Program_setup On_display(const std::string& program = TARVELGX_BIN) {
    Program_setup setup;
    setup.program = program;
    setup.keep_display = true;
    return setup;
}

class Program {
public:
    Program(const Temp_dir& dir, const std::vector<std::string>& args,
            const Program_setup& setup = {})
        : err_file_(dir.path() + ".stderr") {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[1]);
            dup2(fds[0], 0);
            close(fds[0]);
            if (chdir(dir.path().c_str()) != 0) _exit(Start_failed);
            const int flags = O_WRONLY | O_CREAT | O_TRUNC;
            const int out = setup.output.empty() ? open("/dev/null", O_WRONLY)
                                                 : open(setup.output.c_str(), flags, 0644);
            const int err = setup.output.empty() ? open(err_file_.c_str(), flags, 0600) : out;
            dup2(out, 1);
            dup2(err, 2);
            int gone[2];
            if (setup.broken_stderr && pipe(gone) == 0) {
                close(gone[0]);
                dup2(gone[1], 2);
                close(gone[1]);
            }
            for (int fd : setup.closed) close(fd);
            if (setup.max_processes > 0) {
                Limit_or_fail(RLIMIT_NPROC, rlim_t(setup.max_processes));
                const uid_t id = Limited_uid();
                if (getuid() == 0 &&
                    (setgroups(0, nullptr) != 0 || setgid(id) != 0 || setuid(id) != 0))
                    _exit(Setup_failed);
            }
            if (setup.file_size > 0) Limit_or_fail(RLIMIT_FSIZE, rlim_t(setup.file_size));
            if (setup.no_dev && !Empty_dev()) _exit(Setup_failed);
            if (!setup.keep_display) unsetenv("DISPLAY");
            if (!setup.keep_display && !setup.display.empty())
                setenv("DISPLAY", setup.display.c_str(), 1);
            As_from_a_shell();
            std::vector<char*> argv{const_cast<char*>(setup.program.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            if (setup.one_cpu) {
                cpu_set_t cpus;
                if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) _exit(Setup_failed);
                int first = 0;
                while (!CPU_ISSET(first, &cpus)) ++first;
                CPU_ZERO(&cpus);
                CPU_SET(first, &cpus);
                if (sched_setaffinity(0, sizeof cpus, &cpus) != 0) _exit(Setup_failed);
            }
            // Last: from here on the child may allocate no more.
            if (setup.max_address_space > 0)
                Limit_or_fail(RLIMIT_AS, rlim_t(setup.max_address_space));
            alarm(setup.seconds);
            execv(setup.program.c_str(), argv.data());
            _exit(Exec_failed);
        }
        close(fds[0]);
        in_ = fds[1];
        signal(SIGPIPE, SIG_IGN);   // keys sent after the program has ended
    }
    ~Program() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0) close(in_);
        std::remove(err_file_.c_str());
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void send(const std::string& keys) {
        if (in_ >= 0 && !keys.empty()) (void)!write(in_, keys.data(), keys.size());
    }
    // Closes the input and waits for the end, at most timeout_ms (-1: until the
    // time limit). The exit status; -1 for a signal, -2 when it had not ended.
    int finish(int timeout_ms = -1) {
        if (in_ >= 0) close(in_);
        in_ = -1;
        if (timeout_ms < 0) {
            int st = 0;
            if (pid_ > 0 && !done_ && waitpid(pid_, &st, 0) == pid_) ended(st);
        } else {
            Wait_for([&] { return !running(); }, timeout_ms);
        }
        if (pid_ <= 0) done_ = true;
        return done_ ? status_ : -2;
    }
    // Stops the run (SIGSTOP) and waits until it has stopped: what comes for
    // it meanwhile waits in its queues. False when it had ended.
    bool suspend() {
        int st = 0;
        if (!running() || kill(pid_, SIGSTOP) != 0) return false;
        if (waitpid(pid_, &st, WUNTRACED) != pid_) return false;
        if (WIFSTOPPED(st)) return true;
        ended(st);
        return false;
    }
    void resume() {
        if (pid_ > 0 && !done_) kill(pid_, SIGCONT);
    }
    bool running() {
        int st = 0;
        if (pid_ > 0 && !done_ && waitpid(pid_, &st, WNOHANG) == pid_) ended(st);
        return pid_ > 0 && !done_;
    }
    int signal_number() const { return signal_; }
    pid_t pid() const { return pid_; }
    // What the run wrote on standard error (without an output file).
    std::string errors() const { return Read_file(err_file_); }

private:
    void ended(int st) {
        done_ = true;
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        signal_ = WIFSIGNALED(st) ? WTERMSIG(st) : 0;
    }

    pid_t pid_ = -1;
    int in_ = -1;
    bool done_ = false;
    int status_ = -1, signal_ = 0;
    std::string err_file_;
};

struct Outcome {
    int status = -1;   // exit status, -1 when the program died of a signal
    int signal = 0;
    std::string err;   // what it wrote on standard error
};

inline std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "status " << o.status << ", signal " << o.signal << ", stderr: " << o.err;
}

// One complete run in dir: the keys, then the end of input.
inline Outcome Run_program(const Temp_dir& dir, const std::vector<std::string>& args,
                           const std::string& keys, const Program_setup& setup = {}) {
    Program p(dir, args, setup);
    p.send(keys);
    Outcome o;
    o.status = p.finish();
    o.signal = p.signal_number();
    o.err = p.errors();
    return o;
}

// The output file tarvel.out in dir is complete: its last row, which the
// program writes last and in one piece, has no line end.
inline bool Output_complete(const Temp_dir& dir) {
    const std::string out = dir.read("tarvel.out");
    return !out.empty() && out.back() != '\n';
}

// The rows of the calc file tarvel.cal in dir, without its three head lines.
inline std::vector<std::string> Calc_rows(const Temp_dir& dir) {
    std::vector<std::string> cal = dir.lines("tarvel.cal");
    cal.erase(cal.begin(), cal.begin() + std::min<std::size_t>(3, cal.size()));
    return cal;
}

// The program on shared libraries and, when this build has it, the
// statically linked one.
inline std::vector<std::string> Programs() {
    std::vector<std::string> p{TARVELGX_BIN};
#ifdef TARVELGX_STATIC_BIN
    p.push_back(TARVELGX_STATIC_BIN);
#endif
    return p;
}
