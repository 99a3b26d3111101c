// Opening a file that is to be read whole: only a regular file will do.
#pragma once
#include <cstdio>
#include <string>

// The file of that name opened for reading when it is a regular file; null
// otherwise. The open does not block (a FIFO would wait for a writer), and the
// check is made on what was opened, so that a pipe or device put under the
// name after a check by name cannot slip past. Null with errno set by the open
// when the name cannot be opened, with errno 0 when it names no regular file.
std::FILE* Open_regular_file(const std::string& name);
