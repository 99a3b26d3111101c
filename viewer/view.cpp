// The view window: View_setup fixes the first visible window, the cursor's x
// and the curve step from the data; View_zoom_factors derives the zoom factors
// from the step; Pan_or_zoom carries out the pan and zoom keys.
#include "viewer/view.hpp"
#include <cmath>
#include "viewer/keys.hpp"

void View_setup(View& v, const Tables& t) {
    const long double span = t.X[t.N] - t.X[1];
    v.Dif = span / 200;
    long double height = v.Ya - v.Yi;
    // All y equal: a zero height would make every row mapping divide by zero;
    // a height of |y| (or 1 at y = 0) keeps the points in the middle of the box.
    if (height == 0) height = v.Ya != 0 ? std::fabs(v.Ya) : 1;
    v.Xi = t.X[1] - 0.01L * span;
    v.Xa = t.X[t.N] + 0.01L * span;
    v.Yi = v.Yi - 0.01L * height;
    v.Ya = v.Ya + 0.01L * height;
    v.Xd = 1.02L * span;
    v.Yd = 1.02L * height;
    v.Xr = (v.Xi + v.Xa) / 2;
    v.Nm = t.N - 1;
    v.Tf = true;
}

void View_zoom_factors(View& v, long double Sizstp) {
    v.Hrsm = 1.0L - 2.0L * Sizstp;
    // A step of exactly 0.5 gives an infinite zoom-out factor, without a
    // division by zero.
    v.Hrrp = v.Hrsm != 0.0L ? 1.0L / v.Hrsm : HUGE_VALL;
    v.Hrrm = (v.Hrrp - 1.0L) / 2.0L;
}

namespace {

// A zoom of one axis: both ends move inward by step (outward when it is
// negative), the extent is scaled by factor.
void Zoom(long double& lo, long double& hi, long double& extent, long double step,
          long double factor) {
    lo = lo + step;
    hi = hi - step;
    extent = extent * factor;
}

// In keeps the middle and shrinks the extent by 2S; out is its inverse. The
// x zooms scale the curve step with the extent.
void Zoom_in_x(View& v, const Settings& s) {
    Zoom(v.Xi, v.Xa, v.Xd, s.Sizstp * v.Xd, v.Hrsm);
    v.Dif = v.Dif * v.Hrsm;
}

void Zoom_out_x(View& v) {
    Zoom(v.Xi, v.Xa, v.Xd, -(v.Hrrm * v.Xd), v.Hrrp);
    v.Dif = v.Dif * v.Hrrp;
}

void Zoom_in_y(View& v, const Settings& s) { Zoom(v.Yi, v.Ya, v.Yd, s.Sizstp * v.Yd, v.Hrsm); }

void Zoom_out_y(View& v) { Zoom(v.Yi, v.Ya, v.Yd, -(v.Hrrm * v.Yd), v.Hrrp); }

// A step of 0.5 or more would shrink the extent to zero or below (and the
// zoom out would multiply by an infinite or negative factor): such zooms are
// refused, while the pans still work.
bool Zoom_usable(const View& v) { return v.Hrsm > 0 && std::isfinite(v.Hrrp) && v.Hrrp > 0; }

void Pan(long double& lo, long double& hi, long double step) {
    lo = lo + step;
    hi = hi + step;
}

}   // namespace

bool Pan_or_zoom(View& v, const Settings& s, int key) {
    const Key_action* k = Find_key(key);
    if (k == nullptr || k->kind != Key_kind::view) return false;
    const bool zoom = Zoom_usable(v);
    switch (k->move) {
    case Key_move::left: Pan(v.Xi, v.Xa, s.Sizstp * v.Xd); break;
    case Key_move::right: Pan(v.Xi, v.Xa, -(s.Sizstp * v.Xd)); break;
    case Key_move::up: Pan(v.Yi, v.Ya, -(s.Sizstp * v.Yd)); break;
    case Key_move::down: Pan(v.Yi, v.Ya, s.Sizstp * v.Yd); break;
    case Key_move::in_x:
        if (zoom) Zoom_in_x(v, s);
        break;
    case Key_move::out_x:
        if (zoom) Zoom_out_x(v);
        break;
    case Key_move::in_y:
        if (zoom) Zoom_in_y(v, s);
        break;
    case Key_move::out_y:
        if (zoom) Zoom_out_y(v);
        break;
    case Key_move::in_xy:
        if (zoom) {
            Zoom_in_x(v, s);
            Zoom_in_y(v, s);
        }
        break;
    case Key_move::out_xy:
        if (zoom) {
            Zoom_out_x(v);
            Zoom_out_y(v);
        }
        break;
    case Key_move::none: break;
    }
    v.Tf = false;
    return true;
}
