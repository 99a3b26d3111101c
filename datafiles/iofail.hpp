// The input/output error report: one line on standard error naming the failed
// operation and the file, exit status 42, nothing logged. The reports allocate
// nothing: a write can fail when memory has run out too.
#pragma once
#include <string>
#include <string_view>

// A name (of a file, of a display) as the program's messages show it: one
// line, its control bytes, DEL and the UTF-8 forms of the C1 controls written
// escaped, every other byte as it is.
std::string Escaped(std::string_view name);

[[noreturn]] void Io_failure(std::string_view operation, std::string_view file);

// The same report for a display connection that is lost: the X libraries
// leave no errno worth naming.
[[noreturn]] void Io_failure_display(std::string_view display);

// The same report for memory that runs out before the log exists, when there
// is nowhere else to say so.
[[noreturn]] void Io_failure_memory();
