// The full redraw pass in-process on the memory driver at 640 x 480, for noisy
// sine data of 1e4, 1e5 and 1e6 points (x from 0 to 10, noise 0.2, errors 0.1): a pan pass and a zoom pass
// (no refit, no output file), the pass after the smoothing key "2" from the
// first fit (refit, output file with its curve table), and a refitting pass
// after the backquote.
#include <benchmark/benchmark.h>
#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include "numerics/spline.hpp"
#include "viewer/layout.hpp"
#include "viewer/mainloop.hpp"
#include "viewer/redraw.hpp"
#include "viewer/view.hpp"

namespace {

struct Bench_run {
    Run r;
    explicit Bench_run(int n) {
        GrSetDriver("memory");
        GrSetMode(26, 640, 480, 24, 0, 0);
        r.s.Clrbg = GrBlack();
        r.s.Clrtxt = GrWhite();
        r.s.Clrsym = GrAllocColor(255, 0, 0);
        r.s.Clrlin = GrAllocColor(0, 0, 255);
        r.s.Clrcal = GrAllocColor(255, 255, 0);
        r.s.Clrxpl = GrAllocColor(0, 255, 0);
        r.s.Clrkey = GrAllocColor(255, 0, 255);
        Tables& t = r.t;
        for (Datamatrix* m : {&t.X, &t.Y, &t.D}) {
            m->hi = n;
            m->e = std::make_unique<long double[]>(n);
        }
        t.A.hi = t.R.hi = n;
        t.A.e = std::make_unique<long double[]>(std::size_t(n + 1) * 5);
        t.R.e = std::make_unique<long double[]>(std::size_t(n + 1) * 7);
        t.N = t.Nmax = n;
        unsigned seed = 12345;
        r.v.Yi = 1e30L;
        r.v.Ya = -1e30L;
        for (int i = 1; i <= n; ++i) {
            seed = seed * 1103515245u + 12345u;
            long double noise = ((seed >> 8) % 2001) / 10000.0L - 0.1L;
            t.X[i] = 10.0L * (i - 1) / n;
            t.Y[i] = std::sin(t.X[i]) + noise;
            t.D[i] = 0.1L;
            r.v.Yi = std::min(r.v.Yi, t.Y[i]);
            r.v.Ya = std::max(r.v.Ya, t.Y[i]);
        }
        View_setup(r.v, t);
        r.out.name = "/tmp/tarvel_bench_redraw_" + std::to_string(n) + ".out";
        Screen_layout(r);
        Full_pass(r);   // the first fit
        r.v.Tf = false;
        r.Ci = 'x';
    }
    ~Bench_run() { std::remove(r.out.name.c_str()); }
};

void BM_pan_pass(benchmark::State& state) {
    Bench_run b(int(state.range(0)));
    for (auto _ : state) Full_pass(b.r);
}

// Zooming in and out by turns keeps the view, and with it the work, the same.
void BM_zoom_pass(benchmark::State& state) {
    Bench_run b(int(state.range(0)));
    bool in = true;
    for (auto _ : state) {
        Pan_or_zoom(b.r.v, b.r.s, in ? 'x' : 'X');
        b.r.Ci = in ? 'x' : 'X';
        in = !in;
        Full_pass(b.r);
    }
}

// Each time from the first fit's errors, so every pass fits the same problem.
void BM_smoothing_key_2(benchmark::State& state) {
    Bench_run b(int(state.range(0)));
    Tables& t = b.r.t;
    std::unique_ptr<long double[]> first(new long double[std::size_t(t.N)]);
    std::copy(&t.D[1], &t.D[1] + t.N, first.get());
    b.r.Ci = '2';
    b.r.v.Tf = true;
    for (auto _ : state) {
        state.PauseTiming();
        std::copy(first.get(), first.get() + t.N, &t.D[1]);
        state.ResumeTiming();
        Smoothing_key(t, b.r.last_smoothing, '2');
        Full_pass(b.r);
    }
}

void BM_refit_pass(benchmark::State& state) {
    Bench_run b(int(state.range(0)));
    b.r.v.Tf = true;
    b.r.Ci = '`';
    for (auto _ : state) Full_pass(b.r);
}

BENCHMARK(BM_pan_pass)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_zoom_pass)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_smoothing_key_2)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_refit_pass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}   // namespace

BENCHMARK_MAIN();
