// Program entry: broken pipes as failed writes, the locale for upper-casing,
// the program's name for the configuration lookup, the mouse release for the
// common stop, the command-line parameters, then the main program.
#include <clocale>
#include <csignal>
#include "config/lookup.hpp"
#include "datafiles/logfile.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/startup.hpp"

int main(int argc, char** argv) {
    // The program checks every write and reports its own failures: a reader
    // that has gone (standard error piped to a launcher that quit) must make a
    // write fail, not end the run before its log lines or its report status.
    std::signal(SIGPIPE, SIG_IGN);
    std::setlocale(LC_CTYPE, "");
    Lookup_set_program_name(argv[0]);
    Stop_release_mouse_with(GrMouseUnInit);
    Run r;
    r.prm = Params_from_args(argc, argv);
    Main_program(r);
}
