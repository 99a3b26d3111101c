// Whether the tests run in CI, where a test that cannot set up what it needs
// (an X server, a namespace of its own) fails instead of being skipped.
#pragma once
#include <cstdlib>
#include <string>

inline bool In_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0' && std::string(ci) != "false";
}
