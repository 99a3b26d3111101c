// A run in-process on the memory driver at 640 x 480: tables filled by hand,
// the view set up from them, the screen laid out, files in a private directory.
#pragma once
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "config/lookup.hpp"
#include "numerics/evaluate.hpp"
#include "tests/support/tempdir.hpp"
#include "viewer/layout.hpp"
#include "viewer/state.hpp"
#include "viewer/view.hpp"

// Builds a run of n spaces, used to pad expected fixed-width column text.
inline std::string Blanks(int n) { return std::string(std::size_t(n), ' '); }

// Fills the tables from three parallel lists; ys and ds must be at least as long as xs, because n
// is taken from xs alone.
inline void Make_tables(Tables& t, const std::vector<long double>& xs,
                        const std::vector<long double>& ys, const std::vector<long double>& ds) {
    const int n = int(xs.size());
    // X, Y and D get n elements each, and the copy loop below writes them at positions 1 to n.
    for (Datamatrix* m : {&t.X, &t.Y, &t.D}) {
        m->hi = n;
        m->e = std::make_unique<long double[]>(n);
    }
    t.A.hi = n;
    // A gets (n + 1) * 5 elements and R gets (n + 1) * 7. For n = 4 that is 25 and 35.
    t.A.e = std::make_unique<long double[]>(std::size_t(n + 1) * 5);
    t.R.hi = n;
    t.R.e = std::make_unique<long double[]>(std::size_t(n + 1) * 7);
    // N and Nmax both equal n, so the tables count as full.
    t.N = t.Nmax = n;
    for (int i = 1; i <= n; ++i) {
        t.X[i] = xs[i - 1];
        t.Y[i] = ys[i - 1];
        t.D[i] = ds[i - 1];
    }
}

// Its destructor closes the run's files and graphics contexts before the members, r and then dir,
// are destroyed.
struct Memory_run {
    Temp_dir dir;
    Run r;
    // Tests that "install" the program in dir set its name; it is put back.
    std::string saved_program = Program_path();

    // Order matters: the tables must exist before View_setup reads them, and the view must exist
    // before Screen_layout lays out the screen.
    Memory_run(const std::vector<long double>& xs, const std::vector<long double>& ys,
               const std::vector<long double>& ds, int wthxpl = 1) {
        // Failures are reported with EXPECT, so construction carries on and the test continues.
        EXPECT_NE(GrSetDriver("memory"), 0);
        EXPECT_NE(GrSetMode(26, 640, 480, 24, 0, 0), 0);
        Settings& s = r.s;
        s.Iwp = 640;
        s.Ihp = 480;
        s.Ibit = 24;
        s.Clrbg = GrBlack();
        s.Clrtxt = GrWhite();
        s.Clrsym = GrAllocColor(255, 0, 0);
        s.Clrlin = GrAllocColor(0, 0, 255);
        s.Clrcal = GrAllocColor(255, 255, 0);
        s.Clrxpl = GrAllocColor(0, 255, 0);
        s.Clrkey = GrAllocColor(255, 0, 255);
        s.Wthxpl = wthxpl;
        // Parameters 1 to 5 hold the data file name and four task values.
        s.Prms[1] = "fixture.dat";
        s.Prms[2] = "1";
        s.Prms[3] = "2";
        s.Prms[4] = "0";
        s.Prms[5] = "0";
        Make_tables(r.t, xs, ys, ds);
        // Yi and Ya start at the y extremes, because View_setup widens them from there.
        r.v.Yi = *std::min_element(ys.begin(), ys.end());
        r.v.Ya = *std::max_element(ys.begin(), ys.end());
        View_setup(r.v, r.t);
        s.out_name = dir.file("tarvel.out");
        // The output name is stored both in the settings and in the run's output file, so both
        // refer to the same path.
        r.out.name = s.out_name;
        Log_create(r.log, dir.file("tarvel.log"));
        Screen_layout(r);
    }
    // Only files that are still open are closed, since a pass may already have closed them.
    ~Memory_run() {
        if (r.out.f) std::fclose(r.out.f);
        if (r.cal.f) std::fclose(r.cal.f);
        if (r.log.f) std::fclose(r.log.f);
        GrDestroyContext(r.sc.Bitmapb);
        GrDestroyContext(r.sc.Bitmapa);
        Lookup_set_program_name(saved_program.c_str());
    }

    // The screen buffer is read row by row, at index y * w + x. At width 640, the pixel (3, 2) is
    // element 1283.
    static GrColor Pixel(int x, int y) {
        const GrContext* c = GrScreenContext();
        return c->px[std::size_t(y) * c->w + x];
    }
    static std::vector<GrColor> Screen_copy() { return GrScreenContext()->px; }
    // The pixels of the graph box, row after row.
    std::vector<GrColor> Box_copy() const {
        // The result holds (Xmax - Xmin + 1) * (Ymax - Ymin + 1) pixels.
        std::vector<GrColor> box;
        for (int y = r.sc.Ymin; y <= r.sc.Ymax; ++y)
            for (int x = r.sc.Xmin; x <= r.sc.Xmax; ++x) box.push_back(Pixel(x, y));
        return box;
    }
    // Pixels of colour c in the rectangle, both corners included.
    static int Count(GrColor c, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += Pixel(x, y) == c;
        return n;
    }
    // The file is read afresh on each call.
    std::string Out_text() const { return Read_file(r.out.name); }
};
