// Small data shared by the tests that run the whole program: a data file, the
// configuration of the memory driver and the log's allocation lines.
#pragma once
#include <cmath>
#include <cstdio>
#include <string>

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

// The log line of a table's allocation: a head of 38 characters filled with dots.
inline std::string Allocated(const std::string& table) {
    const std::string head = "Allocating " + table + " ";
    return head + std::string(38 - head.size(), '.') + "successful.";
}
