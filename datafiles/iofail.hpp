// The input/output error report: one line on standard error naming the failed
// operation and the file, exit status 42, nothing logged.
#pragma once
#include <string_view>

[[noreturn]] void Io_failure(std::string_view operation, std::string_view file);
