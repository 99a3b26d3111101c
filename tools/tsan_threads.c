// Preloaded (LD_PRELOAD) into the program's ThreadSanitizer runs by
// tools/tsan.sh. It counts the threads the program starts and writes
// "threads started: N" on standard error when the program ends, so that a run
// whose worker threads never ran is seen and fails. And it lets the program
// see at least three CPUs in its affinity mask, so that it starts two worker
// threads for ThreadSanitizer to watch even where fewer CPUs are allowed (on
// a machine of one CPU it would start none).
#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <sched.h>
#include <stdatomic.h>
#include <stdio.h>
#include <unistd.h>

static atomic_int started;

int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                   void* arg) {
    int (*next)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) =
        (int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*))dlsym(
            RTLD_NEXT, "pthread_create");
    const int made = next(thread, attr, start, arg);
    if (made == 0) atomic_fetch_add(&started, 1);
    return made;
}

int sched_getaffinity(pid_t pid, size_t size, cpu_set_t* cpus) {
    int (*next)(pid_t, size_t, cpu_set_t*) =
        (int (*)(pid_t, size_t, cpu_set_t*))dlsym(RTLD_NEXT, "sched_getaffinity");
    const int got = next(pid, size, cpus);
    if (got == 0)
        for (size_t cpu = 0; CPU_COUNT_S(size, cpus) < 3 && cpu < 8 * size; ++cpu)
            CPU_SET_S(cpu, size, cpus);
    return got;
}

__attribute__((destructor)) static void Report_started(void) {
    char line[64];
    const int n = snprintf(line, sizeof line, "threads started: %d\n", atomic_load(&started));
    if (n > 0) (void)!write(2, line, (size_t)n);
}
