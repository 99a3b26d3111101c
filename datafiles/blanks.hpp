// The blanks of the configuration and data files: any byte from 0 to 32, so
// line ends, tabs and every other control byte separate as a space does.
#pragma once
#include <cstdio>
#include <string>

constexpr bool Is_space_or_control(char c) { return static_cast<unsigned char>(c) <= 32; }

// Skips blanks and line ends; the first other byte, left unread, or EOF. A
// failing read is the input/output report for name.
int Skip_spaces_and_controls(std::FILE* f, const std::string& name);
