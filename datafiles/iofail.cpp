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

// A character of a name as the messages show it: control bytes and DEL
// escaped, and so are the UTF-8 forms of the C1 controls (C2 80 to C2 9F),
// which some terminals obey as they obey ESC (U+009B as ESC [). Every other
// byte stands as it is: a name in any encoding is an ordinary name.
struct Shown {
    char text[8];
    std::size_t length;   // of text
    std::size_t taken;    // bytes of the name
};

Shown Shown_at(std::string_view name, std::size_t i) {
    static constexpr char hex[] = "0123456789abcdef";
    const unsigned char c = static_cast<unsigned char>(name[i]);
    const char named = c == '\n' ? 'n' : c == '\t' ? 't' : c == '\r' ? 'r' : '\0';
    if (named != '\0') return {{'\\', named}, 2, 1};
    const unsigned char next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    const bool c1 = c == 0xc2 && next >= 0x80 && next <= 0x9f;
    if (c >= 0x20 && c != 0x7f && !c1) return {{name[i]}, 1, 1};
    Shown s{{}, 0, c1 ? 2u : 1u};
    for (std::size_t k = 0; k < s.taken; ++k) {
        const unsigned char b = static_cast<unsigned char>(name[i + k]);
        for (char t : {'\\', 'x', hex[b >> 4], hex[b & 0xf]}) s.text[s.length++] = t;
    }
    return s;
}

// put(text) for each character of the name as shown.
template <class Put>
void Put_shown(std::string_view name, Put put) {
    for (std::size_t i = 0; i < name.size();) {
        const Shown s = Shown_at(name, i);
        put(std::string_view(s.text, s.length));
        i += s.taken;
    }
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
        Put_shown(name, [this](std::string_view text) { *this << text; });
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
    Put_shown(name, [&out](std::string_view text) { out += text; });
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
