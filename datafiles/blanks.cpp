// Skipping the blanks of a file that is read byte by byte: the data reader's
// lines and tokens, the configuration lookup's lines.
// Entry point: Skip_spaces_and_controls.
#include "datafiles/blanks.hpp"

int Skip_spaces_and_controls(std::FILE* f, const std::string& name, Blank_skip skip) {
    int c;
    do c = Next_byte(f, name);
    while (c != EOF && Is_space_or_control(char(c)) && !(skip == Within_line && c == '\n'));
    if (c != EOF) std::ungetc(c, f);
    return c;
}
