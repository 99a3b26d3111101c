// Work made ahead on worker threads and used in order on the calling thread.
// The output file's rows cost far more to turn into text than to write, so
// workers build blocks of them while the caller writes and draws the blocks
// one after another. Workers only read numbers that are final while the
// pipeline runs; everything they make goes into their block, which the caller
// takes over when it is done. Entry point: Blocks_ahead.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>

// Worker threads beside the caller: enough that the rows' texts keep ahead of
// the caller's writes; at most six, leaving cores to the caller and the rest.
// The CPUs counted are those the calling thread may run on (its affinity
// mask, which taskset and cgroup cpusets narrow), not all the machine has.
inline int Ahead_workers() {
    cpu_set_t cpus;
    const int n = sched_getaffinity(0, sizeof cpus, &cpus) == 0
                      ? CPU_COUNT(&cpus)
                      : int(std::thread::hardware_concurrency());
    return n <= 1 ? 0 : std::min(n - 1, 6);
}

// Called before each worker is started, with its number from 0; tests set it
// to refuse a thread as the system does (a process limit, no memory for a
// stack), by throwing std::system_error.
inline void (*Before_worker_start)(int worker) = nullptr;

// make(b, block) fills a Block for every b = 0 .. count - 1, use(block) takes
// them in order of b. With workers, block b goes into slot b % slots once use
// has taken the block that slot held before, so at most `slots` blocks exist
// at once. Workers take the next block number as soon as its slot is free.
//
// Workers usually make blocks faster than the caller uses them, and then wait
// for a free slot. Waking a sleeping thread costs the waker a system call of
// tens of microseconds on a virtual machine, about what writing a block's rows
// takes; so the caller wakes no one: it only says how many blocks it has
// taken, and a waiting worker looks again every Look_again. The caller takes
// a made block without the lock and sleeps only for a block not yet made.
//
// Hand-offs: a worker fills block[s], then stores b in made[s] with release;
// the caller reads block[s] once it finds b there by a load with acquire (or
// under the lock). The caller stores its taken count `used` with release once
// done with a block; a worker loads it with acquire before refilling the slot.
//
// What the environment refuses changes no byte: with fewer threads than asked
// the pass goes on with those it got, with none on the caller's alone; a
// block a worker could not make (no memory for its texts) is handed over
// unmade, and the caller makes it itself, where a failure is the run's own.
// However the caller leaves, the workers are ended and joined first.
constexpr std::chrono::microseconds Look_again{500};

template <class Block, class Make, class Use>
void Blocks_in_turn(int count, Block& block, Make& make, Use& use) {
    for (int b = 0; b < count; ++b) {
        make(b, block);
        use(block);
    }
}

template <class Block, class Make, class Use>
void Blocks_ahead(int count, int workers, Make make, Use use) {
    if (workers <= 0 || count <= 1) {
        Block block;
        Blocks_in_turn(count, block, make, use);
        return;
    }
    // Room for a round of blocks in the making and as many made.
    const int slots = 2 * workers + 4;
    std::vector<Block> block(slots);
    // Per slot: the number of the block made into it, and whether the worker
    // gave it up unmade. Written under the lock, read by the caller without it.
    std::unique_ptr<std::atomic<int>[]> made(new std::atomic<int>[slots]);
    for (int s = 0; s < slots; ++s) made[s].store(-1, std::memory_order_relaxed);
    std::unique_ptr<bool[]> unmade(new bool[slots]());
    std::atomic<int> used = 0;   // blocks the caller has taken
    int next = 0;                // the next block for a worker to take
    int awaited = -1;            // the block the caller waits for, if any
    std::mutex m;
    // slot_recheck is not signalled while blocks remain: a worker without a
    // free slot sleeps Look_again with the lock released and looks again.
    std::condition_variable slot_recheck, block_made;

    auto worker = [&] {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            while (next < count && next >= used.load(std::memory_order_acquire) + slots)
                slot_recheck.wait_for(lock, Look_again);   // a timed re-check
            if (next >= count) return;
            const int b = next++;
            lock.unlock();
            bool given_up = false;
            try {
                make(b, block[b % slots]);
            } catch (...) {   // nothing may leave a thread but its end
                given_up = true;
            }
            lock.lock();
            unmade[b % slots] = given_up;
            made[b % slots].store(b, std::memory_order_release);
            if (awaited == b) block_made.notify_one();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(workers);
    // No block is handed out any more; a worker returns once its block is made.
    auto end_workers = [&] {
        {
            std::lock_guard<std::mutex> lock(m);
            next = count;
        }
        slot_recheck.notify_all();
        for (std::thread& t : threads) t.join();
    };
    try {
        try {
            for (int w = 0; w < workers; ++w) {
                if (Before_worker_start) Before_worker_start(w);
                threads.emplace_back(worker);
            }
        } catch (const std::system_error&) {   // fewer threads than asked
        }
        if (threads.empty()) {
            Blocks_in_turn(count, block[0], make, use);
            return;
        }
        for (int b = 0; b < count; ++b) {
            Block& mine = block[b % slots];
            if (made[b % slots].load(std::memory_order_acquire) != b) {
                std::unique_lock<std::mutex> lock(m);
                awaited = b;
                block_made.wait(
                    lock, [&] { return made[b % slots].load(std::memory_order_relaxed) == b; });
                awaited = -1;
            }
            if (unmade[b % slots]) make(b, mine);
            use(mine);
            used.store(b + 1, std::memory_order_release);
        }
    } catch (...) {
        end_workers();
        throw;
    }
    // Every block is taken: the workers still waiting for a slot can end
    // without sleeping out their Look_again.
    end_workers();
}
