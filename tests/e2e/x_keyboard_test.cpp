// A keyboard-only session under a private X server at 1 and 2 bits per pixel,
// where the program has no mouse: the keys alone, sent with xdotool, must leave
// the same log, output and calc files and the same image as the memory driver
// given the same keys, and the mouse buttons must do nothing.
#include <gtest/gtest.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/png.hpp"
#include "tests/support/same.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

struct Files {
    std::string log, out, cal;
    Png_rgb png;
};

Files Files_in(const Temp_dir& dir) {
    return {dir.read("tarvel.log"), dir.read("tarvel.out"), dir.read("tarvel.cal"),
            Read_png(dir.file("tarve000.png"))};
}

std::string Config(int bits) { return "[Tarvel]\nGraphColorBits = " + std::to_string(bits) + "\n"; }

// The same keys as the session below, read by the memory driver from standard
// input: 5, -, x, Left, F3, F4, q. A copy of the program keeps the image here.
Files Memory_files(int bits) {
    Temp_dir dir;
    dir.write("tarvel.cfg", Config(bits) + "GraphGRXDriver = memory\n");
    dir.write("sine.dat", Sine_data());
    Program_setup setup;
    setup.program = Copy_program(dir, TARVELGX_BIN);
    EXPECT_EQ(Run_program(dir, {"sine.dat"}, "5-x\x1b[D\x1bOR\x1bOSq", setup).status, 0);
    return Files_in(dir);
}

class Keyboard_only : public testing::TestWithParam<int> {};

}   // namespace

TEST_P(Keyboard_only, KeysGiveTheFilesOfTheMemoryDriver) {
    const int bits = GetParam();
    const Files want = Memory_files(bits);
    ASSERT_TRUE(want.png.ok);
    ASSERT_EQ(Lines_of(want.cal).size(), 4u);

    Xvfb x("1024x768x24");
    XVFB_REQUIRED(x);
    Temp_dir dir;
    dir.write("tarvel.cfg", Config(bits));
    dir.write("sine.dat", Sine_data());
    Program run(dir, {"sine.dat"}, X_run(Copy_program(dir, TARVELGX_BIN)));
    Pixels px;
    const unsigned long w = Find_window(run, "^" + Version + "$");
    ASSERT_NE(w, 0ul);
    ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }) && px.shown(w));

    // With a mouse, the left click would move the cursor line and the right
    // button would add a calc row; the files below show that neither did.
    ASSERT_TRUE(Xdo("mousemove --window " + std::to_string(w) + " 60 200 click 1 click 3"));
    // Every key waits for its picture, as a person would.
    for (const char* key : {"5", "minus", "x", "Left"}) {
        const Window_shot before = px.shot(w);
        ASSERT_TRUE(Key(w, key) && px.changed_from(w, before)) << key << "; program output:\n"
                                                               << dir.read("child.txt");
    }
    ASSERT_TRUE(Key(w, "F3"));
    ASSERT_TRUE(Wait_for([&] { return Calc_rows(dir).size() == 1; }));
    ASSERT_TRUE(Key(w, "F4"));
    ASSERT_TRUE(Wait_for([&] { return Read_png(dir.file("tarve000.png")).ok; }));
    ASSERT_TRUE(Closing_key(w, "q"));
    EXPECT_EQ(run.finish(), 0);

    const Files got = Files_in(dir);
    EXPECT_TRUE(Same_bytes(got.log, want.log));
    EXPECT_TRUE(Same_bytes(got.out, want.out));
    EXPECT_TRUE(Same_bytes(got.cal, want.cal));
    ASSERT_TRUE(got.png.ok);
    EXPECT_TRUE(Same_png(got.png, want.png));
}

INSTANTIATE_TEST_SUITE_P(Bits, Keyboard_only, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::to_string(info.param) + "bits";
                         });
