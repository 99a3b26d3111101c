// The input/output error report: the one way a failing file operation ends the
// run, and the end of a lost display connection. One line on standard error,
// exit status 42; the log is left as it is.
#include "datafiles/iofail.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// How a name shows one byte: control bytes and DEL escaped, the rest as it
// is. The length of the text put into out.
int Escaped_byte(char ch, char (&out)[4]) {
    static constexpr char hex[] = "0123456789abcdef";
    const unsigned char c = static_cast<unsigned char>(ch);
    const char named = c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : '\0';
    if (named != '\0') {
        out[0] = '\\';
        out[1] = named;
        return 2;
    }
    if (c < 0x20 || c == 0x7f) {
        out[0] = '\\';
        out[1] = 'x';
        out[2] = hex[c >> 4];
        out[3] = hex[c & 0xf];
        return 4;
    }
    out[0] = ch;
    return 1;
}

// The report's line, put together in room of its own: a write can fail when
// memory has run out too, and the report must still be made. The room holds
// the longest path escaped; a line that would pass it is cut.
class Report_line {
public:
    Report_line& operator<<(std::string_view s) {
        for (char c : s)
            if (n_ < sizeof text_) text_[n_++] = c;
        return *this;
    }
    Report_line& escaped(std::string_view name) {
        char one[4];
        for (char c : name) *this << std::string_view(one, std::size_t(Escaped_byte(c, one)));
        return *this;
    }
    // The one line on standard error, then the end of the run. The report can
    // come while worker threads still read the tables, so the process ends at
    // once: no static destructor or exit handler runs under them. Every file
    // is written past stdio's buffers, so nothing is left for exit to flush.
    [[noreturn]] void report_and_exit() {
        if (n_ == sizeof text_) text_[n_ - 1] = '\n';
        std::fwrite(text_, 1, n_, stderr);
        std::fflush(stderr);
        std::_Exit(42);
    }

private:
    char text_[4 * 4096 + 512];
    std::size_t n_ = 0;
};

}   // namespace

std::string Escaped(std::string_view name) {
    std::string out;
    char one[4];
    for (char c : name) out.append(one, std::size_t(Escaped_byte(c, one)));
    return out;
}

[[noreturn]] void Io_failure(std::string_view operation, std::string_view file) {
    const int err = errno;   // read before anything below can change it
    Report_line line;
    line << "tarvelgx: cannot " << operation << " file '";
    line.escaped(file) << "'";
    if (err != 0) line << ": " << std::strerror(err);
    (line << "\n").report_and_exit();
}

[[noreturn]] void Io_failure_display(std::string_view display) {
    Report_line line;
    line << "tarvelgx: cannot use display '";
    line.escaped(display) << "': the connection is lost\n";
    line.report_and_exit();
}

[[noreturn]] void Io_failure_memory() {
    (Report_line() << "tarvelgx: there is not enough memory\n").report_and_exit();
}
