// Data file choice: Choose_data_file picks the name (parameter 1, the key
// InputFileName, the file dialog, "tarvel.dat") and opens it, or shows the
// error box, logs the two lines and stops. Names are used exactly as given.
#include <string>

#include "config/lookup.hpp"
#include "config/settings.hpp"
#include "datafiles/iofail.hpp"
#include "platform/dialogs/dialogs.hpp"
#include "viewer/startup.hpp"

namespace {

// The dialog's answer is kept for the whole run and never released.
char* Fn = nullptr;

std::string Ask_for_data_file() {
    swgopt("USER", "MASK");
    Fn = dwgfil("Open data file: ", " ", "*.dat");
    return Cut255(Fn ? Fn : "");
}

[[noreturn]] void Unreadable_data_file(Run& r, const std::string& name) {
    const std::string line1 = Cut255("Input file (" + name + ") cannot be read!");
    const std::string line2 =
        "Check the configuration file and/or the first command line parameter!";
    // The box, which says it on standard error when there is no display,
    // shows the name as every message does; the log keeps it as it is.
    dwgmsg(("Stopped with error!||" + Escaped(line1) + "|" + line2).c_str());
    Log_line(r.log, line1);
    Log_line(r.log, line2);
    Stopped(r.t, false);
}

}   // namespace

void Choose_data_file(Run& r) {
    std::string name = Cut255(r.prm.p[1]);
    // The key is read only when the command line names no file.
    if (name.empty()) name = Cut255(Read_input_file_name());
    if (name.empty() || name == "?") name = Ask_for_data_file();
    if (name.empty()) name = "tarvel.dat";
    r.s.Prms[1] = name;
    // Only a regular file opens: the data are read from it twice.
    if (!Datafile_open(r.W, name)) Unreadable_data_file(r, name);
}
