// Reading the data file: the skipped rows, the counting pass, the reading pass
// by columns, the check for two points and the sort by x with the duplicate check.
#pragma once
#include <cstdio>
#include <string>
#include <vector>
#include "datafiles/logfile.hpp"

struct Datafile {
    std::FILE* f = nullptr;
    std::string name;
    int C = ' ';                // the byte that ended the last token
    std::vector<char> buffer;   // stdio buffer of f, large for the two passes
};

// Opens for reading; false when it cannot be opened or is not a regular file.
bool Datafile_open(Datafile& w, const std::string& name);
// Reads past K whole lines (none when K <= 0); past the end is the i/o report.
void Skip_rows(Datafile& w, int K);
// Counting pass: the number of data lines from here to the end.
int Count_data_lines(Datafile& w);
// Goes back to the start of the open file for the second pass.
void Datafile_reopen(Datafile& w);
// Next token converted into value; true when the whole token is a number.
bool Ifdata(Datafile& w, long double& value);
// Reading pass into t.X, t.Y, t.D (tables already created); sets t.N; closes w.
void Read_points(Datafile& w, Tables& t, int Ix, int Iy, int Id, long double Da);
// Fewer than two points: log line and stop.
void Check_two_points(Logfile& log, Tables& t);
// Logs "Sorting ...", sorts by x, stops on the first duplicated x.
void Sort_points(Logfile& log, Tables& t);
void Heapsort(Logfile& log, Tables& t);
