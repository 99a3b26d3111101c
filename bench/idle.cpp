// CPU use of an idle program: the input wait asks for mouse and key events
// with a time-out of 0 in a loop, as the viewer's main loop does, for about
// two seconds under a private Xvfb. Reports the share of one core used
// (user + system time over wall time) and the number of calls a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>

#include "platform/graphics/grx.hpp"
#include "tests/support/xvfb.hpp"

namespace {

double cpu_seconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void BM_idle_event_wait(benchmark::State& state)
{
    Xvfb server("800x600x24");
    if (!server.ok() || !GrSetDriver("xwin") || !GrSetMode(26, 640, 480, 24, 0, 0)) {
        state.SkipWithError("no X server");
        return;
    }
    GrClearScreen(GrAllocColor(0, 0, 0));
    GrMouseEvent e;
    GrMouseGetEventT(0x9f, &e, 0);   // first present and Expose, outside the measurement
    for (auto _ : state) {
        long calls = 0;
        double cpu0 = cpu_seconds();
        auto t0 = std::chrono::steady_clock::now(), t = t0;
        while (t - t0 < std::chrono::seconds(2)) {
            GrMouseGetEventT(0x9f, &e, 0);
            benchmark::DoNotOptimize(e);
            ++calls;
            t = std::chrono::steady_clock::now();
        }
        double wall = std::chrono::duration<double>(t - t0).count();
        state.counters["cpu_percent_of_a_core"] = 100.0 * (cpu_seconds() - cpu0) / wall;
        state.counters["calls_per_second"] = double(calls) / wall;
    }
    GrSetDriver("memory");   // closes the connection while the server still runs
}

BENCHMARK(BM_idle_event_wait)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
