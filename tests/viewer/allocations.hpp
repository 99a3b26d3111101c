// Every allocation of the viewer's test program through operator new is
// counted on its thread, and a test can make one of them fail: the
// Failing_allocation-th of the thread that sets it (0: none) throws
// std::bad_alloc, as when memory runs out. While Threads_before is set (to
// Thread_count() before a pass), the allocation numbered k (from 1) also
// notes in Beside_threads[k] whether the process then ran more threads (the
// workers of the pass).
#pragma once

constexpr long Noted_allocations = 1 << 14;
extern thread_local long Allocations, Failing_allocation;
extern thread_local int Threads_before;
extern bool Beside_threads[Noted_allocations];

// The threads of the process (a sanitizer may run its own beside the test's).
int Thread_count();
