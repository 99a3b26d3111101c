// The seven drawing colours: defaults by colour depth, then the colour keys.
#pragma once
#include <cstdint>
#include <string>
#include "config/settings.hpp"

// Stores the key's value in color when it is an integer no larger than the
// largest colour of the depth Ibit.
void Colorcfg(const std::string& key, int32_t& color, int Ibit);
// col256: the palette colour values; white and black: the mode's own.
void Read_colours(Settings& s, const int32_t (&col256)[256], int32_t white, int32_t black);
