// Whole runs under an address-space limit (ulimit -v), as batch systems and
// shared login nodes set it. The worker threads take no address space that
// the run on one thread could need: a run that fits on one CPU fits with its
// workers and writes the same files. Memory that runs out after the tables
// exist ends the run with its log line and status 0. Each test finds the
// limits it needs by runs of its own, since they move with the machine's
// libraries and layout. Not in the AddressSanitizer build, whose shadow
// memory takes more address space than any limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datafiles/logfile.hpp"
#include "tests/support/program.hpp"
#include "tests/support/same.hpp"
#include "tests/support/testdata.hpp"
#include "viewer/blocks_ahead.hpp"

#ifndef __SANITIZE_ADDRESS__
namespace {

const std::string Stopped_nicely = std::string(Version_text) + " has stopped nicely.";

// The least limit, to within step bytes, at which fits(limit) holds, for a
// fits that fails at lo and holds at hi.
template <class Fits>
long long Least_limit(long long lo, long long hi, long long step, Fits fits) {
    while (hi - lo > step) {
        const long long mid = lo + (hi - lo) / 2;
        (fits(mid) ? hi : lo) = mid;
    }
    return hi;
}

constexpr long long MiB = 1 << 20;

class MemoryLimit : public ::testing::TestWithParam<std::string> {
protected:
    Program_setup Setup(long long limit, bool one_cpu) const {
        Program_setup setup;
        setup.program = GetParam();
        setup.max_address_space = limit;
        setup.one_cpu = one_cpu;
        return setup;
    }
    // A run in dir on the memory driver, under the limit (0: none), with no
    // file of an earlier run left.
    Outcome Run_with(long long limit, bool one_cpu, const std::string& keys) const {
        std::remove(dir.file("tarvel.log").c_str());
        std::remove(dir.file("tarvel.out").c_str());
        return Run_program(dir, {"data.dat"}, keys, Setup(limit, one_cpu));
    }
    Temp_dir dir;
};

}   // namespace

// The one-CPU run's least limit is found first, to within a MiB; the default
// run, with its workers, then writes the one-CPU run's files from a little
// above it up. The runs above it go side by side, each in a directory of its
// own. 5000 points make 40 blocks of intervals, many more than the slots.
TEST_P(MemoryLimit, WorkersFitWhereOneCpuFits) {
    ASSERT_GT(Ahead_workers(), 0) << "the test needs two CPUs or more, so that the run has workers";
    const std::string data = Noisy_sine(5000, 0.002), keys = "1-xq";   // two refits and a zoom
    dir.write("tarvel.cfg", Memory_cfg);
    dir.write("data.dat", data);
    const Outcome whole = Run_with(0, true, keys);
    ASSERT_EQ(whole.status, 0) << whole;
    const std::string log = dir.read("tarvel.log"), out = dir.read("tarvel.out");
    ASSERT_EQ(dir.lines("tarvel.log").back(), Stopped_nicely);
    auto one_cpu_fits = [&](long long limit) {
        const Outcome o = Run_with(limit, true, keys);
        return o.status == 0 && o.signal == 0 && dir.read("tarvel.log") == log;
    };
    ASSERT_TRUE(one_cpu_fits(512 * MiB));
    const long long need = Least_limit(4 * MiB, 512 * MiB, MiB, one_cpu_fits);
    const long long margins[] = {MiB, 8 * MiB, 32 * MiB};
    Temp_dir dirs[std::size(margins)];
    std::vector<std::unique_ptr<Program>> runs;
    for (std::size_t k = 0; k < std::size(margins); ++k) {
        dirs[k].write("tarvel.cfg", Memory_cfg);
        dirs[k].write("data.dat", data);
        runs.push_back(
            std::make_unique<Program>(dirs[k], std::vector<std::string>{"data.dat"},
                                      Setup(need + margins[k], false)));
        runs.back()->send(keys);
    }
    for (std::size_t k = 0; k < std::size(margins); ++k) {
        const std::string at = std::to_string(need) + " + " + std::to_string(margins[k]);
        EXPECT_EQ(runs[k]->finish(), 0) << at << ", stderr: " << runs[k]->errors();
        EXPECT_EQ(runs[k]->signal_number(), 0) << at;
        EXPECT_TRUE(Same_bytes(dirs[k].read("tarvel.log"), log)) << at;
        EXPECT_TRUE(Same_bytes(dirs[k].read("tarvel.out"), out)) << at;
    }
}

// At the least limit at which the five tables are made, the run goes on
// until memory runs out in its first pass: the main program's own stop.
TEST_P(MemoryLimit, MemoryRunningOutAfterTheTablesIsTheLoggedStop) {
    const int n = 2000;
    dir.write("tarvel.cfg", Memory_cfg);
    dir.write("data.dat", Noisy_sine(n, 0.005));
    const std::string last_table = Allocated("R[0.." + std::to_string(n) + ",0..6]");
    auto tables_made = [&](long long limit) {
        Run_with(limit, false, "q");
        const std::vector<std::string> lines = dir.lines("tarvel.log");
        return lines.size() > 5 && lines[5] == last_table;
    };
    const long long least = Least_limit(4 * MiB, 512 * MiB, 4096, tables_made);
    const Outcome o = Run_with(least, false, "q");
    EXPECT_EQ(o.status, 0) << o << ", limit " << least;
    EXPECT_EQ(o.signal, 0) << "limit " << least;
    std::vector<std::string> want = Started_log(Version_text, n);
    want.push_back("There is not enough memory!");
    EXPECT_EQ(dir.lines("tarvel.log"), want) << "limit " << least;
}

INSTANTIATE_TEST_SUITE_P(Programs, MemoryLimit, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.index == 0 ? std::string("dynamic")
                                                    : std::string("static");
                         });
#endif
