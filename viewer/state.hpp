// The run's state, owned by the main program and passed by reference:
// the view window, the screen geometry and options, and the run itself.
#pragma once
#include <string>
#include <vector>
#include "config/settings.hpp"
#include "datafiles/calcfile.hpp"
#include "datafiles/datareader.hpp"
#include "datafiles/logfile.hpp"
#include "datafiles/outputfile.hpp"
#include "numerics/extrema.hpp"
#include "numerics/tables.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/keyline.hpp"

// The visible window in data units, the curve step, the cursor's x and the
// zoom factors.
struct View {
    long double Xi = 0, Xa = 0, Xd = 0;   // left end, right end, width
    long double Yi = 0, Ya = 0, Yd = 0;   // lower end, upper end, height
    long double Dif = 0;                  // curve step at zero slope, Xd / 204
    long double Xr = 0;                   // x of the cursor line
    // Zoom in scales an extent by Hrsm = 1 - 2 SizingStep; zoom out by its
    // inverse Hrrp, each end moving out by Hrrm times the extent. All 0 (no
    // zoom) until View_zoom_factors.
    long double Hrsm = 0, Hrrp = 0, Hrrm = 0;
    int Nm = 0;        // N - 1
    bool Tf = false;   // the output file is due
};

struct Clickrange {
    int Left = 0, Right = -1;   // first and last pixel column of a key label
};

// Geometry in screen pixels, text and line options, the off-screen contexts.
// The graph box runs from (Xmin, Ymin) to (Xmax, Ymax); the frame lies one
// pixel outside it.
struct Screen {
    int Hei = 0;                          // text line height (the key font's "A")
    int Xmin = 0, Xmax = 0;               // first and last column of the graph box
    int Ymin = 0, Ymax = 0;               // top and bottom row of the graph box
    int Xim1 = 0, Yim1 = 0;               // Xmin - 1, Ymin - 1: the frame's left and top
    int Xap1 = 0;                         // Xmax + 1: the frame's right
    int Xami = 0, Yami = 0;               // Xmax - Xmin, Ymax - Ymin: the box's extents
    int Ymhei = 0;                        // GrMaxY - Hei: the status line's bottom row
    int Wxplm1 = 0;                       // WidthXplace - 1: cursor line width less one
    Clickrange Lc[Key_label_count + 1];   // 1..Key_label_count: the key labels' columns
    // Text: status line, key labels, cursor read-out, image status, pointer read-out.
    GrTextOption Gtotxt, Gtokey, Gtoxpl, Gtoimg, Gtopos;
    // Lines: curve, extremum, inflection, cursor.
    GrLineOption Glolin, Glomia, Gloinf, Gloxpl;
    GrContext* Bitmapa = nullptr;   // the strip of graph under the cursor line
    GrContext* Bitmapb = nullptr;   // the framed graph and status line an image saves
    int Xri = 0;                    // pixel column of the cursor line
    int Bw = 0;                     // pixel width of the status text
};

// The cursor step in pixels; a JumpSize below 1 moves by single pixels.
inline int Jump_step(const Settings& s) { return s.Jmpsiz < 1 ? 1 : s.Jmpsiz; }

// An extremum or inflection marker: its kind, its x and the curve's y there.
struct Drawn_marker {
    Point_kind kind;
    long double x, y;
};

// What only a refit changes, kept from the pass after it for the pan and zoom
// passes, which draw the same markers and show the same deviation. Each part
// names the refit it belongs to; -1 is none.
struct Fit_cache {
    long refits = 0;   // refits so far
    long markers_of = -1;
    std::vector<Drawn_marker> markers;   // of every interval, in drawing order
    long deviation_of = -1;
    long double deviation_sum = 0;   // sum of |Y[i] - y(X[i])|
};

struct Run {
    Params prm;
    Settings s;
    Tables t;
    View v;
    Screen sc;
    Logfile log;
    Datafile W;
    Outfile out;
    Calcfile cal;
    int32_t Col256[256] = {};
    bool Ismice = false;
    int Ci = 0;   // key being handled
    int Jmptimes = 1;
    int last_smoothing = 0;   // last smoothing key with a factor carried out; 0 before any
    Splinevalues Dv;
    Fit_cache fc;
};
