// Configuration lookup: the value of a key in a section of the first of four
// candidate files that yields a non-empty value.
#pragma once
#include <string>

// Records argv[0] once at process start; the program path is formed from it.
void Lookup_set_program_name(const char* argv0);
// Program path, made absolute; program directory (ends in "/"); program name.
std::string Program_path();
std::string Program_directory();
std::string Program_name();

// True for an existing file that is not a directory or a special file.
bool Is_regular_file(const std::string& name);

std::string Strupcase(std::string text);
// Section and key are upper-cased by Gettarvelenv; Envisinfile expects them so.
std::string Envisinfile(const std::string& file, const std::string& section,
                        const std::string& key);
std::string Gettarvelenv(const std::string& section, const std::string& key);
// Cut to the 255 characters of a short text.
std::string Cut255(std::string text);
