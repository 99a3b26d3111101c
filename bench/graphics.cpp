// Speed of the graphics layer: full 1024 x 768 redraws (clear, 1000 discs and
// a curve of 2000 segments) per second, drawn only and drawn and presented to
// a window of a private X server; discs and wide segments drawn per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/graphics/internal.hpp"
#include "tests/support/xvfb.hpp"

namespace {

struct Scene {
    int disc[1000][2];
    int curve[2001][2];
};

Scene make_scene() {
    Scene s;
    for (int i = 0; i < 1000; ++i)
        s.disc[i][0] = 2 + i * 1019 / 1000, s.disc[i][1] = 384 + int(300 * std::sin(i * 0.0063L));
    for (int i = 0; i <= 2000; ++i)
        s.curve[i][0] = 2 + i * 1019 / 2000,
        s.curve[i][1] = 384 + int(290 * std::sin(i * 0.00315L));
    return s;
}

void draw_frame(const Scene& s) {
    GrSetClipBox(0, 0, GrMaxX(), GrMaxY());
    GrClearScreen(0xfcfcfc);
    for (const auto& d : s.disc) GrFilledCircle(d[0], d[1], 3, 0xa80000);
    GrLineOption o;
    o.color = 0xa8;
    o.width = 2;
    for (int i = 1; i <= 2000; ++i)
        GrCustomLine(s.curve[i][0], s.curve[i][1], s.curve[i - 1][0], s.curve[i - 1][1], &o);
}

void BM_RedrawMemory(benchmark::State& st) {
    GrSetDriver("memory");
    GrSetMode(26, 1024, 768, 32, 0, 0);
    Scene s = make_scene();
    for (auto _ : st) draw_frame(s);
    st.SetItemsProcessed(st.iterations());   // items: frames
}
BENCHMARK(BM_RedrawMemory)->Unit(benchmark::kMillisecond);

void BM_RedrawPresented(benchmark::State& st) {
    static Xvfb x("1024x768x24");   // one server for every run of the benchmark
    if (!x.ok() || !GrSetDriver("xwin") || !GrSetMode(26, 1024, 768, 32, 0, 0)) {
        st.SkipWithError("no private X server");
        return;
    }
    Scene s = make_scene();
    for (auto _ : st) {
        draw_frame(s);
        gfx_present();   // sends the changed part and waits for the server to take it
    }
    st.SetItemsProcessed(st.iterations());
    GrSetDriver("memory");   // closes the connection before the server goes
}
BENCHMARK(BM_RedrawPresented)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Discs(benchmark::State& st) {
    GrSetDriver("memory");
    GrSetMode(26, 1024, 768, 32, 0, 0);
    int r = int(st.range(0));
    for (auto _ : st)
        for (int i = 0; i < 100000; ++i)
            GrFilledCircle(int(i * 7919LL % 1100) - 30, int(i * 104729LL % 820) - 25, r, i);
    st.SetItemsProcessed(st.iterations() * 100000);
}
BENCHMARK(BM_Discs)->Arg(3)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_Segments(benchmark::State& st) {
    GrSetDriver("memory");
    GrSetMode(26, 1024, 768, 32, 0, 0);
    GrLineOption o;
    o.color = 0xa8;
    o.width = int(st.range(0));
    for (auto _ : st)
        for (int i = 0; i < 100000; ++i) {
            int x = int(i * 7919LL % 1100) - 30, y = int(i * 104729LL % 820) - 25;
            GrCustomLine(x, y, x + i % 41 - 20, y + i % 37 - 18, &o);
        }
    st.SetItemsProcessed(st.iterations() * 100000);
}
BENCHMARK(BM_Segments)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

// Segments from far outside the screen across it: only the visible part costs.
void BM_FarSegments(benchmark::State& st) {
    GrSetDriver("memory");
    GrSetMode(26, 1024, 768, 32, 0, 0);
    GrLineOption o;
    o.color = 0xa8;
    o.width = int(st.range(0));
    for (auto _ : st)
        for (int i = 0; i < 1000; ++i)
            GrCustomLine(-1000000000, -900000000 + i, 1000000000, 900000000 - i, &o);
    st.SetItemsProcessed(st.iterations() * 1000);
}
BENCHMARK(BM_FarSegments)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

}   // namespace

BENCHMARK_MAIN();
