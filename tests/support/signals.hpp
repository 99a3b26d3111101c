// A child of a test that starts a program does so as a shell does: every
// signal at its default disposition, none blocked. A test process may ignore
// a signal (SIGPIPE, for keys sent after a run has ended) or block some, and
// both would carry over to the program across exec and hide what a signal
// does to it.
#pragma once
#include <csignal>

// In the child, between fork and exec.
inline void Default_signals() {
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);   // fails harmlessly on some
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}
