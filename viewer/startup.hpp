// The main program: the start-up sequence, the main loop and the quit path.
#pragma once
#include "viewer/state.hpp"

[[noreturn]] void Main_program(Run& r);
// Data file choice: parameter 1, InputFileName, the dialog, "tarvel.dat";
// opens r.W or shows the error box, logs and stops.
void Choose_data_file(Run& r);
