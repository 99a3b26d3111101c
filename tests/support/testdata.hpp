// Small data shared by the tests that run the whole program: a data file, the
// configuration of the memory driver and the log's allocation lines.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

// Graphics into memory, keys from standard input: a run without a display.
inline const std::string Memory_cfg = "[Tarvel]\nGraphGRXDriver = memory\n";

// 40 noisy points of a sine, x from 0 to 3.9.
inline std::string Sine_data() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        char line[64];
        const double noise = ((i * 37) % 11 - 5) * 0.02;
        std::snprintf(line, sizeof line, "%.2f %.6f\n", i * 0.1, std::sin(i * 0.1) + noise);
        text += line;
    }
    return text;
}

// n points of a sine, x from 0 in steps of step, with noise of up to 0.1 that
// repeats every 11 points: without errors given, the first curve has markers
// in most intervals.
inline std::string Noisy_sine(int n, double step = 0.1) {
    std::string text;
    char line[64];
    for (int i = 0; i < n; ++i) {
        std::snprintf(line, sizeof line, "%.6f %.6f\n", i * step,
                      std::sin(i * step) + ((i * 37) % 11 - 5) * 0.02);
        text += line;
    }
    return text;
}

// 40 points of a sine with a small ripple, x from 0 to 3.9: the window tests'
// data, whose screens they compare pixel for pixel.
inline std::string Ripple_data() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        char line[64];
        std::snprintf(line, sizeof line, "%.2f %.6f\n", i * 0.1,
                      std::sin(i * 0.1) + (i % 3) * 0.05);
        text += line;
    }
    return text;
}

// The log line of a table's allocation: a head of 38 characters filled with dots.
inline std::string Allocated(const std::string& table) {
    const std::string head = "Allocating " + table + " ";
    return head + std::string(38 - head.size(), '.') + "successful.";
}

// The log of a run on n points up to its first pass: the start line, the five
// tables and the sort.
inline std::vector<std::string> Started_log(const std::string& version, int n) {
    const std::string rows = std::to_string(n);
    return {version + " has started ...",
            Allocated("X[1.." + rows + ",1..1]"),
            Allocated("Y[1.." + rows + ",1..1]"),
            Allocated("D[1.." + rows + ",1..1]"),
            Allocated("A[0.." + rows + ",0..4]"),
            Allocated("R[0.." + rows + ",0..6]"),
            "Sorting ..."};
}
