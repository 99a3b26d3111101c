// The view window: its set-up from the data, and the pan and zoom keys.
#pragma once
#include "viewer/state.hpp"

// Yi and Ya hold the smallest and largest y on entry.
void View_setup(View& v, const Tables& t);
// The zoom factors from SizingStep.
void View_zoom_factors(View& v, long double Sizstp);
// Carries out a view key (a pan or zoom row of the key table) on the view;
// false for any other key.
bool Pan_or_zoom(View& v, const Settings& s, int key);
