// The log file (every write handed to the system at once, so the file is
// complete whatever ends the run), the allocation of the five tables with
// their log lines, and Stopped, the common final step of every stop. What the
// stop must hand back to the window system (the mouse) is registered by the
// program at start-up, so this folder needs no graphics layer.
#include "datafiles/logfile.hpp"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <new>

#include "datafiles/fileput.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/numtext.hpp"

namespace {
void (*mouse_release)() = nullptr;
}

void Stop_release_mouse_with(void (*release)()) { mouse_release = release; }

void Log_create(Logfile& log, const std::string& name) {
    log.name = name;
    errno = 0;
    log.f = std::fopen(name.c_str(), "w");
    if (!log.f) Io_failure("create", name);
    Log_write(log, std::string(Version_text) + " has started ...\n");
}

void Log_write(Logfile& log, std::string_view text) {
    errno = 0;
    if (!log.f) {
        errno = EBADF;
        Io_failure("write", log.name);
    }
    File_put(log.f, text, log.name);
}

void Log_line(Logfile& log, std::string_view text) { Log_write(log, std::string(text) + '\n'); }

void Log_close(Logfile& log) {
    if (!log.f) return;
    std::FILE* f = log.f;
    log.f = nullptr;
    errno = 0;
    if (std::fclose(f) != 0) Io_failure("close", log.name);
}

std::string Allocation_head(int Lo1, int Lo2, int Hi1, int Hi2, char Name) {
    constexpr std::size_t width = 38;
    std::string head = "Allocating " + std::string(1, Name) + "[" + Integertext(Lo1) + ".." +
                       Integertext(Hi1) + "," + Integertext(Lo2) + ".." + Integertext(Hi2) + "] ";
    if (head.size() > width) head.resize(width);
    head.append(width - head.size(), '.');
    return head;
}

namespace {

// count extended reals, or none when the count is negative or the memory is not there.
std::unique_ptr<long double[]> Create_elements(long long count) {
    if (count < 0 ||
        std::size_t(count) > std::numeric_limits<std::size_t>::max() / sizeof(long double))
        return nullptr;
    return std::unique_ptr<long double[]>(new (std::nothrow) long double[std::size_t(count)]);
}

template <int C>
bool Create_band(Bandmatrix<C>& m, int Hi1) {
    m.e.reset();
    m.hi = Hi1;
    if (Hi1 < 0) return false;
    m.e = Create_elements((long long)C * ((long long)Hi1 + 1));
    return m.exists();
}

bool Create_data(Datamatrix& m, int Hi1) {
    m.e.reset();
    m.hi = Hi1;
    m.e = Create_elements(Hi1);
    return m.exists();
}

bool Create_table(Tables& t, int Hi1, char Name) {
    switch (Name) {
    case 'X':
    case 'x': return Create_data(t.X, Hi1);
    case 'Y':
    case 'y': return Create_data(t.Y, Hi1);
    case 'D':
    case 'd': return Create_data(t.D, Hi1);
    case 'A':
    case 'a': return Create_band(t.A, Hi1);
    case 'R':
    case 'r': return Create_band(t.R, Hi1);
    default: return false;
    }
}

}   // namespace

void Placematrix(Logfile& log, Tables& t, bool ismice, int Lo1, int Lo2, int Hi1, int Hi2,
                 char Name) {
    Log_write(log, Allocation_head(Lo1, Lo2, Hi1, Hi2, Name));
    if (Create_table(t, Hi1, Name)) {
        Log_write(log, "successful.\n");
        return;
    }
    Log_write(log, "failed.\n");
    Stop_short_of_memory(log, t, ismice);
}

[[noreturn]] void Stop_short_of_memory(Logfile& log, Tables& t, bool ismice) {
    if (!log.f) Io_failure_memory();
    Log_write(log, "There is not enough memory!\n");
    Stopped(t, ismice);
}

[[noreturn]] void Stopped(Tables& t, bool ismice) {
    t.X.e.reset();
    t.Y.e.reset();
    t.D.e.reset();
    t.A.e.reset();
    t.R.e.reset();
    if (ismice && mouse_release) mouse_release();
    std::exit(0);
}
