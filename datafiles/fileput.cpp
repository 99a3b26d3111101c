// Every line of the program's files reaches the file as soon as it is
// complete, so a run that ends abnormally leaves the lines written so far.
// One system call per text: through the stdio buffer each text would only be
// copied and then flushed at once. Entry point: File_put.
#include "datafiles/fileput.hpp"

#include <cerrno>
#include <unistd.h>
#include "datafiles/iofail.hpp"

void File_put(std::FILE* f, std::string_view text, std::string_view name) {
    const int fd = fileno(f);
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) Io_failure("write", name);
        data += n;
        size -= std::size_t(n);
    }
}
