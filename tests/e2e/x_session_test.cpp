// A user's session with each of the two programs under a private X server,
// driven with xdotool: smoothing keys, zooms, pan, cursor keys and a click,
// two calc rows, an image and the quit key; then the files the session leaves.
// Every step waits for its effect (a new picture, a calc row, the image file)
// before the next input, as a person would: the program drops input that is
// already waiting when it takes a key.
#include <gtest/gtest.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/png.hpp"
#include "tests/support/same.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

struct Session {
    int status = -3;
    std::string log, out, cal, first_out, out_after_5, child;
    Png_rgb png;
    bool steps_ok = false;
    std::string failed_step;
    bool ctrl_left_acts_as_f1 = false;
};

// One step: xdotool's arguments for one input, then the wait for the picture
// it gives, which it returns (empty when none came or xdotool failed).
Window_shot Picture_step(Pixels& px, unsigned long w, const std::string& input) {
    return Input_shows(px, w, input) ? px.shot(w) : Window_shot();
}

// Runs the session with a copy of the program in a fresh directory, on the
// test's X server. Returns with steps_ok false at the first step that xdotool
// could not send or whose effect does not show.
Session Run_session(const std::string& program) {
    Session s;
    Temp_dir dir;
    dir.write("tarvel.cfg", "[Tarvel]\n");
    dir.write("sine.dat", Sine_data());
    Program run(dir, {"sine.dat"}, X_run(Copy_program(dir, program)));
    Pixels px;
    const unsigned long w = Find_window(run, "^" + Version + "$");
    auto finish = [&] {
        s.status = run.finish(s.steps_ok ? Wait_ms : 0);
        s.log = dir.read("tarvel.log");
        s.out = dir.read("tarvel.out");
        s.cal = dir.read("tarvel.cal");
        s.child = dir.read("child.txt");
        s.png = Read_png(dir.file("tarve000.png"));
        return s;
    };
    s.failed_step = "start";
    if (w == 0 || !Wait_for([&] { return Output_complete(dir); }) || !px.shown(w)) return finish();
    s.first_out = dir.read("tarvel.out");

    // The keys, then the pointer into the graph box (its read-out shows) and a
    // left click there, left of the cursor line's first place: a name and
    // xdotool's arguments a step.
    const std::string to = "--window " + std::to_string(w) + " ";
    std::vector<std::pair<std::string, std::string>> steps;
    for (const char* key : {"5", "minus", "x", "X", "b", "Left", "F1", "F2", "ctrl+Left"})
        steps.emplace_back(key, "key " + to + key);
    steps.emplace_back("pointer", "mousemove " + to + "60 200");
    steps.emplace_back("click", "click 1");
    Window_shot after_f1;
    for (const auto& [name, input] : steps) {
        s.failed_step = name;
        const Window_shot after = Picture_step(px, w, input);
        if (after.empty()) return finish();
        if (name == "5") s.out_after_5 = dir.read("tarvel.out");
        if (name == "F1") after_f1 = after;
        if (name == "ctrl+Left") s.ctrl_left_acts_as_f1 = after == after_f1;
    }
    for (std::size_t rows : {1, 2}) {
        s.failed_step = "F3";
        if (!Key(w, "F3") || !Wait_for([&] { return Calc_rows(dir).size() >= rows; }))
            return finish();
    }
    s.failed_step = "F4";
    if (!Key(w, "F4") || !Wait_for([&] { return Read_png(dir.file("tarve000.png")).ok; }))
        return finish();
    s.failed_step = "q";
    if (!Closing_key(w, "q")) return finish();
    s.failed_step.clear();
    s.steps_ok = true;
    return finish();
}

void Check_session(const Session& s) {
    ASSERT_TRUE(s.steps_ok) << "not sent or no effect: the step " << s.failed_step
                            << "; program output:\n"
                            << s.child;
    EXPECT_EQ(s.status, 0);
    // F2 then Ctrl-Left: the line and read-out are back as after F1, pixel for
    // pixel (the strip under the line is restored exactly).
    EXPECT_TRUE(s.ctrl_left_acts_as_f1);
    std::vector<std::string> log = Started_log(Version, 40);
    log.push_back(Version + " has stopped nicely.");
    EXPECT_EQ(Lines_of(s.log), log);
    EXPECT_EQ(s.log.back(), '\n');

    // "5" rewrote the output file; "-" took back exactly its factor.
    const std::vector<std::string> out = Lines_of(s.out);
    ASSERT_GT(out.size(), 40u);
    EXPECT_EQ(out[0], Version + " calculated the followings:");
    EXPECT_EQ(out[1], "Task: sine.dat x1 y2 r0 e0 .");
    EXPECT_NE(s.out.back(), '\n');
    EXPECT_NE(s.out_after_5, s.first_out);
    EXPECT_TRUE(Same_bytes(s.out, s.first_out));

    // Two requests without a move between them: the same row twice.
    const std::vector<std::string> cal = Lines_of(s.cal);
    ASSERT_EQ(cal.size(), 5u);
    EXPECT_EQ(cal[0], Version + " calculated the next user required values ");
    EXPECT_EQ(cal[1], "(with the \"sine.dat x1 y2 r0 e0 \" parameters):");
    std::string head;
    for (const char* label : {"  X", "  Y", "  Der1", "  Der2", "  Der3", "  Int"})
        head += (label + std::string(14, ' ')).substr(0, 14);
    EXPECT_EQ(cal[2], head);
    EXPECT_EQ(cal[3].size(), 83u);
    EXPECT_EQ(cal[3], cal[4]);
    EXPECT_EQ(s.cal.back(), '\n');

    // The frame of the graph at 640 x 480.
    EXPECT_TRUE(s.png.ok);
    EXPECT_EQ(s.png.w, 638);
    EXPECT_EQ(s.png.h, 464);
}

class Xsession : public testing::TestWithParam<std::string> {};

}   // namespace

TEST_P(Xsession, ScriptedSessionLeavesItsFiles) {
    Xvfb x("1024x768x24");
    XVFB_REQUIRED(x);
    Check_session(Run_session(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Programs, Xsession, testing::ValuesIn(Programs()), Program_name);

// The statically linked program gives the same files, byte for byte, and the
// same image. (The sanitizer builds have no such program, nor these tests.)
#ifdef TARVELGX_STATIC_BIN
TEST(Xprograms, SameSessionSameFiles) {
    Xvfb x("1024x768x24");
    XVFB_REQUIRED(x);
    const Session shared = Run_session(TARVELGX_BIN);
    const Session fixed = Run_session(TARVELGX_STATIC_BIN);
    ASSERT_TRUE(shared.steps_ok && fixed.steps_ok);
    EXPECT_TRUE(Same_bytes(shared.log, fixed.log));
    EXPECT_TRUE(Same_bytes(shared.out, fixed.out));
    EXPECT_TRUE(Same_bytes(shared.cal, fixed.cal));
    EXPECT_TRUE(Same_png(shared.png, fixed.png));
}

TEST(Xprograms, StaticProgramNeedsNoSharedLibrary) {
    EXPECT_NE(Shell("ldd '" TARVELGX_STATIC_BIN "' 2>&1").find("not a dynamic executable"),
              std::string::npos);
}
#endif
