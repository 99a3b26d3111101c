// A run of the program in its own window on a private X server, as the window
// tests start it: a fresh directory with tarvel.cfg and one data file, the
// program on the server's display, its window found and given the focus (keys
// typed go to it), its first output file written and its first picture shown.
// The server outlives the program (members end in reverse).
#pragma once
#include <memory>
#include <string>
#include "datafiles/logfile.hpp"
#include "tests/support/program.hpp"
#include "tests/support/tempdir.hpp"
#include "tests/support/xtools.hpp"
#include "tests/support/xvfb.hpp"

struct Window_run {
    Xvfb x;
    Temp_dir dir;
    Pixels px;   // on the server above
    std::unique_ptr<Program> p;
    unsigned long id = 0;   // the window; 0 until it is found
    std::string window;     // its id as text, as xdotool takes it

    // Starts the program on the data file; false when its window did not come
    // or take the focus, or its first pass was not written and shown. Call
    // XVFB_REQUIRED(x) first.
    bool start(const std::string& cfg, const std::string& data_name, const std::string& data) {
        dir.write("tarvel.cfg", cfg);
        dir.write(data_name, data);
        p = std::make_unique<Program>(dir, std::vector<std::string>{data_name}, On_display());
        id = Find_window(*p, "^" + std::string(Version_text) + "$");
        if (id == 0 || !Focus_window(id)) return false;
        window = std::to_string(id);
        return Wait_for([&] { return Output_complete(dir); }) && px.shown(id);
    }
};
