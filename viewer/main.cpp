// Program entry: the locale for upper-casing, the program's name for the
// configuration lookup, the mouse release for the common stop, the
// command-line parameters, then the main program.
#include <clocale>
#include "config/lookup.hpp"
#include "datafiles/logfile.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/startup.hpp"

int main(int argc, char** argv) {
    std::setlocale(LC_CTYPE, "");
    Lookup_set_program_name(argv[0]);
    Stop_release_mouse_with(GrMouseUnInit);
    // Never destroyed: a run can end (a failing write) while worker threads
    // still read the tables, and ending must not free them under the workers.
    static Run& r = *new Run;
    r.prm = Params_from_args(argc, argv);
    Main_program(r);
}
