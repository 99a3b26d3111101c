// F4: the graph saved as the next numbered PNG image in the program's directory.
#pragma once
#include "viewer/state.hpp"

void Save_image(Run& r);
