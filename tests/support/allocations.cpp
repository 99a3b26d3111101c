// operator new and delete of the test programs that link this file: malloc and free,
// counted, with one allocation failing on demand (allocations.hpp).
#include "tests/support/allocations.hpp"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

std::atomic<long> Allocations = 0, Failing_allocation = 0;
std::atomic<int> Threads_before = 0;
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
    const long k = ++Allocations;
    if (k == Failing_allocation) throw std::bad_alloc();
    if (Threads_before > 0 && k < Noted_allocations) Beside_threads[k] = Thread_count() > Threads_before;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Each a pair of the allocations above: AddressSanitizer, whose own new and
// delete stand for the rest, checks that no delete of its frees one of ours.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
