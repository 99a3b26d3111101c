// operator new and delete of the viewer's test program: malloc and free,
// counted, with one allocation failing on demand (allocations.hpp).
#include "allocations.hpp"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

thread_local long Allocations = 0, Failing_allocation = 0;
thread_local int Threads_before = 0;
bool Beside_threads[Noted_allocations];

// The kernel's count, read without allocating.
int Thread_count() {
    char text[4096];
    const int fd = open("/proc/self/status", O_RDONLY);
    const ssize_t n = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
    if (fd >= 0) close(fd);
    text[n > 0 ? n : 0] = '\0';
    const char* at = std::strstr(text, "\nThreads:");
    return at ? std::atoi(at + 9) : 0;
}

void* operator new(std::size_t size) {
    if (++Allocations == Failing_allocation) throw std::bad_alloc();
    if (Threads_before > 0 && Allocations < Noted_allocations)
        Beside_threads[Allocations] = Thread_count() > Threads_before;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
