// Waiting for something another process does: a predicate polled until it
// holds or a deadline passes.
#pragma once
#include <chrono>
#include <thread>

// The deadline of a wait for another process. It only ends a wait for what
// never comes: with every core busy, a step that takes a tenth of a second on
// an idle machine may take many seconds.
constexpr int Wait_ms = 60000;

// Polls done every 20 ms; false when it still fails after timeout_ms.
template <class Pred>
bool Wait_for(Pred done, int timeout_ms = Wait_ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
