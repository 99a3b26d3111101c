// The harness starts the program as a shell does, whatever the test process
// itself ignores or blocks: a CI runner, or a shell script's background job,
// may start the tests with SIGINT ignored or signals blocked, and a program
// that inherited them would hide what a signal does to it.
#include <gtest/gtest.h>

#include <csignal>
#include <pthread.h>
#include <string>

#include "tests/support/program.hpp"
#include "tests/support/testdata.hpp"

namespace {

// The test process as such a runner starts it: SIGINT ignored, SIGTERM
// blocked; as it was again at the end.
class Runner_signals {
public:
    Runner_signals() {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGINT, &ignore, &old_int_);
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &term, &old_mask_);
    }
    ~Runner_signals() {
        sigaction(SIGINT, &old_int_, nullptr);
        pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr);
    }
    Runner_signals(const Runner_signals&) = delete;
    Runner_signals& operator=(const Runner_signals&) = delete;

private:
    struct sigaction old_int_ = {};
    sigset_t old_mask_;
};

}   // namespace

// SIGTERM and SIGINT end the program as they end it from a shell (which
// reports 143 and 130). The signal comes once the first pass has written the
// output file, and then the end of input, which quits as "q" does: a program
// that took the test's dispositions would end with status 0 instead.
TEST(Harness, SignalsTheTestIgnoresOrBlocksStillEndTheProgram) {
    const Runner_signals runner;
    for (const std::string& program : Programs())
        for (int sig : {SIGTERM, SIGINT}) {
            Temp_dir dir;
            dir.write("tarvel.cfg", Memory_cfg);
            dir.write("data.dat", Sine_data());
            Program_setup setup;
            setup.program = program;
            Program p(dir, {"data.dat"}, setup);
            ASSERT_TRUE(Wait_for([&] { return Output_complete(dir) || !p.running(); }));
            ASSERT_TRUE(p.running()) << program;
            ASSERT_EQ(kill(p.pid(), sig), 0);
            EXPECT_EQ(p.finish(), -1) << program << ", signal " << sig;
            EXPECT_EQ(p.signal_number(), sig) << program;
        }
}
