// The interval loop of the full redraw pass: per interval the coefficient row
// of the output file, then each accepted stationary and inflection point's
// marker followed by its line.
//
// At a million points the rows' number texts are most of a refitting pass, so
// workers analyse the intervals and build the texts in blocks ahead of the
// main thread, which writes each line (one write each, at once) and draws each
// marker in the order of the intervals. The markers depend on the fit alone:
// a pan or zoom pass draws them from the cache of the last refit instead of
// analysing every interval again. A pass that writes the rows also sums the
// status line's deviations from the values at the knots it has in hand (in
// the order of the knots, on the main thread). Entry point: Draw_intervals.
#include "viewer/intervals.hpp"

#include <new>
#include "datafiles/outputfile.hpp"
#include "numerics/evaluate.hpp"
#include "numerics/extrema.hpp"
#include "viewer/blocks_ahead.hpp"
#include "viewer/layout.hpp"

namespace {

// Intervals per block: the blocks in flight, two per worker and four more,
// then hold well under a megabyte of text.
constexpr int Block_intervals = 128;
// The cache stays small beside the tables; a fit with more markers than this
// (very noisy data hardly smoothed) has them found again in each pass.
constexpr std::size_t Marker_cache_limit = 1 << 16;

// A coefficient row to write, or a marker to draw and its line to write.
struct Interval_item {
    int text_end;   // where its text ends in the block's text
    int marker;     // the block's marker, or -1 for a row
};

// The most text one interval writes: its row and three point lines.
constexpr int Interval_text_room = 512;

// Made on the calling thread with room for the most a block can hold, so that
// the workers never allocate: a thread that does gets a memory arena of its
// own, which stays for the run and adds to its peak memory.
struct Interval_block {
    std::vector<char> text;
    int used = 0;
    std::vector<Interval_item> items;
    std::vector<Drawn_marker> markers;
    std::vector<long double> deviations;   // per row: |Y - y| at its left knot
    Interval_block() {
        text.reserve(Block_intervals * Interval_text_room + Row_room);
        items.reserve(Block_intervals * 4);
        markers.reserve(Block_intervals * 3);
        deviations.reserve(Block_intervals);
    }
};

// Room for one more line of text (within what the block reserved).
char* Room(Interval_block& b) {
    if (b.text.size() < std::size_t(b.used + Row_room))
        b.text.resize(std::size_t(b.used + Row_room));
    return b.text.data() + b.used;
}

// Runs on a worker: reads the finished fit, writes only into its block.
void Make_block(const Run& r, bool tf, int first, int last, Interval_block& b) {
    const Tables& t = r.t;
    const int P = r.s.P;
    b.used = 0;
    b.items.clear();
    b.markers.clear();
    b.deviations.clear();
    Interval_analysis a;
    Splinevalues v;
    for (int i = first; i <= last; ++i) {
        Analyse_interval(t, i, a);
        if (tf) {
            b.deviations.push_back(Deviation_at_knot(t, i, v));
            b.used += Coef_row_text(Room(b), P, t.X[i], t.X[i + 1], a, v, t.D[i]);
            b.items.push_back({b.used, -1});
        }
        if (!r.s.Dra) continue;
        for (int k = 0; k < a.count; ++k) {
            const Marker& m = a.points[k];
            b.markers.push_back({m.kind, m.x, Value(t, m.x, v)});
            if (tf) b.used += Point_line_text(Room(b), P, m);
            b.items.push_back({b.used, int(b.markers.size()) - 1});
        }
    }
}

void Draw_marker(const Run& r, const Drawn_marker& m) {
    const Screen& sc = r.sc;
    int xp = Data_to_col(sc, r.v, m.x);
    int yp = Data_to_row(sc, r.v, m.y);
    switch (m.kind) {
    case Kind_maximum: GrCustomLine(xp, sc.Ymin + 1, xp, yp, &sc.Glomia); break;
    case Kind_minimum: GrCustomLine(xp, sc.Ymax - 1, xp, yp, &sc.Glomia); break;
    case Kind_flat: GrCustomLine(xp, sc.Ymax - 1, xp, sc.Ymin + 1, &sc.Glomia); break;
    case Kind_inflection_down: GrCustomLine(xp, sc.Ymin + 1, xp, yp, &sc.Gloinf); break;
    case Kind_inflection_up: GrCustomLine(xp, sc.Ymax - 1, xp, yp, &sc.Gloinf); break;
    }
}

// The cache is only a cache: when it is full, or memory for it runs out, the
// pass goes on without it, and the passes up to the next refit find the
// markers again.
bool Cached(std::vector<Drawn_marker>& cache, const Drawn_marker& m) {
    if (cache.size() >= Marker_cache_limit) return false;
    try {
        cache.push_back(m);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// On the main thread, in interval order: write, draw, keep the markers, sum
// the deviations.
void Use_block(Run& r, bool tf, const Interval_block& b, bool& keep, long double& deviations) {
    std::vector<Drawn_marker>& cache = r.fc.markers;
    int from = 0;
    std::size_t row = 0;
    for (const Interval_item& item : b.items) {
        if (item.marker < 0) {
            deviations += b.deviations[row++];
        } else {
            const Drawn_marker& m = b.markers[std::size_t(item.marker)];
            Draw_marker(r, m);
            if (keep && !Cached(cache, m)) {
                keep = false;
                std::vector<Drawn_marker>().swap(cache);
            }
        }
        if (tf) Out_text(r.out, {b.text.data() + from, std::size_t(item.text_end - from)});
        from = item.text_end;
    }
}

}   // namespace

void Draw_intervals(Run& r, bool tf) {
    if (!tf && !r.s.Dra) return;   // nothing to write and nothing to draw
    Fit_cache& fc = r.fc;
    if (!tf && fc.markers_of == fc.refits) {
        for (const Drawn_marker& m : fc.markers) Draw_marker(r, m);
        return;
    }
    const int intervals = r.t.N - 1;
    const int count = (intervals + Block_intervals - 1) / Block_intervals;
    bool keep = r.s.Dra;
    long double deviations = 0;
    fc.markers.clear();
    Blocks_ahead<Interval_block>(
        count, Ahead_workers(),
        [&](int block, Interval_block& b) {
            const int first = 1 + block * Block_intervals;
            Make_block(r, tf, first, std::min(intervals, first + Block_intervals - 1), b);
        },
        [&](const Interval_block& b) { Use_block(r, tf, b, keep, deviations); });
    fc.markers_of = keep ? fc.refits : -1;
    if (tf) {
        const Tables& t = r.t;
        Splinevalues v;
        fc.deviation_sum = deviations + Deviation_at_knot(t, t.N, v);
        fc.deviation_of = fc.refits;
    }
}
