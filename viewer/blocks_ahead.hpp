// Work made ahead on worker threads and used in order on the calling thread.
// The output file's rows cost far more to turn into text than to write, so
// workers build blocks of them while the caller writes and draws the blocks
// one after another. Workers only read numbers that are final while the
// pipeline runs; everything they make goes into their block, which the caller
// takes over when it is done. Entry point: Blocks_ahead.
//
// The workers hold no memory past the pass, and give back what they hold in
// it when the caller runs short. No worker allocates or frees: a thread that
// does gets a malloc arena of its own, 64 MB of address space kept for the
// rest of the run, which an address-space limit (ulimit -v) counts. So the
// caller takes every byte they touch: the blocks, and the workers' small
// stacks, in one mapping unmapped after the pass.
#pragma once
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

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

// A worker's stack: making a block and the thread's own records (its TLS, at
// the top) take under 8 KiB of it. Under the sanitizers the frames are larger
// and ThreadSanitizer keeps some 800 KiB of its state in the TLS.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVEL_SANITIZED_STACKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define TARVEL_SANITIZED_STACKS 1
#endif
#endif
#ifdef TARVEL_SANITIZED_STACKS
constexpr std::size_t Worker_stack = std::size_t(1) << 22;
#else
constexpr std::size_t Worker_stack = std::size_t(1) << 16;
#endif

// How a worker thread is started: pthread_create. A test seam: the block
// tests pass a start that refuses threads as the system does (a process
// limit); the program never passes one.
using Thread_start = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

// The workers' stacks in one mapping of the caller's, each above a page that
// no access may touch, so that a stack overrun faults instead of writing
// into the stack below it. Unmapped when the pass ends.
class Worker_stacks {
public:
    explicit Worker_stacks(int workers)
        : guard_(std::size_t(sysconf(_SC_PAGESIZE))),
          size_(std::size_t(workers) * (guard_ + Worker_stack)) {
        void* at = mmap(nullptr, size_, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return;
        base_ = static_cast<char*>(at);
        for (int w = 0; w < workers; ++w)
            if (mprotect(stack(w), Worker_stack, PROT_READ | PROT_WRITE) != 0) {
                munmap(base_, size_);
                base_ = nullptr;
                return;
            }
    }
    ~Worker_stacks() {
        if (base_) munmap(base_, size_);
    }
    Worker_stacks(const Worker_stacks&) = delete;
    Worker_stacks& operator=(const Worker_stacks&) = delete;
    bool mapped() const { return base_ != nullptr; }
    // The lowest address of worker w's stack.
    char* stack(int w) const { return base_ + std::size_t(w) * (guard_ + Worker_stack) + guard_; }

private:
    std::size_t guard_, size_;
    char* base_ = nullptr;
};

template <class Worker>
void* Run_worker(void* worker) {
    (*static_cast<Worker*>(worker))();
    return nullptr;
}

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
// the pass goes on with those it got, with none on the caller's alone, and so
// it does when there is no memory for more blocks or for the stacks. A block
// a worker could not make is handed over unmade, and the caller makes it
// itself. Memory that runs out on the caller while workers hold some (in make
// or use) ends the workers, gives back all they held, and the pass goes on
// from that block on the caller alone, where a failure is the run's own. So
// use must fail with std::bad_alloc only as a whole, having changed nothing.
// However the caller leaves, the workers are ended and joined first.
//
// The slots and their records live on the caller's stack, and the caller's
// own block (slot 0) is constructed before the other slots, as the caller
// alone would construct its one block: what the workers held is given back
// whole, and leaves no small piece of the heap between the caller's memory
// and the rest.
constexpr std::chrono::microseconds Look_again{500};
// The most workers a pass takes: Ahead_workers asks for six at most, the
// block tests for more.
constexpr int Most_workers = 8;
// Room for a round of blocks in the making and as many made.
constexpr int Slots_for(int workers) { return 2 * workers + 4; }
constexpr int Most_slots = Slots_for(Most_workers);

template <class Block, class Make, class Use>
void Blocks_in_turn(int from, int count, Block& block, Make& make, Use& use) {
    for (int b = from; b < count; ++b) {
        make(b, block);
        use(block);
    }
}

// Starts up to `workers` threads that run worker, each on its stack; the
// number started (fewer than asked where the system refuses more).
template <class Worker>
int Start_workers(int workers, const Worker_stacks& stacks, pthread_t* threads, Worker& worker,
                  Thread_start start) {
    int started = 0;
    while (started < workers) {
        pthread_attr_t attr;
        if (pthread_attr_init(&attr) != 0) break;
        const bool failed =
            pthread_attr_setstack(&attr, stacks.stack(started), Worker_stack) != 0 ||
            start(&threads[started], &attr, Run_worker<Worker>, &worker) != 0;
        pthread_attr_destroy(&attr);
        if (failed) break;
        ++started;
    }
    return started;
}

// What the caller and the workers share in a pass with workers: the slots
// block[0 .. slots - 1] and their records, on the caller's stack.
template <class Block, class Make>
struct Pipeline {
    Pipeline(int count, int slots, std::optional<Block>* block, Make& make)
        : count(count), slots(slots), block(block), make(make) {
        for (int s = 0; s < slots; ++s) made[s].store(-1, std::memory_order_relaxed);
    }

    // A worker: the next block number as soon as its slot is free, until no
    // block is left.
    void work() {
        std::unique_lock<std::mutex> lock(m);
        for (;;) {
            while (next < count && next >= used.load(std::memory_order_acquire) + slots)
                slot_recheck.wait_for(lock, Look_again);   // a timed re-check
            if (next >= count) return;
            const int b = next++;
            lock.unlock();
            bool given_up = false;
            try {
                make(b, *block[b % slots]);
            } catch (...) {   // nothing may leave a thread but its end
                given_up = true;
            }
            lock.lock();
            unmade[b % slots] = given_up;
            made[b % slots].store(b, std::memory_order_release);
            if (awaited == b) block_made.notify_one();
        }
    }

    // The caller: block b once a worker has made it (or given it up, and the
    // caller has made it).
    Block& take(int b) {
        if (made[b % slots].load(std::memory_order_acquire) != b) {
            std::unique_lock<std::mutex> lock(m);
            awaited = b;
            block_made.wait(lock,
                            [&] { return made[b % slots].load(std::memory_order_relaxed) == b; });
            awaited = -1;
        }
        Block& mine = *block[b % slots];
        if (unmade[b % slots]) make(b, mine);
        return mine;
    }
    // The caller is done with block b: its slot is free.
    void taken(int b) { used.store(b + 1, std::memory_order_release); }

    // No block is handed out any more; a worker returns once its block is made.
    void stop() {
        {
            std::lock_guard<std::mutex> lock(m);
            next = count;
        }
        slot_recheck.notify_all();
    }

    const int count, slots;
    std::optional<Block>* const block;
    Make& make;
    // Per slot: the number of the block made into it, and whether the worker
    // gave it up unmade. Written under the lock, read by the caller without it.
    std::atomic<int> made[Most_slots];
    bool unmade[Most_slots] = {};
    std::atomic<int> used = 0;   // blocks the caller has taken
    int next = 0;                // the next block for a worker to take
    int awaited = -1;            // the block the caller waits for, if any
    std::mutex m;
    // slot_recheck is not signalled while blocks remain: a worker without a
    // free slot sleeps Look_again with the lock released and looks again.
    std::condition_variable slot_recheck, block_made;
};

// The blocks with workers in the slots block[0 .. slots - 1]: the number of
// blocks taken, count unless memory ran out (or no worker could start) and
// the rest is left to the caller alone.
template <class Block, class Make, class Use>
int Blocks_by_workers(int count, int workers, int slots, std::optional<Block>* block, Make& make,
                      Use& use, Thread_start start) {
    const Worker_stacks stacks(workers);
    if (!stacks.mapped()) return 0;
    Pipeline<Block, Make> p(count, slots, block, make);
    auto worker = [&p] { p.work(); };
    pthread_t threads[Most_workers];
    const int started = Start_workers(workers, stacks, threads, worker, start);
    if (started == 0) return 0;
    auto end_workers = [&] {
        p.stop();
        for (int w = 0; w < started; ++w) pthread_join(threads[w], nullptr);
    };
    int b = 0;
    try {
        for (; b < count; ++b) {
            use(p.take(b));
            p.taken(b);
        }
    } catch (const std::bad_alloc&) {
        end_workers();
        return b;
    } catch (...) {
        end_workers();
        throw;
    }
    // Every block is taken: the workers still waiting for a slot can end
    // without sleeping out their Look_again.
    end_workers();
    return count;
}

template <class Block, class Make, class Use>
void Blocks_ahead(int count, int workers, Make make, Use use, Thread_start start = pthread_create) {
    workers = std::min(workers, Most_workers);
    std::optional<Block> block[Most_slots];
    block[0].emplace();   // the caller's own, as without workers
    int taken = 0;
    if (workers > 0 && count > 1) {
        const int slots = Slots_for(workers);
        bool room = true;
        try {
            for (int s = 1; s < slots; ++s) block[s].emplace();
        } catch (const std::bad_alloc&) {
            room = false;
        }
        if (room) taken = Blocks_by_workers(count, workers, slots, block, make, use, start);
        for (int s = 1; s < slots; ++s) block[s].reset();
    }
    Blocks_in_turn(taken, count, *block[0], make, use);
}
