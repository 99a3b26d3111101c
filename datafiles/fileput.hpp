// Handing finished text to a file: the one way the log, calc and output files
// are written.
#pragma once
#include <cstdio>
#include <string_view>

// The whole text to the file at once, past the stdio buffer; a failing write
// is the input/output report for name.
void File_put(std::FILE* f, std::string_view text, std::string_view name);
