// Opening a file to read it whole: without blocking, then checked on its
// descriptor. Entry point: Open_regular_file.
#include "datafiles/regularfile.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::FILE* Open_regular_file(const std::string& name) {
    const int fd = open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st;
    const int flags = fcntl(fd, F_GETFL);
    std::FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flags >= 0 &&
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0)
        f = fdopen(fd, "r");
    if (f == nullptr) {
        close(fd);
        errno = 0;
    }
    return f;
}
