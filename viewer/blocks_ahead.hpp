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
// them in order of b. With workers, block b goes into slot b % slots once use
// has taken the block that slot held before, so at most `slots` blocks exist
// at once. Workers take the next block number as soon as its slot is free.
//
// Workers usually make blocks faster than the caller uses them, and then wait
// for a free slot. Waking a sleeping thread costs the waker a system call, so
// the caller wakes one worker only once a batch of slots is free, and each
// worker that takes a block passes the wake-up on while free slots remain:
// the caller pays one wake-up per batch instead of one per block.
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
    // Room for a batch beside a round of blocks in the making and a few made:
    // the caller still has blocks to use while the woken workers start.
    const int slots = 2 * workers + 4, batch = workers;
    std::vector<Block> block(slots);
    std::vector<int> made(slots, -1);   // per slot: the number of the block made into it
    int next = 0;                       // the next block for a worker to take
    int used = 0;                       // blocks the caller has taken
    int sleeping = 0;                   // workers waiting for a free slot
    int awaited = -1;                   // the block the caller waits for, if any
    std::mutex m;
    std::condition_variable slot_free, block_made;

    auto worker = [&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            while (next < count && next >= used + slots) {
                ++sleeping;
                slot_free.wait(lock);
                --sleeping;
            }
            if (next >= count) return;
            const int b = next++;
            if (sleeping > 0 && next < count && next < used + slots) slot_free.notify_one();
            lock.unlock();
            make(b, block[b % slots]);
            lock.lock();
            made[b % slots] = b;
            if (awaited == b) block_made.notify_one();
        }
    };
    std::vector<std::thread> threads;
    for (int w = 0; w < workers; ++w) threads.emplace_back(worker);
    for (int b = 0; b < count; ++b) {
        {
            std::unique_lock<std::mutex> lock(m);
            awaited = b;
            block_made.wait(lock, [&] { return made[b % slots] == b; });
            awaited = -1;
        }
        use(block[b % slots]);
        bool wake;
        {
            std::lock_guard<std::mutex> lock(m);
            used = b + 1;
            wake = sleeping > 0 && next < count && used + slots - next >= batch;
        }
        if (wake) slot_free.notify_one();
    }
    // Every block is taken: the workers still waiting for a slot can end.
    slot_free.notify_all();
    for (std::thread& t : threads) t.join();
}
