// Waiting for something another process does: a predicate polled until it
// holds or a deadline passes.
#pragma once
#include <chrono>
#include <thread>

// Polls done every 20 ms; false when it still fails after timeout_ms.
template <class Pred>
bool Wait_for(Pred done, int timeout_ms = 20000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
