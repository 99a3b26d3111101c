// Runs the built program in a directory of its own, with keys on its standard
// input, for the end-to-end tests of the viewer.
#pragma once
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A fresh temporary directory, removed with its files at the end of the test.
class Temp_dir {
public:
    Temp_dir() {
        char name[] = "/tmp/tarvel_view_XXXXXX";
        if (mkdtemp(name)) path_ = name;
    }
    ~Temp_dir() {
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    Temp_dir(const Temp_dir&) = delete;
    Temp_dir& operator=(const Temp_dir&) = delete;
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& text) const {
        std::ofstream(file(name), std::ios::binary) << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool exists(const std::string& name) const {
        struct stat st;
        return stat(file(name).c_str(), &st) == 0;
    }
    std::vector<std::string> lines(const std::string& name) const {
        std::ifstream in(file(name));
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The program started in dir with args; keys go to its standard input, whose
// end reads as "q". Without keep_display it runs with no X display at all.
class Program {
public:
    Program(const Temp_dir& dir, const std::vector<std::string>& args, bool keep_display = false) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[1]);
            dup2(fds[0], 0);
            close(fds[0]);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            if (!keep_display) unsetenv("DISPLAY");
            std::vector<char*> argv{const_cast<char*>(TARVELGX_BIN)};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            alarm(60);   // a hung program dies of SIGALRM instead of hanging the test
            execv(TARVELGX_BIN, argv.data());
            _exit(127);
        }
        close(fds[0]);
        in_ = fds[1];
        signal(SIGPIPE, SIG_IGN);
    }
    ~Program() {
        if (pid_ > 0 && status_ < -1) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (in_ >= 0) close(in_);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void send(const std::string& keys) {
        if (in_ >= 0 && !keys.empty()) (void)!write(in_, keys.data(), keys.size());
    }
    // Closes the input and returns the exit status (-1 for a signal).
    int finish() {
        if (in_ >= 0) close(in_);
        in_ = -1;
        int st = 0;
        if (pid_ <= 0 || waitpid(pid_, &st, 0) != pid_) return status_ = -1;
        return status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    // Waits until the predicate holds, at most 20 s.
    template <class Pred>
    static bool wait_for(Pred done) {
        for (int i = 0; i < 2000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int status_ = -2;
};

// One complete run: keys, then the end of input.
inline int Run_program(const Temp_dir& dir, const std::vector<std::string>& args,
                       const std::string& keys) {
    Program p(dir, args);
    p.send(keys);
    return p.finish();
}
