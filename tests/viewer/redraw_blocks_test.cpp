// The interval loop made in blocks on worker threads, and what pan and zoom
// passes keep from the last refit: on data large enough for many blocks, the
// coefficient table equals rows made one by one in interval order, and a pass
// that draws from the kept markers and deviation draws what a pass that finds
// them again draws (and sums the same deviations). The pipeline itself: every
// block in order with any workers, with threads refused, with memory that
// runs out on the caller or for the slots; and a pass whose allocations fail
// one at a time while its workers run.
#include <pthread.h>
#include <sched.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <new>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include "tests/support/allocations.hpp"
#include "tests/support/same.hpp"
#include "datafiles/numtext.hpp"
#include "numerics/extrema.hpp"
#include "redraw_fixture.hpp"
#include "viewer/blocks_ahead.hpp"
#include "viewer/redraw.hpp"
#include "viewer/view.hpp"

namespace {

// A wavy noisy curve of n points, lightly smoothed: many markers.
Memory_run Wavy_run(int n) {
    std::vector<long double> xs, ys, ds;
    unsigned seed = 99;
    for (int i = 0; i < n; ++i) {
        seed = seed * 1103515245u + 12345u;
        xs.push_back(20.0L * i / n);
        ys.push_back(std::sin(xs.back() * 3) + ((seed >> 8) % 1001) / 5000.0L);
        ds.push_back(0.05L);
    }
    return Memory_run(xs, ys, ds);
}

std::string Reals(std::initializer_list<long double> vs, int P) {
    std::string s;
    for (long double v : vs) {
        if (!s.empty()) s += ' ';
        s += Realtext(v, P);
    }
    return s;
}

// The coefficient table and point lines as the interval loop must write them.
std::string Table_one_by_one(const Run& r) {
    const Tables& t = r.t;
    const int P = r.s.P;
    std::string text;
    Interval_analysis a;
    Splinevalues v;
    for (int i = 1; i < t.N; ++i) {
        Analyse_interval(t, i, a);
        Value(t, t.X[i], v);
        text += Reals({t.X[i], t.X[i + 1], a.A3, a.A2, a.A1, a.A0, v.y, v.d1, v.d2, v.d3,
                       v.integral, t.D[i]},
                      P) +
                "\n";
        for (int k = 0; k < a.count; ++k) {
            const Marker& m = a.points[k];
            text += m.kind == Kind_maximum                          ? "  Maximum at x="
                    : m.kind == Kind_minimum || m.kind == Kind_flat ? "  Minimum at x="
                                                                    : "  Point of inflection at x=";
            text += Realtext(m.x, P) + "\n";
        }
    }
    return text;
}

TEST(RedrawBlocks, CoefficientTableInIntervalOrder) {
    Memory_run m = Wavy_run(5000);
    m.r.s.P = 17;
    m.r.s.Crv = false;
    Full_pass(m.r);
    const std::string out = m.Out_text();
    const std::string title = "Data of Ax^3+Bx^2+Cx+D-s of spline:\n";
    std::size_t start = out.find('\n', out.find(title) + title.size()) + 1;
    std::size_t end = out.rfind('\n') + 1;
    EXPECT_TRUE(Same_bytes(out.substr(start, end - start), Table_one_by_one(m.r)));
    EXPECT_GT(m.r.fc.markers.size(), 20u);
}

TEST(RedrawBlocks, KeptMarkersAndDeviationDrawTheSame) {
    Memory_run m = Wavy_run(5000);
    ::Run& r = m.r;
    ASSERT_TRUE(r.v.Tf);
    Full_pass(r);   // sums the deviations beside the rows
    const long double from_rows = r.fc.deviation_sum;
    r.v.Tf = false;
    for (int key : {int('x'), int('x'), int(Key_left)}) {
        r.Ci = key;
        Pan_or_zoom(r.v, r.s, key);
        GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
        GrClearClipBox(r.s.Clrbg);
        Full_pass(r);   // from what the refit's pass kept
        const std::vector<GrColor> kept = m.Screen_copy();
        ASSERT_EQ(r.fc.markers_of, r.fc.refits);
        r.fc.markers_of = r.fc.deviation_of = -1;
        GrSetClipBox(r.sc.Xmin, r.sc.Ymin, r.sc.Xmax, r.sc.Ymax);
        GrClearClipBox(r.s.Clrbg);
        Full_pass(r);   // finding everything again
        EXPECT_TRUE(Same_pixels(m.Screen_copy(), kept)) << key;
        EXPECT_EQ(r.fc.deviation_sum, from_rows) << key;
    }
}

// A slow use keeps the workers waiting for free slots, also at the end; a
// slow make keeps the caller waiting for blocks.
TEST(BlocksAhead, EveryBlockInOrderWithAnyWorkers) {
    enum Pace { Even, Slow_use, Slow_make };
    for (Pace pace : {Even, Slow_use, Slow_make})
        for (int workers : {0, 1, 3, 8})
            for (int count : {0, 1, 2, 7, 100}) {
                std::vector<int> seen;
                Blocks_ahead<std::vector<int>>(
                    count, workers,
                    [&](int b, std::vector<int>& block) {
                        if (pace == Slow_make)
                            std::this_thread::sleep_for(std::chrono::microseconds(200));
                        block.assign(3, b);
                    },
                    [&](const std::vector<int>& block) {
                        if (pace == Slow_use)
                            std::this_thread::sleep_for(std::chrono::microseconds(200));
                        for (int v : block) seen.push_back(v);
                    });
                ASSERT_EQ(seen.size(), std::size_t(count) * 3) << workers;
                for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], int(k / 3));
            }
}

// Starts threads as the system does until the first refused one, from which
// on it refuses them all (EAGAIN, as under a process limit).
int Refused_from = 0, Starts = 0;
int Refusing_start(pthread_t* id, const pthread_attr_t* attr, void* (*run)(void*), void* arg) {
    return Starts++ >= Refused_from ? EAGAIN : pthread_create(id, attr, run, arg);
}

// Threads the system refuses, from the first or a later one: the blocks come
// in order all the same, made by the workers that did start (none: the
// caller alone).
TEST(BlocksAhead, RefusedThreadsLeaveTheBlocksAsTheyAre) {
    for (int refused_from : {0, 1, 3}) {
        Refused_from = refused_from;
        Starts = 0;
        std::vector<int> seen;
        std::set<std::thread::id> makers;
        std::mutex m;
        Blocks_ahead<std::vector<int>>(
            200, 6,
            [&](int b, std::vector<int>& block) {
                {
                    std::lock_guard<std::mutex> lock(m);
                    makers.insert(std::this_thread::get_id());
                }
                block.assign(3, b);
            },
            [&](const std::vector<int>& block) {
                for (int v : block) seen.push_back(v);
            },
            Refusing_start);
        ASSERT_EQ(seen.size(), 600u) << refused_from;
        for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_EQ(seen[k], int(k / 3));
        const std::thread::id caller = std::this_thread::get_id();
        if (refused_from == 0) {
            EXPECT_EQ(makers, std::set<std::thread::id>{caller});
        } else {
            EXPECT_LE(makers.size(), std::size_t(refused_from)) << refused_from;
            EXPECT_EQ(makers.count(caller), 0u) << refused_from;
        }
    }
}

// Asked for more workers than a pass takes, it starts Most_workers of them.
TEST(BlocksAhead, NoMoreWorkersThanAPassTakes) {
    Refused_from = 1 << 20;   // none refused
    Starts = 0;
    std::vector<int> seen;
    Blocks_ahead<int>(
        200, Most_workers + 5, [](int b, int& block) { block = b; },
        [&](int block) { seen.push_back(block); }, Refusing_start);
    EXPECT_EQ(Starts, Most_workers);
    ASSERT_EQ(seen.size(), 200u);
    for (int b = 0; b < 200; ++b) EXPECT_EQ(seen[b], b);
}

// A block that records who made it.
struct Made_by {
    int b = -1;
    std::thread::id maker;
};

// Memory that runs out on the caller while workers run (a use that fails as a
// whole, once): the workers end and the caller makes and uses the rest, each
// block used once, in order.
TEST(BlocksAhead, MemoryRunningOutOnTheCallerEndsTheWorkers) {
    const std::thread::id caller = std::this_thread::get_id();
    for (int failing : {0, 1, 40, 99}) {
        std::vector<Made_by> used;
        bool failed = false;
        Blocks_ahead<Made_by>(
            100, 4,
            [&](int b, Made_by& block) { block = {b, std::this_thread::get_id()}; },
            [&](const Made_by& block) {
                if (block.b == failing && !failed) {
                    failed = true;
                    throw std::bad_alloc();
                }
                used.push_back(block);
            });
        ASSERT_EQ(used.size(), 100u) << failing;
        for (int b = 0; b < 100; ++b) {
            EXPECT_EQ(used[b].b, b) << failing;
            if (b >= failing) {
                EXPECT_EQ(used[b].maker, caller) << b << ", failing " << failing;
            }
        }
    }
}

// Memory for one block only: the slots cannot be had, and the caller takes
// the blocks in turn in the one block it can have.
struct Scarce_block {
    static inline int live = 0;
    int b = -1;
    Scarce_block() {
        if (live > 0) throw std::bad_alloc();
        ++live;
    }
    ~Scarce_block() { --live; }
    Scarce_block(const Scarce_block&) = delete;
    Scarce_block& operator=(const Scarce_block&) = delete;
};

TEST(BlocksAhead, NoMemoryForTheSlotsLeavesOneBlockOnTheCaller) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> seen;
    Blocks_ahead<Scarce_block>(
        50, 4,
        [&](int b, Scarce_block& block) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            block.b = b;
        },
        [&](const Scarce_block& block) { seen.push_back(block.b); });
    ASSERT_EQ(seen.size(), 50u);
    for (int b = 0; b < 50; ++b) EXPECT_EQ(seen[b], b);
    EXPECT_EQ(Scarce_block::live, 0);
}

// Memory for the slots and no more: the caller's first use, which needs room
// for a moment, runs short while the workers hold every slot. The workers
// end and give back all they held, and only that lets the caller go on
// alone, in its own block.
struct Budget_block {
    static inline int room = 0;   // blocks that can still be had
    int b = -1;
    Budget_block() {
        if (room == 0) throw std::bad_alloc();
        --room;
    }
    ~Budget_block() { ++room; }
    Budget_block(const Budget_block&) = delete;
    Budget_block& operator=(const Budget_block&) = delete;
};

TEST(BlocksAhead, WorkersGiveBackTheSlotsBeforeTheCallerGoesOnAlone) {
    const int workers = 4;
    Budget_block::room = Slots_for(workers);
    int short_uses = 0;
    std::vector<int> seen;
    Blocks_ahead<Budget_block>(
        100, workers, [](int b, Budget_block& block) { block.b = b; },
        [&](const Budget_block& block) {
            if (Budget_block::room == 0) {
                ++short_uses;
                throw std::bad_alloc();
            }
            seen.push_back(block.b);
        });
    EXPECT_EQ(short_uses, 1);
    ASSERT_EQ(seen.size(), 100u);
    for (int b = 0; b < 100; ++b) EXPECT_EQ(seen[b], b);
    EXPECT_EQ(Budget_block::room, Slots_for(workers));
}

// A block a worker cannot make is made by the caller; a failure that stays
// on the caller, even alone, leaves Blocks_ahead as an exception once every
// worker has ended, never as a thread ended with one.
TEST(BlocksAhead, FailuresReachTheCallerOnly) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> seen;
    Blocks_ahead<std::vector<int>>(
        100, 4,
        [&](int b, std::vector<int>& block) {
            if (b % 7 == 3 && std::this_thread::get_id() != caller) throw std::bad_alloc();
            block.assign(1, b);
        },
        [&](const std::vector<int>& block) { seen.push_back(block[0]); });
    ASSERT_EQ(seen.size(), 100u);
    for (int b = 0; b < 100; ++b) EXPECT_EQ(seen[b], b);

    for (bool in_use : {false, true}) {
        int used = 0;
        EXPECT_THROW(Blocks_ahead<int>(
                         1000, 4,
                         [&](int b, int& block) {
                             // on a worker, then again on the caller
                             if (!in_use && b == 40) throw std::bad_alloc();
                             block = b;
                         },
                         [&](int block) {
                             if (in_use && block == 40) throw std::bad_alloc();
                             ++used;
                         }),
                     std::bad_alloc);
        EXPECT_EQ(used, 40) << in_use;
    }
}

// A pass that writes the output file (without the curve table) and draws
// from the fit on a cleared screen, with the k-th allocation failing (0:
// none). The screen and the output file after it, or nothing
// when the failure stopped it. The points make more blocks than there are
// slots, so that the workers still run while the caller draws the first.
using Pass_result = std::optional<std::pair<std::vector<GrColor>, std::string>>;
Pass_result Pass_failing_at(Memory_run& m, long k) {
    ::Run& r = m.r;
    GrClearScreen(r.s.Clrbg);
    r.fc.markers_of = r.fc.deviation_of = -1;
    std::vector<Drawn_marker>().swap(r.fc.markers);   // to grow again, as after a refit
    Allocations = 0;
    Failing_allocation = k;
    try {
        Full_pass(r);
    } catch (const std::bad_alloc&) {
        Failing_allocation = 0;
        return std::nullopt;
    }
    Failing_allocation = 0;
    return std::make_pair(m.Screen_copy(), m.Out_text());
}

// Each allocation of the pass made while workers run (on the caller: the
// workers allocate nothing) fails in turn, once. It ends the workers, and the
// pass goes on alone; or it drops the marker cache, which could not grow.
// Either way the pass goes on to the pixels and the bytes of a pass without
// the failure.
TEST(RedrawBlocks, AllocationsFailingBesideWorkersChangeNothing) {
    Memory_run m = Wavy_run((2 * 6 + 5) * 2048);
    m.r.s.Crv = false;
    Refit(m.r);
    m.r.Ci = Key_left;   // no refit in the pass
    Threads_before = Thread_count();
    const Pass_result whole = Pass_failing_at(m, 0);
    Threads_before = 0;
    ASSERT_TRUE(whole);
    const long count = Allocations;
    ASSERT_LT(count, Noted_allocations);
    ASSERT_TRUE(Pass_failing_at(m, 0));
    ASSERT_EQ(Allocations.load(), count) << "each pass allocates alike";
    int beside = 0;
    for (long k = 1; k <= count; ++k) {
        if (!Beside_threads[k]) continue;
        ++beside;
        const Pass_result failed = Pass_failing_at(m, k);
        ASSERT_TRUE(failed) << "allocation " << k << " beside the workers stopped the pass";
        EXPECT_TRUE(Same_pixels(failed->first, whole->first)) << "pixels, allocation " << k;
        EXPECT_TRUE(Same_bytes(failed->second, whole->second)) << "allocation " << k;
    }
    // The ink of the first blocks' discs and the marker cache at least.
    if (Ahead_workers() > 0) {
        EXPECT_GT(beside, 3) << count << " allocations";
    }
}

// The worker count follows the CPUs the thread may run on (as under taskset),
// not the machine's: k of them give k - 1 workers, none for one, at most six.
TEST(BlocksAhead, WorkersFollowTheAffinityMask) {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    std::vector<int> ids;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &allowed)) ids.push_back(c);
    for (std::size_t k = 1; k <= std::min<std::size_t>(ids.size(), 8); ++k) {
        int workers = -1;
        std::thread([&] {   // a mask set here narrows this thread alone
            cpu_set_t some;
            CPU_ZERO(&some);
            for (std::size_t i = 0; i < k; ++i) CPU_SET(ids[i], &some);
            if (sched_setaffinity(0, sizeof some, &some) == 0) workers = Ahead_workers();
        })
            .join();
        EXPECT_EQ(workers, k == 1 ? 0 : std::min(int(k) - 1, 6)) << k << " CPUs";
    }
}

}   // namespace
