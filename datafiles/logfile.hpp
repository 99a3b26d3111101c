// The log file, the five tables and the common stop.
#pragma once
#include <cstdio>
#include <string>
#include <string_view>
#include "numerics/tables.hpp"

inline constexpr const char* Version_text = "Tarvelonix v2.12a-20080419";

struct Logfile {
    std::FILE* f = nullptr;
    std::string name;
};

// Creates (empties) the log and writes its first line.
void Log_create(Logfile& log, const std::string& name);
// Each write reaches the file at once; a failing write is the input/output report.
void Log_write(Logfile& log, std::string_view text);
void Log_line(Logfile& log, std::string_view text);   // text and a line feed
void Log_close(Logfile& log);

// The 38-character head of an allocation line, dots included.
std::string Allocation_head(int Lo1, int Lo2, int Hi1, int Hi2, char Name);
// Creates the table named by Name (X, Y, D, A or R, either case) with bound Hi1
// and logs it; a failed creation logs, and stops the run.
void Placematrix(Logfile& log, Tables& t, bool ismice, int Lo1, int Lo2, int Hi1, int Hi2,
                 char Name);

// The stop of a run whose memory has run out: said in the log, then Stopped;
// before the log exists, the input/output report says it.
[[noreturn]] void Stop_short_of_memory(Logfile& log, Tables& t, bool ismice);

// The common final step: releases the tables, then the mouse when ismice and a
// release was registered, and exits with status 0.
[[noreturn]] void Stopped(Tables& t, bool ismice);
// The program's way to release the mouse; none until registered.
void Stop_release_mouse_with(void (*release)());
