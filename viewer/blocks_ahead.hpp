// Work made ahead on worker threads and used in order on the calling thread.
// The output file's rows cost far more to turn into text than to write, so
// workers build blocks of them while the caller writes and draws the blocks
// one after another. Workers only read numbers that are final while the
// pipeline runs; everything they make goes into their block, which the caller
// takes over when it is done. Entry point: Blocks_ahead.
#pragma once
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// Worker threads beside the caller: enough that the rows' texts keep ahead of
// the caller's writes; at most six, leaving cores to the caller and the rest.
inline int Ahead_workers() {
    unsigned n = std::thread::hardware_concurrency();
    return n <= 1 ? 0 : int(std::min(n - 1, 6u));
}

// make(b, block) fills a Block for every b = 0 .. count - 1, use(block) takes
// them in order of b. With workers, block b is made by worker b % workers into
// slot b % slots, once use has taken the block that slot held before; so at
// most `slots` blocks exist at once: one per worker and two more, which lets
// the workers keep ahead without holding much memory.
template <class Block, class Make, class Use>
void Blocks_ahead(int count, int workers, Make make, Use use) {
    if (workers <= 0 || count <= 1) {
        Block block;
        for (int b = 0; b < count; ++b) {
            make(b, block);
            use(block);
        }
        return;
    }
    const int slots = workers + 2;
    // Per slot: the block number it holds once made, the block number it may
    // take next, and one waker for the threads that wait on it (the caller
    // and the workers of its blocks), so that a block done wakes few threads.
    struct Slot {
        int made = -1, free_for = 0;
        std::condition_variable changed;
    };
    std::vector<Block> block(slots);
    std::vector<Slot> slot(slots);
    for (int s = 0; s < slots; ++s) slot[s].free_for = s;
    std::mutex m;

    auto worker = [&](int w) {
        for (int b = w; b < count; b += workers) {
            Slot& sl = slot[b % slots];
            {
                std::unique_lock<std::mutex> lock(m);
                sl.changed.wait(lock, [&] { return sl.free_for == b; });
            }
            make(b, block[b % slots]);
            {
                std::lock_guard<std::mutex> lock(m);
                sl.made = b;
            }
            sl.changed.notify_all();
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(worker, w);
    for (int b = 0; b < count; ++b) {
        Slot& sl = slot[b % slots];
        {
            std::unique_lock<std::mutex> lock(m);
            sl.changed.wait(lock, [&] { return sl.made == b; });
        }
        use(block[b % slots]);
        {
            std::lock_guard<std::mutex> lock(m);
            sl.free_for = b + slots;
        }
        sl.changed.notify_all();
    }
    for (std::thread& t : threads) t.join();
}
