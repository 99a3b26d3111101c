// The program in an X window on a private Xvfb: clicks on key labels and keys
// sent with xdotool.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include "datafiles/logfile.hpp"
#include "tests/support/testdata.hpp"
#include "tests/support/window_run.hpp"
#include "viewer/layout.hpp"

namespace {

// The output of a complete run with the memory driver at the same size.
std::string First_output() {
    Temp_dir dir;
    dir.write("tarvel.cfg", "[Tarvel]\nGraphGRXDriver = memory\n");
    dir.write("sine.dat", Ripple_data());
    EXPECT_EQ(Run_program(dir, {"sine.dat"}, "q").status, 0);
    return dir.read("tarvel.out");
}

using Label_columns = std::array<Clickrange, Key_label_count + 1>;

// The key labels' columns at 640 x 480, laid out on a memory screen.
Label_columns Label_ranges() {
    GrSetDriver("memory");
    GrSetMode(26, 640, 480, 24, 0, 0);
    auto r = std::make_unique<::Run>();
    r->s.Iwp = 640;
    r->s.Wthxpl = 1;
    Screen_layout(*r);
    Label_columns lc;
    std::copy(std::begin(r->sc.Lc), std::end(r->sc.Lc), lc.begin());
    return lc;
}

bool Click(const std::string& window, int x, int y) {
    return Xdo("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) +
               " click 1");
}

// The number of the label drawn as text.
int Label_number(const std::string& text) {
    for (int i = 1; i <= Key_label_count; ++i)
        if (text == Key_line[i - 1].label) return i;
    return 0;
}

// A left click in the middle of a label, on the key line's baseline row.
void Click_label(const std::string& window, const Label_columns& lc, const char* text) {
    const int i = Label_number(text);
    ASSERT_NE(i, 0) << text;
    ASSERT_TRUE(Click(window, (lc[i].Left + lc[i].Right) / 2, 475)) << text;
}

}   // namespace

TEST(Window, ClickOnKeyLabelsActsAsTheirKeys) {
    const std::string first = First_output();
    const auto lc = Label_ranges();
    Window_run w;
    XVFB_REQUIRED(w.x);
    ASSERT_TRUE(w.start("[Tarvel]\n", "sine.dat", Ripple_data()));
    const Temp_dir& dir = w.dir;
    const std::string& window = w.window;
    ASSERT_TRUE(Wait_for([&] { return dir.read("tarvel.out") == first; }));
    std::remove(dir.file("tarvel.out").c_str());

    // "5": the errors grow and the output file is written anew.
    Click_label(window, lc, "5");
    ASSERT_TRUE(Wait_for([&] { return dir.exists("tarvel.out"); }));
    // The "q" of "quit".
    Click_label(window, lc, "q");
    EXPECT_EQ(w.p->finish(), 0);
    EXPECT_NE(dir.read("tarvel.out"), first);
    const std::vector<std::string> log = dir.lines("tarvel.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), std::string(Version_text) + " has stopped nicely.");
}

TEST(Window, KeyQQuits) {
    Window_run w;
    XVFB_REQUIRED(w.x);
    ASSERT_TRUE(w.start("[Tarvel]\n", "sine.dat", Ripple_data()));
    // Real (XTEST) key presses reach the window that holds the focus. One key
    // at a time: a key already waiting when the program takes one is dropped.
    const Window_shot before = w.px.shot(w.id);
    ASSERT_TRUE(Xdo("key x"));
    ASSERT_TRUE(w.px.changed_from(w.id, before));
    ASSERT_TRUE(Xdo("key q"));
    EXPECT_EQ(w.p->finish(), 0);
    const std::vector<std::string> log = w.dir.lines("tarvel.log");
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log.back(), std::string(Version_text) + " has stopped nicely.");
}

// A window test may skip only when asked to, and never in CI.
TEST(Window, SkipsOnlyWhenAskedAndNeverInCi) {
    struct Case {
        const char *ci, *skip;
        bool allowed;
    } cases[] = {
        {nullptr, "1", true},  {"false", "1", true}, {nullptr, nullptr, false},
        {nullptr, "0", false}, {"true", "1", false}, {"1", "1", false},
    };
    const char* saved_ci = getenv("CI");
    const char* saved_skip = getenv("TARVEL_SKIP_X_TESTS");
    const std::string ci_before = saved_ci ? saved_ci : "",
                      skip_before = saved_skip ? saved_skip : "";
    auto set = [](const char* name, const char* value) {
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    };
    for (const Case& c : cases) {
        set("CI", c.ci);
        set("TARVEL_SKIP_X_TESTS", c.skip);
        EXPECT_EQ(Xvfb_skip_allowed(), c.allowed)
            << (c.ci ? c.ci : "-") << " " << (c.skip ? c.skip : "-");
    }
    set("CI", saved_ci ? ci_before.c_str() : nullptr);
    set("TARVEL_SKIP_X_TESTS", saved_skip ? skip_before.c_str() : nullptr);
}
