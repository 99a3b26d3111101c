// A child of a test that starts a program does so as a shell does: every
// signal at its default disposition, none blocked, and the memory limit the
// test started with (not the test program's own cap). A test process may
// ignore a signal (SIGPIPE, for keys sent after a run has ended) or block
// some, and both would carry over to the program across exec and hide what a
// signal does to it.
#pragma once
#include <csignal>
#include "tests/support/memory_cap.hpp"

// How such a child ends when it cannot exec, as a shell's statuses go: a
// set-up the test asked for that the system refused (a limit, a namespace),
// a start that cannot go on (no working directory, the test gone), and a
// program that would not run.
constexpr int Setup_failed = 125;
constexpr int Start_failed = 126;
constexpr int Exec_failed = 127;

// In the child, between fork and exec.
inline void Default_signals() {
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);   // fails harmlessly on some
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

// In the child, between fork and exec: all that a shell would give it.
inline void As_from_a_shell() {
    Default_signals();
    Default_memory_limit();
}
