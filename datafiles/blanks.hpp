// The configuration and data files read byte by byte, and their blanks: any
// byte from 0 to 32, so line ends, tabs and every other control byte separate
// as a space does.
#pragma once
#include <cstdio>
#include <string>
#include "datafiles/iofail.hpp"

// The next byte of f, or EOF at its end; a failing read is the input/output
// report for name.
inline int Next_byte(std::FILE* f, const std::string& name) {
    const int c = getc_unlocked(f);
    if (c == EOF && std::ferror(f)) Io_failure("read", name);
    return c;
}

constexpr bool Is_space_or_control(char c) { return static_cast<unsigned char>(c) <= 32; }

// A blank skip goes across line ends (they are blanks too), or stops at the
// line feed that ends the line, as the data reader's columns do.
enum Blank_skip { Across_lines, Within_line };
// Skips blanks; the first other byte (Within_line: or the line feed), left
// unread, or EOF. A failing read is the input/output report for name.
int Skip_spaces_and_controls(std::FILE* f, const std::string& name, Blank_skip skip = Across_lines);
