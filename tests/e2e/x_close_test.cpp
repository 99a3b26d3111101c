// The window closed while input waits for the program, under a private X
// server: the window manager's close request (WM_DELETE_WINDOW) or another
// client destroying the window ends the run as "q" does, whatever is queued
// before it. With the mouse (4 bits) the program takes one key and drops what
// waits behind it; a close is never dropped so. Without the mouse (2 bits) it
// takes every key in turn, the close too.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include "tests/e2e/x_run.hpp"
#include "tests/support/same.hpp"
#include "tests/support/xvfb.hpp"

using namespace xe2e;

namespace {

// How the window goes: asked to close, or destroyed by another client.
enum class Close { request, destroy };

bool Close_window(Pixels& px, unsigned long w, Close how) {
    return how == Close::request ? px.close_request(w) : Xdo("windowclose " + std::to_string(w));
}

// The run has ended as "q" ends it: exit status 0 and the log's stop line.
void Expect_quit(Program& run, const Temp_dir& dir) {
    ASSERT_EQ(run.finish(Wait_ms), 0) << "the run goes on after the close; output:\n"
                                      << dir.read("child.txt");
    const std::vector<std::string> log = dir.lines("tarvel.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), Version + " has stopped nicely.");
}

}   // namespace

// F2 and then the close reach the program while it is stopped, as on a machine
// too busy to run it: both wait in its queue when it looks for input.
TEST(Xclose, CloseBehindAKeyEndsTheRun) {
    struct Case {
        const char* bits;
        Close how;
    };
    for (const Case c :
         {Case{"4", Close::request}, Case{"2", Close::request}, Case{"4", Close::destroy}}) {
        SCOPED_TRACE(std::string("GraphColorBits = ") + c.bits +
                     (c.how == Close::request ? ", close request" : ", destroyed"));
        Xvfb x("1024x768x24");
        XVFB_REQUIRED(x);
        Temp_dir dir;
        dir.write("tarvel.cfg", "[Tarvel]\nGraphColorBits = " + std::string(c.bits) + "\n");
        dir.write("sine.dat", Sine_data());
        Program run(dir, {"sine.dat"}, X_run(TARVELGX_BIN));
        Pixels px;
        const unsigned long w = Find_window(run, "^" + Version + "$");
        ASSERT_NE(w, 0u) << dir.read("child.txt");
        ASSERT_TRUE(Wait_for([&] { return Output_complete(dir); }) && px.shown(w));
        ASSERT_TRUE(run.suspend());
        ASSERT_TRUE(Key(w, "F2"));
        ASSERT_TRUE(Close_window(px, w, c.how));
        px.sync();
        run.resume();
        Expect_quit(run, dir);
    }
}

// The close comes while a pass over 1e5 points is under way, behind a key: the
// pass writes the whole output file, and then the run ends. The output file
// is a pipe that the test reads: once its first bytes have come, the pass
// waits for the test to read the rest, and the inputs come while it runs.
TEST(Xclose, CloseDuringAPassEndsTheRunOnceThePassIsOver) {
    const std::string data = Noisy_sine(100000, 1e-4);   // an output file of megabytes
    std::string want;
    {
        Temp_dir dir;
        dir.write("tarvel.cfg", Memory_cfg);
        dir.write("big.dat", data);
        ASSERT_EQ(Run_program(dir, {"big.dat"}, "q").status, 0);
        want = dir.read("tarvel.out");
        ASSERT_GT(want.size(), 1000000u);
    }
    Xvfb x("1024x768x24");
    XVFB_REQUIRED(x);
    Temp_dir dir;
    dir.write("tarvel.cfg", "[Tarvel]\nGraphColorBits = 4\n");
    dir.write("big.dat", data);
    ASSERT_EQ(mkfifo(dir.file("tarvel.out").c_str(), 0644), 0);
    Program run(dir, {"big.dat"}, X_run(TARVELGX_BIN));
    Pixels px;
    const unsigned long w = Find_window(run, "^" + Version + "$");
    ASSERT_NE(w, 0u) << dir.read("child.txt");
    // Opened without waiting for the program, which may never come to it.
    const int fd = open(dir.file("tarvel.out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    std::string out;
    char buf[65536];
    ssize_t n = 0;
    EXPECT_TRUE(Wait_for([&] { return (n = read(fd, buf, sizeof buf)) > 0 || !run.running(); }));
    if (n > 0) {
        out.append(buf, std::size_t(n));
        EXPECT_TRUE(Key(w, "F2"));
        EXPECT_TRUE(px.close_request(w));
        fcntl(fd, F_SETFL, 0);   // the rest until the pass closes the file
        while ((n = read(fd, buf, sizeof buf)) > 0) out.append(buf, std::size_t(n));
    }
    close(fd);
    EXPECT_TRUE(Same_bytes(out, want));
    Expect_quit(run, dir);
}
