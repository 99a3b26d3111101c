// Configuration lookup: Gettarvelenv tries tarvel.cfg and <program name>.cfg in
// the working directory, then the same two names in the program's directory,
// and returns the first non-empty value of the key. Envisinfile searches one
// file; the program path, directory and name come from argv[0]. Nothing is
// cached: every call opens and reads the candidates anew.
#include "config/lookup.hpp"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "datafiles/blanks.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/regularfile.hpp"

namespace {

constexpr std::size_t Str_max = 255;
constexpr char Bs = '/';

std::string recorded_argv0;

std::string Current_directory() {
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof buf) == nullptr)
        return ".";   // a removed working directory: fall back to relative names
    return buf;
}

// realpath, or empty when the object does not exist.
std::string Canonical(const std::string& path) {
    char* r = realpath(path.c_str(), nullptr);
    if (r == nullptr) return "";
    std::string s = r;
    std::free(r);
    return s;
}

std::string Join(const std::string& dir, const std::string& name) {
    if (!dir.empty() && dir.back() == Bs) return dir + name;
    return dir + Bs + name;
}

std::string Remove_extension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return name;
    return name.substr(0, dot);
}

// Up to and including the last "/".
std::string Directory_of(const std::string& path) {
    std::size_t slash = path.rfind(Bs);
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The last component without its extension, removed twice.
std::string Name_of(const std::string& path) {
    std::size_t slash = path.rfind(Bs);
    std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    return Remove_extension(Remove_extension(last));
}

// One file being searched line by line; a line is read into a text of at most
// 255 characters and the rest of a longer line is skipped.
struct Cfgfile {
    std::FILE* f;
    const std::string& name;

    // At most 255 characters of the next line; the rest of the line is skipped.
    std::string Read_line() {
        std::string line;
        for (int c = Next_byte(f, name); c != EOF && c != '\n'; c = Next_byte(f, name))
            if (line.size() < Str_max) line.push_back(static_cast<char>(c));
        return line;
    }
};

std::string Without_blanks(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!Is_space_or_control(c)) out.push_back(c);
    return out;
}

// Deletes the blanks before the first "="; empty when the line is no key line.
std::string Key_candidate(const std::string& line) {
    std::size_t eq = line.find('=');
    if (eq == std::string::npos) return "";
    std::string cand = Without_blanks(line.substr(0, eq)) + line.substr(eq);
    if (cand[0] == '#' || cand[0] == '%') return "";
    return cand;
}

std::string Value_of(std::string line) {
    line.erase(0, line.find('=') + 1);
    std::size_t i = 0;
    while (i < line.size() && Is_space_or_control(line[i])) ++i;
    line.erase(0, i);
    std::size_t cut = line.find('%');
    if (cut != std::string::npos) line.erase(cut);
    cut = line.find('#');
    if (cut != std::string::npos) line.erase(cut);
    while (!line.empty() && Is_space_or_control(line.back())) line.pop_back();
    return line;
}

// True when the header was found with lines left after it.
bool Find_header(Cfgfile& cf, const std::string& header) {
    for (;;) {
        std::string line = cf.Read_line();
        if (!line.empty()) line = Without_blanks(Strupcase(line));
        if (Skip_spaces_and_controls(cf.f, cf.name) == EOF) return false;
        if (line.find(header) != std::string::npos) return true;
    }
}

std::string Find_key(Cfgfile& cf, const std::string& key) {
    const std::string wanted = key + "=";
    for (;;) {
        std::string line = cf.Read_line();
        std::string cand = Key_candidate(line);
        bool match = !cand.empty() && Strupcase(cand).starts_with(wanted);
        bool at_end = Skip_spaces_and_controls(cf.f, cf.name) == EOF;
        if (match) return Value_of(cand);
        if (at_end || (!line.empty() && line[0] == '[')) return "";
    }
}

std::string Search_file(std::FILE* f, const std::string& file, const std::string& section,
                        const std::string& key) {
    Cfgfile cf{f, file};
    if (!Find_header(cf, "[" + section + "]")) return "";
    return Find_key(cf, key);
}

}   // namespace

void Lookup_set_program_name(const char* argv0) { recorded_argv0 = argv0 != nullptr ? argv0 : ""; }

// A name that names nothing, in a directory that does not exist either, is
// taken to lie in the working directory.
std::string Program_path() {
    const std::string& name = recorded_argv0;
    std::string path = Canonical(name);
    if (path.empty()) {
        std::size_t slash = name.rfind(Bs);
        std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
        std::string dir;
        if (slash != std::string::npos)
            dir = Canonical(slash == 0 ? std::string(1, Bs) : name.substr(0, slash));
        if (dir.empty()) dir = Current_directory();
        path = Join(dir, last);
    }
    return Cut255(path);
}

std::string Program_directory() { return Directory_of(Program_path()); }

std::string Program_name() { return Name_of(Program_path()); }

bool Is_regular_file(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string Strupcase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

std::string Cut255(std::string text) {
    if (text.size() > Str_max) text.resize(Str_max);
    return text;
}

// A candidate is a regular file; anything else under its name is passed over.
// An existing regular file that cannot be opened is a failed read.
std::string Envisinfile(const std::string& file, const std::string& section,
                        const std::string& key) {
    std::FILE* f = Open_regular_file(file);
    if (f == nullptr) {
        if (errno != 0 && Is_regular_file(file)) Io_failure("open", file);
        return "";
    }
    std::string value = Search_file(f, file, section, key);
    if (std::fclose(f) != 0) Io_failure("close", file);
    return value;
}

std::string Gettarvelenv(const std::string& section, const std::string& key) {
    const std::string sec = Strupcase(Cut255(section));
    const std::string k = Strupcase(Cut255(key));
    std::string value = Envisinfile(Cut255(std::string(".") + Bs + "tarvel.cfg"), sec, k);
    if (!value.empty()) return value;
    const std::string path = Program_path();
    const std::string dir = Directory_of(path);
    const std::string name = Name_of(path);
    const std::string rest[] = {std::string(".") + Bs + name + ".cfg", dir + "tarvel.cfg",
                                dir + name + ".cfg"};
    for (const std::string& file : rest) {
        value = Envisinfile(Cut255(file), sec, k);
        if (!value.empty()) return value;
    }
    return "";
}
