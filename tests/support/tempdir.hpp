// A fresh directory under /tmp for one test, removed with its files at the
// end, and the file helpers the tests use on it: Read_file, Lines_of and
// File_lines for any file or text; Temp_dir's file, write, read, exists and
// lines for names in it.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The whole file as bytes; empty when it cannot be read.
inline std::string Read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The text's lines without their line ends.
inline std::vector<std::string> Lines_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline std::vector<std::string> File_lines(const std::string& path) {
    return Lines_of(Read_file(path));
}

class Temp_dir {
public:
    Temp_dir() {
        char name[] = "/tmp/tarvel_test_XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~Temp_dir() {
        std::error_code ec;   // a test that failed half way may leave odd entries
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    Temp_dir(const Temp_dir&) = delete;
    Temp_dir& operator=(const Temp_dir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const { return Read_file(file(name)); }
    std::vector<std::string> lines(const std::string& name) const { return File_lines(file(name)); }
    // An entry of that name, a dangling link included.
    bool exists(const std::string& name) const {
        struct stat st;
        return lstat(file(name).c_str(), &st) == 0;
    }

private:
    std::string path_;
};
