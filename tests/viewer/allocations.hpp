// Every allocation of the viewer's test program through operator new is
// counted on its thread, and a test can make one of them fail: the
// Failing_allocation-th of the thread that sets it (0: none) throws
// std::bad_alloc, as when memory runs out. While Noting_threads is set, the
// allocation numbered k (from 1) also notes in Beside_threads[k] whether the
// process then ran other threads (the workers of a pass).
#pragma once

constexpr long Noted_allocations = 1 << 14;
extern thread_local long Allocations, Failing_allocation;
extern thread_local bool Noting_threads;
extern bool Beside_threads[Noted_allocations];
