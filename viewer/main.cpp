// Program entry: the standard descriptors made safe, broken pipes and a full
// file-size limit as failed writes, the locale for upper-casing, the program's
// name for the configuration lookup, the mouse release for the common stop,
// the command-line parameters, then the main program; memory that runs out in
// the middle of it is one more stop.
#include <cerrno>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include "config/lookup.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/logfile.hpp"
#include "platform/graphics/grx.hpp"
#include "viewer/startup.hpp"

namespace {

// A run started with descriptor 0, 1 or 2 closed would give that number to the
// next file it opens (the log, the output file, the display connection), and
// text meant for standard error would land in it. Each closed one is opened
// on /dev/null first, so that a report to it is lost, as the caller asked.
// Where there is no /dev/null (a chroot without /dev), one end of a pipe whose
// other end is closed takes its place: reading it is the end of input, and
// writing to it fails (SIGPIPE is ignored). Without even a pipe the run ends
// here, before any file of its own is opened.
void Fill_closed_standard_descriptor(int fd) {
    int ends[2];
    const int null = open("/dev/null", O_RDWR);   // the lowest free number: fd
    if (null < 0 && pipe(ends) != 0) Io_failure("open", "/dev/null");
    const int kept = null >= 0 ? null : fd == 0 ? ends[0] : ends[1];
    const int other = null >= 0 ? -1 : fd == 0 ? ends[1] : ends[0];
    // Both pipe ends may take closed standard numbers: the other end is closed
    // last, by dup2 when it holds fd.
    if (kept != fd) {
        dup2(kept, fd);
        close(kept);
    }
    if (other >= 0 && other != fd) close(other);
}

void Fill_closed_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) Fill_closed_standard_descriptor(fd);
}

}   // namespace

int main(int argc, char** argv) {
    // The program checks every write and reports its own failures: a reader
    // that has gone (standard error piped to a launcher that quit) must make a
    // write fail, not end the run before its log lines or its report status.
    // So must a file-size limit (ulimit -f): the write past it fails (EFBIG)
    // and is reported as every failing write is, instead of a signal that
    // ends the run with the file cut.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    Fill_closed_standard_descriptors();
    std::setlocale(LC_CTYPE, "");
    Lookup_set_program_name(argv[0]);
    Stop_release_mouse_with(GrMouseUnInit);
    Run r;
    try {
        r.prm = Params_from_args(argc, argv);
        Main_program(r);
    } catch (const std::bad_alloc&) {
        // The tables' own allocation says so itself; any other buffer that
        // cannot grow ends here, its workers joined on the way out.
        Stop_short_of_memory(r.log, r.t, r.Ismice);
    }
}
