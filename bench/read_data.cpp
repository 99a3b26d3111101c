// Seconds to count and read a data file of N lines (x, y and error columns):
// open, counting pass, reopen, the five tables, reading pass.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "datafiles/datareader.hpp"
#include "datafiles/numtext.hpp"

namespace {

// Writes n lines of x = i * 0.001, a noisy sine and a fixed error of 0.01, each as a 13-wide text,
// and returns the file's path.
std::string data_file(int n) {
    std::string name = "/tmp/tarvelgx_bench_read_" + std::to_string(n) + ".dat";
    std::FILE* f = std::fopen(name.c_str(), "w");
    unsigned noise = 12345;
    for (int i = 1; i <= n; i++) {
        // A linear congruential step; noise >> 16 is at most 65535, so the added noise stays below
        // 0.0656.
        noise = noise * 1103515245u + 12345u;
        long double x = (long double)i * 0.001L;
        long double y = std::sin(x) + (long double)(noise >> 16) * 1.0e-6L;
        std::string line =
            Realtext(x, 13) + " " + Realtext(y, 13) + " " + Realtext(0.01L, 13) + "\n";
        std::fputs(line.c_str(), f);
    }
    std::fclose(f);
    return name;
}

void Count_and_read(benchmark::State& state) {
    const int n = int(state.range(0));
    const std::string name = data_file(n);
    Logfile log;
    Log_create(log, "/tmp/tarvelgx_bench_read.log");
    for (auto _ : state) {
        Tables t;
        Datafile w;
        if (!Datafile_open(w, name)) state.SkipWithError("cannot open the data file");
        // The counting pass gives Nmax, which sizes every table placed below, so it must run
        // before the reopen and the Placematrix calls.
        t.Nmax = Count_data_lines(w);
        Datafile_reopen(w);
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'X');
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'Y');
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'D');
        Placematrix(log, t, false, 0, 0, t.Nmax, 4, 'A');
        Placematrix(log, t, false, 0, 0, t.Nmax, 6, 'R');
        Read_points(w, t, 1, 2, 3, -1.0L);
        if (t.N != n) state.SkipWithError("wrong number of points");
        // Keeps the last read x in use so the reading pass is not dropped.
        benchmark::DoNotOptimize(t.X[t.N]);
    }
    Log_close(log);
    std::remove(name.c_str());
    state.counters["lines"] = double(n);
    // n lines per iteration taken as a rate and inverted gives the time per line.
    state.counters["ns_per_line"] = benchmark::Counter(
        double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}   // namespace

// Multiplier 10 runs 1000, 10000, 100000 and 1000000 lines.
BENCHMARK(Count_and_read)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
