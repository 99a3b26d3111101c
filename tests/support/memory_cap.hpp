// The test programs' own memory cap (memory_cap.cpp) and what undoes it in a
// child that execs: a program run by a test runs under the limits the test
// started with, as from a shell, never under the cap of the test's own
// process. A test program without the cap (a sanitizer build) or a program
// that only borrows these helpers (a benchmark) finds nothing to undo.
#pragma once
#include <sys/resource.h>

// The data limit at the start, read before any cap (its definition here comes
// before the cap's in memory_cap.cpp, so it is initialised first).
inline const rlimit Data_limit_at_start = [] {
    rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
    getrlimit(RLIMIT_DATA, &limit);
    return limit;
}();

// In the child, between fork and exec: a system call only.
inline void Default_memory_limit() { setrlimit(RLIMIT_DATA, &Data_limit_at_start); }
