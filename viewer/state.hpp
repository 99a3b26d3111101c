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

// The visible window in data units, the curve step and the cursor's x.
struct View {
    long double Xi = 0, Xa = 0, Xd = 0;   // left end, right end, width
    long double Yi = 0, Ya = 0, Yd = 0;   // lower end, upper end, height
    long double Dif = 0;                  // curve step at zero slope, Xd / 204
    long double Xr = 0;                   // x of the cursor line
    int Nm = 0;                           // N - 1
    bool Tf = false;                      // the output file is due
};

struct Clickrange {
    int Left = 0, Right = -1;   // first and last pixel column of a key label
};

// Geometry in screen pixels, text and line options, the off-screen contexts.
struct Screen {
    int Hei = 0, Xmin = 0, Xmax = 0, Ymin = 0, Ymax = 0;
    int Xim1 = 0, Yim1 = 0, Xap1 = 0, Yam1 = 0, Xami = 0, Yami = 0, Ymhei = 0, Wxplm1 = 0;
    Clickrange Lc[28];   // 1..27
    GrTextOption Gtotxt, Gtokey, Gtoxpl, Gtoimg, Gtopos;
    GrLineOption Glolin, Glomia, Gloinf, Gloxpl;
    GrContext* Bitmapa = nullptr;
    GrContext* Bitmapb = nullptr;
    int Xri = 0;         // pixel column of the cursor line
    int Bw = 0;          // pixel width of the status text
};

// The keys that scale the errors: "0" to "9", the backquote and "-".
inline bool Is_smoothing_key(int key) {
    return (key >= '0' && key <= '9') || key == '`' || key == '-';
}
// A pass refits on the first pass (blank) and after a smoothing key.
inline bool Pass_refits(int key) { return key == ' ' || Is_smoothing_key(key); }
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
    long refits = 0;                     // refits so far
    long markers_of = -1;
    std::vector<Drawn_marker> markers;   // of every interval, in drawing order
    long deviation_of = -1;
    long double deviation_sum = 0;       // sum of |Y[i] - y(X[i])|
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
    int Ci = 0;          // key being handled
    int Jmptimes = 1;
    int last_smoothing = 0;   // last of "0".."9", "`" carried out; 0 before any
    Splinevalues Dv;
    long double Yr = 0;
    Fit_cache fc;
};
