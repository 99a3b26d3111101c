// The input/output error report: the one way a failing file operation ends the
// run, and the end of a lost display connection. One line on standard error,
// exit status 42; the log is left as it is.
#include "datafiles/iofail.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// A name may hold any byte, a line end too.
std::string Escaped(std::string_view name) {
    std::string out;
    for (char ch : name) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else out += ch;
    }
    return out;
}

namespace {

// The one line on standard error, then the end of the run. The report can
// come while worker threads still read the tables, so the process ends at
// once: no static destructor or exit handler runs under them. Every file is
// written past stdio's buffers, so nothing is left for exit to flush.
[[noreturn]] void Report_and_exit(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    std::_Exit(42);
}

}   // namespace

[[noreturn]] void Io_failure(std::string_view operation, std::string_view file) {
    int err = errno;   // read before anything below can change it
    std::string line =
        "tarvelgx: cannot " + std::string(operation) + " file '" + Escaped(file) + "'";
    if (err != 0) line += std::string(": ") + std::strerror(err);
    Report_and_exit(line + '\n');
}

[[noreturn]] void Io_failure_display(std::string_view display) {
    Report_and_exit("tarvelgx: cannot use display '" + Escaped(display) +
                    "': the connection is lost\n");
}

[[noreturn]] void Io_failure_memory() { Report_and_exit("tarvelgx: there is not enough memory\n"); }
