// Helpers of the end-to-end window tests: the program run on the display with a
// time limit and a copy of it whose images land in the test's directory; the
// window helpers are those of tests/support/xtools.hpp.
#pragma once
#include <gtest/gtest.h>
#include <filesystem>
#include <string>
#include "datafiles/logfile.hpp"
#include "tests/support/program.hpp"
#include "tests/support/testdata.hpp"
#include "tests/support/xtools.hpp"

namespace xe2e {

inline const std::string Version = Version_text;

// A run of program on the private display; its output goes to the file
// "child.txt" in its directory.
inline Program_setup X_run(const std::string& program) {
    Program_setup setup = On_display(program);
    setup.seconds = 90;   // a last guard should the test itself die
    setup.output = "child.txt";
    return setup;
}

// A copy of the program in dir, so that its images land there.
inline std::string Copy_program(const Temp_dir& dir, const std::string& program) {
    const std::string to = dir.file(std::filesystem::path(program).filename());
    std::filesystem::copy_file(program, to);
    return to;
}

inline std::string Program_name(const testing::TestParamInfo<std::string>& info) {
    return info.index == 0 ? "shared" : "static";
}

}   // namespace xe2e
