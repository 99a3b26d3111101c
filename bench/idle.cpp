// What waiting costs, under a private Xvfb. BM_idle_program runs the program
// with its window and mouse, waits until its first pass is shown, then watches
// it for two seconds while nothing happens: the share of one core it uses
// (user + system time over wall time) and how often it wakes up (voluntary
// context switches a second). BM_event_call_with_nothing_queued times one
// event call with a time-out of 0 when no event is queued, as the wait for a
// release makes it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/graphics/grx.hpp"
#include "tests/support/testdata.hpp"
#include "tests/support/xtools.hpp"
#include "tests/support/xvfb.hpp"

namespace {

struct Usage {
    double cpu_seconds = 0;
    long wakeups = 0;
};

// The process's user and system time and its voluntary context switches.
Usage usage_of(pid_t pid) {
    Usage u;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));   // after the command name
    std::string f;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stol(f);
        if (i == 15) stime = std::stol(f);
    }
    u.cpu_seconds = double(utime + stime) / double(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) u.wakeups = std::stol(line.substr(24));
    return u;
}

void BM_idle_program(benchmark::State& state) {
    Xvfb server("800x600x24");
    if (!server.ok()) {
        state.SkipWithError("no X server");
        return;
    }
    Temp_dir dir;
    dir.write("tarvel.cfg", "[Tarvel]\n");
    dir.write("sine.dat", Sine_data());
    Program run(dir, {"sine.dat"}, On_display());
    if (Find_window(run, "^Tarvelonix") == 0 || !Wait_for([&] {
            const std::string o = dir.read("tarvel.out");
            return !o.empty() && o.back() != '\n';
        })) {
        state.SkipWithError("the program did not come up");
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));   // the first Expose and present
    for (auto _ : state) {
        const Usage u0 = usage_of(run.pid());
        auto t0 = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const Usage u1 = usage_of(run.pid());
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.counters["cpu_percent_of_a_core"] = 100.0 * (u1.cpu_seconds - u0.cpu_seconds) / wall;
        state.counters["wakeups_per_second"] = double(u1.wakeups - u0.wakeups) / wall;
    }
}

void BM_event_call_with_nothing_queued(benchmark::State& state) {
    Xvfb server("800x600x24");
    if (!server.ok() || !GrSetDriver("xwin") || !GrSetMode(26, 640, 480, 24, 0, 0)) {
        state.SkipWithError("no X server");
        return;
    }
    GrClearScreen(GrAllocColor(0, 0, 0));
    GrMouseEvent e;
    GrMouseGetEventT(0x9f, &e, 200);   // the first present and Expose, outside the measurement
    for (auto _ : state) {
        GrMouseGetEventT(0x9f, &e, 0);
        benchmark::DoNotOptimize(e);
    }
    GrSetDriver("memory");   // closes the connection while the server still runs
}

BENCHMARK(BM_idle_program)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_event_call_with_nothing_queued)->Unit(benchmark::kMicrosecond);

}   // namespace

BENCHMARK_MAIN();
