// Reading data files by columns, the check for two points and the sort with
// its duplicate check, on small files written for each case.
#include "datafiles/datareader.hpp"

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "datafiles/numtext.hpp"
#include "tests/support/child.hpp"
#include "tests/support/tempdir.hpp"

namespace {

// Test programs run side by side under ctest: names carry the id of the
// test program, taken once, so that a death test's child writes where its
// parent reads.
const std::string Process_tag = std::to_string(getpid());

std::string temp_name(const char* base) {
    return testing::TempDir() + "datareader_test_" + Process_tag + "_" + base;
}

// Id 0 means no error column. Da -1 is the value each D takes when neither an error value nor an
// error column supplies one, as the cases show.
struct Columns {
    int Ix = 1, Iy = 2, Id = 0, K = 0;
    long double Da = -1.0L;
};

// The start-up's order: first skip, counting pass, reopen, second skip,
// the five tables, reading pass.
struct Reading {
    Logfile log;
    Tables t;

    // The count runs before the tables are placed because Nmax sizes them. The reopen returns to
    // the start of the file, so the K rows must be skipped again or they would be read as data.
    void read(const std::string& content, const Columns& c = {}) {
        std::string data = temp_name("data.dat");
        std::ofstream(data, std::ios::binary) << content;
        Log_create(log, temp_name("data.log"));
        Datafile w;
        ASSERT_TRUE(Datafile_open(w, data));
        Skip_rows(w, c.K);
        t.Nmax = Count_data_lines(w);
        Datafile_reopen(w);
        Skip_rows(w, c.K);
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'X');
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'Y');
        Placematrix(log, t, false, 1, 1, t.Nmax, 1, 'D');
        Placematrix(log, t, false, 0, 0, t.Nmax, 4, 'A');
        Placematrix(log, t, false, 0, 0, t.Nmax, 6, 'R');
        Read_points(w, t, c.Ix, c.Iy, c.Id, c.Da);
        // Read_points closes the file when it finishes, leaving w.f null.
        EXPECT_EQ(w.f, nullptr);
    }

    std::vector<std::vector<long double>> points() const {
        std::vector<std::vector<long double>> p;
        for (int i = 1; i <= t.N; i++) p.push_back({t.X[i], t.Y[i], t.D[i]});
        return p;
    }
};

using Points = std::vector<std::vector<long double>>;

struct Readcase {
    const char* name;
    std::string content;
    Columns columns;
    int nmax;
    Points points;
};

// The number of the first 30 digits, as the converter forms it.
long double first_30_digits() {
    long double v = 0;
    Textreal("123456789012345678901234567890", v);
    return v;
}
const long double big30 = first_30_digits();

// Nmax counts every non-blank line, even those later dropped for lacking a numeric x or y, while N
// counts only the points kept. A missing or non-numeric error token still gives a point, with D =
// -1. Skips count blank lines and the empty piece after a final line feed, so K = 2 on "1 2\n"
// leaves nothing. A negative K skips nothing, and a column of 0 or beyond the line drops every
// line.
const std::vector<Readcase> read_cases = {
    {"x then y, no error column", "1 2\n3 4\n", {}, 2, {{1, 2, -1}, {3, 4, -1}}},
    {"error value for every point",
     "1 2\n3 4\n",
     {1, 2, 0, 0, 0.5L},
     2,
     {{1, 2, 0.5L}, {3, 4, 0.5L}}},
    {"blank lines and lines of blanks",
     "\n  \t\n1 2\n \r\n\n3 4\n\n \n",
     {},
     2,
     {{1, 2, -1}, {3, 4, -1}}},
    {"carriage returns", "1 2\r\n3\t4\r\n\r\n", {}, 2, {{1, 2, -1}, {3, 4, -1}}},
    {"last line without line feed", "1 2\n3 4", {}, 2, {{1, 2, -1}, {3, 4, -1}}},
    {"missing error column", "1 2\n3 4 5\n", {1, 2, 3}, 2, {{1, 2, -1}, {3, 4, 5}}},
    {"blank after the last token", "1 2 \n3 4 5\n", {1, 2, 3}, 2, {{1, 2, -1}, {3, 4, 5}}},
    {"error column not a number", "1 2 e\n", {1, 2, 3}, 1, {{1, 2, -1}}},
    {"columns in any order", "9 2 7 1\n", {4, 2, 1}, 1, {{1, 2, 9}}},
    {"x column is y column", "5 6\n7 8\n", {1, 1}, 2, {{5, 5, -1}, {7, 7, -1}}},
    {"further tokens ignored", "1 2 junk more\n", {}, 1, {{1, 2, -1}}},
    {"lines without x or y are counted and dropped",
     "x y\n1\n1 2\n# c\n3 b\n5 6\n",
     {},
     6,
     {{1, 2, -1}, {5, 6, -1}}},
    {"token of 34 digits keeps its first 30",
     "1234567890123456789012345678901234 5\n",
     {},
     1,
     {{big30, 5, -1}}},
    {"high bytes belong to tokens", "1\xA0 2\n3 4\xFF\n5 6\n", {}, 3, {{5, 6, -1}}},
    {"skipped lines, blank ones included",
     "\n\n1 2\n3 4\n",
     {1, 2, 0, 2},
     2,
     {{1, 2, -1}, {3, 4, -1}}},
    {"skipped header", "header 1 2\n3 4\n", {1, 2, 0, 1}, 1, {{3, 4, -1}}},
    {"skip up to the empty last piece", "1 2\n", {1, 2, 0, 2}, 0, {}},
    {"negative skip count", "1 2\n", {1, 2, 0, -3}, 1, {{1, 2, -1}}},
    {"column 0 never matches", "1 2\n3 4\n", {0, 2}, 2, {}},
    {"column far beyond the line", "1 2\n3 4\n", {1, 2147483647}, 2, {}},
    {"empty file", "", {}, 0, {}},
};

TEST(Datareader, ReadsColumns) {
    for (const Readcase& c : read_cases) {
        Reading run;
        run.read(c.content, c.columns);
        EXPECT_EQ(run.t.Nmax, c.nmax) << c.name;
        EXPECT_EQ(run.points(), c.points) << c.name;
    }
}

// The tables hold two points but the file has three, so reading stops at the tables' size and the
// grown file cannot overrun them.
TEST(Datareader, FileGrownSinceTheCountFillsOnlyTheTables) {
    std::string data = temp_name("grown.dat");
    std::ofstream(data, std::ios::binary) << "1 2\n3 4\n5 6\n";
    Logfile log;
    Log_create(log, temp_name("grown.log"));
    Tables t;
    for (char name : {'X', 'Y', 'D'}) Placematrix(log, t, false, 1, 1, 2, 1, name);
    Datafile w;
    ASSERT_TRUE(Datafile_open(w, data));
    Read_points(w, t, 1, 2, 0, -1.0L);
    EXPECT_EQ(t.N, 2);
    EXPECT_EQ(t.X[2], 3.0L);
}

// After a failed token ("12," is not a number), C holds the delimiter that ended it. After a token
// ended by a line feed or the end of file, C holds a blank and the line feed stays unread for the
// caller.
TEST(Datareader, IfdataLeavesTheLineEndInPlace) {
    std::string data = temp_name("ifdata.dat");
    std::ofstream(data, std::ios::binary) << "  12,\t3.5\n7";
    Datafile w;
    ASSERT_TRUE(Datafile_open(w, data));
    long double v = 0;
    EXPECT_FALSE(Ifdata(w, v));
    EXPECT_EQ(w.C, '\t');
    EXPECT_TRUE(Ifdata(w, v));
    EXPECT_EQ(v, 3.5L);
    EXPECT_EQ(w.C, ' ');
    EXPECT_EQ(std::fgetc(w.f), '\n');
    EXPECT_TRUE(Ifdata(w, v));
    EXPECT_EQ(v, 7.0L);
    EXPECT_EQ(w.C, ' ');
    // At the end of the file no token is left, so Ifdata reports false.
    EXPECT_FALSE(Ifdata(w, v));
    std::fclose(w.f);
}

// Only a regular file opens, and the open never waits: a FIFO without a
// writer, a directory and a device are refused. Each in a child with the
// helper's deadline, which only a hang reaches.
TEST(Datareader, OnlyARegularFileOpensWithoutWaiting) {
    Temp_dir dir;
    const std::string fifo = dir.file("pipe.dat"), sub = dir.file("adir.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    dir.write("plain.dat", "1 2\n");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {fifo, "refused"},
        {sub, "refused"},
        {"/dev/zero", "refused"},
        {dir.file("nothere.dat"), "refused"},
        {dir.file("plain.dat"), "opened"}};
    for (const auto& [name, want] : cases) {
        int driver_rc = 0;
        const Child_result r = Run_child(
            [&name] {
                Datafile w;
                return std::string(Datafile_open(w, name) ? "opened" : "refused");
            },
            [](pid_t) { return 0; }, driver_rc);
        EXPECT_EQ(r.status, 0) << name << ": killed at the deadline, the open waited";
        EXPECT_EQ(r.out, want) << name;
    }
}

// The second pass reads the file that was counted, even when its name has
// since been given to a FIFO.
TEST(Datareader, SecondPassReadsTheFileCountedWhenTheNameIsReplaced) {
    Temp_dir dir;
    const std::string data = dir.file("data.dat"), fifo = dir.file("pipe");
    dir.write("data.dat", "1 2\n3 4\n5 6\n");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    int driver_rc = 0;
    const Child_result r = Run_child(
        [&] {
            Datafile w;
            if (!Datafile_open(w, data)) return std::string("refused");
            // The count runs on the regular file. Renaming the FIFO over that name must not change
            // what the reopen reads, so the second count is again 3 and no open blocks on the
            // FIFO.
            const int counted = Count_data_lines(w);
            if (std::rename(fifo.c_str(), data.c_str()) != 0) return std::string("no rename");
            Datafile_reopen(w);
            return std::to_string(counted) + " then " + std::to_string(Count_data_lines(w));
        },
        [](pid_t) { return 0; }, driver_rc);
    EXPECT_EQ(r.status, 0) << "killed at the deadline: the second pass opened the FIFO";
    EXPECT_EQ(r.out, "3 then 3");
}

TEST(DatareaderDeath, SkippingPastTheEndIsTheIoReport) {
    // "1 2\n" has two lines: "1 2" and the empty piece after the line feed.
    Columns c;
    c.K = 3;
    // Three skips need three pieces, one more than the file has, so the run ends with code 42.
    EXPECT_EXIT(Reading().read("1 2\n", c), testing::ExitedWithCode(42),
                "cannot read past the end of file");
    c.K = 2;
    // Without a final line feed, "1 2" is a single piece, so two skips already pass the end.
    EXPECT_EXIT(Reading().read("1 2", c), testing::ExitedWithCode(42),
                "cannot read past the end of file");
}

TEST(Datareader, SortsDescendingInputWithItsPartners) {
    Reading run;
    // Each line carries x, y and an error in column 3. The sort must move each Y and D with its X.
    run.read("5 50 0.5\n4 40 0.4\n3 30 0.3\n2 20 0.2\n1 10 0.1\n", {1, 2, 3});
    Sort_points(run.log, run.t);
    EXPECT_EQ(run.points(),
              (Points{{1, 10, 0.1L}, {2, 20, 0.2L}, {3, 30, 0.3L}, {4, 40, 0.4L}, {5, 50, 0.5L}}));
    EXPECT_NE(Read_file(temp_name("data.log")).find("\nSorting ...\n"), std::string::npos);
}

TEST(Datareader, HeapsortAgreesWithASortOfPairs) {
    // A fixed seed makes every run shuffle the same way.
    std::mt19937 rng(7);
    for (int n : {2, 3, 4, 5, 8, 17, 100, 1000}) {
        Logfile log;
        Log_create(log, temp_name("sort.log"));
        Tables t;
        for (char name : {'X', 'Y', 'D'}) Placematrix(log, t, false, 1, 1, n, 1, name);
        std::vector<std::pair<long double, long double>> ref;
        std::vector<int> order(n);
        for (int i = 0; i < n; i++) order[i] = i;
        std::shuffle(order.begin(), order.end(), rng);
        for (int i = 1; i <= n; i++) {
            // The X values are distinct, a permutation scaled by 0.5 and shifted by -7. Sorting
            // the pairs therefore gives the one order Heapsort may produce, whatever the Y values.
            t.X[i] = (long double)order[i - 1] * 0.5L - 7.0L;
            // D copies Y, so the check on D proves that D moved with its point.
            t.Y[i] = t.D[i] = (long double)rng();
            ref.push_back({t.X[i], t.Y[i]});
        }
        t.N = n;
        Heapsort(log, t);
        std::sort(ref.begin(), ref.end());
        for (int i = 1; i <= n; i++) {
            EXPECT_EQ(t.X[i], ref[i - 1].first) << n;
            EXPECT_EQ(t.Y[i], ref[i - 1].second) << n;
            EXPECT_EQ(t.D[i], t.Y[i]);
        }
        // Every size reuses the same log name, so the log is closed before the next create.
        Log_close(log);
    }
}

struct Stopcase {
    const char* name;
    std::string content;
    const char* last_line;
};

// Each stop ends the child with code 0 after its last log line. The parent then reads the same log
// file, which the shared process tag makes possible.
TEST(DatareaderDeath, StopsWithTheLogLine) {
    const Stopcase cases[] = {
        {"one point", "1 2\nx 3\n", "The number of data is less than two!\n"},
        {"no point", "\n\n", "The number of data is less than two!\n"},
        {"1 and 1.0", "3 1\n1.0 2\n2 3\n1 4\n",
         "Sorting ...\nDuplicated independent value at  1.000000000000000e+00!\n"},
        {"0 and -0, after the smaller duplicate", "5 1\n-0 2\n5 3\n0 4\n-2.5 1\n-2.5e0 1\n",
         "Sorting ...\nDuplicated independent value at -2.500000000000000e+00!\n"},
        // Ascending data skips the sort, not the duplicate check.
        {"ascending, the duplicate last", "1 1\n2 2\n3 3\n3.0 4\n",
         "Sorting ...\nDuplicated independent value at  3.000000000000000e+00!\n"},
    };
    // Duplicates compare by value, so 1 and 1.0, or 0 and -0, count as equal. The first duplicate
    // in ascending order is reported, here -2.5 before 0. Positive values print with a leading
    // blank in the sign's place.
    for (const Stopcase& c : cases) {
        EXPECT_EXIT(
            {
                Reading run;
                run.read(c.content);
                Check_two_points(run.log, run.t);
                Sort_points(run.log, run.t);
            },
            testing::ExitedWithCode(0), "")
            << c.name;
        std::string log = Read_file(temp_name("data.log"));
        std::string last = c.last_line;
        ASSERT_GE(log.size(), last.size()) << c.name;
        EXPECT_EQ(log.substr(log.size() - last.size()), last) << c.name;
    }
}

// Exactly two points pass the check, and the descending pair comes back in ascending order with D
// = -1 for both.
TEST(Datareader, TwoPointsAreEnough) {
    Reading run;
    run.read("2 1\n1 2\n");
    Check_two_points(run.log, run.t);
    Sort_points(run.log, run.t);
    EXPECT_EQ(run.points(), (Points{{1, 2, -1}, {2, 1, -1}}));
}

}   // namespace
