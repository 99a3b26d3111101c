// Every allocation through operator new of a test program that links
// allocations.cpp (the viewer's and the data files') is counted, and a test can make one of them fail: the Failing_allocation-th
// (0: none) throws std::bad_alloc, as when memory runs out. While
// Threads_before is set (to Thread_count() before a pass), the allocation
// numbered k (from 1) also notes in Beside_threads[k] whether the process
// then ran more threads (the workers of the pass).
#pragma once
#include <atomic>

constexpr long Noted_allocations = 1 << 14;
extern std::atomic<long> Allocations, Failing_allocation;
extern std::atomic<int> Threads_before;
extern bool Beside_threads[Noted_allocations];

// The threads of the process (a sanitizer may run its own beside the test's).
int Thread_count();
