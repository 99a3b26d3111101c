// A cap on the data size of a test program of the ordinary build, set before
// main: a test whose allocations run away (a line diff of megabytes, a text
// that grows without end) fails with std::bad_alloc instead of taking the
// memory of a machine that runs sixteen tests at once. RLIMIT_DATA rather than
// RLIMIT_AS: it counts the private writable memory that such growth takes, not
// the address space that threads, arenas and libraries merely reserve. Only
// the soft limit: Default_memory_limit puts the test's start back in a child
// that execs a program.
#include "tests/support/memory_cap.hpp"

#include <algorithm>

namespace {

// The largest tests (a huge data file's output read back) pass with a cap of
// 192 MiB, not with 128 MiB: this one leaves them twenty times as much.
constexpr rlim_t Data_cap = rlim_t(4) << 30;

[[maybe_unused]] const bool Capped = [] {
    rlimit limit = Data_limit_at_start;
    limit.rlim_cur = std::min(limit.rlim_cur, std::min(limit.rlim_max, Data_cap));
    return setrlimit(RLIMIT_DATA, &limit) == 0;
}();

}   // namespace
