// The input/output error report: the one way a failing file operation ends the
// run, and the end of a lost display connection. One line on standard error,
// exit status 42; the log is left as it is.
#include "datafiles/iofail.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

[[noreturn]] void Io_failure(std::string_view operation, std::string_view file)
{
    int err = errno;   // read before anything below can change it
    std::string line = "tarvelgx: cannot " + std::string(operation) + " file '" + std::string(file) + "'";
    if (err != 0) line += std::string(": ") + std::strerror(err);
    line += '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::exit(42);
}

[[noreturn]] void Io_failure_display(std::string_view display)
{
    std::string line = "tarvelgx: cannot use display '" + std::string(display) + "': the connection is lost\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::exit(42);
}
