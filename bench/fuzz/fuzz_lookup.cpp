// Fuzz target of the configuration lookup: the input is the whole tarvel.cfg of
// a private working directory (made inside the one it starts in); Gettarvelenv
// and Envisinfile look up a few keys.
// Every value found must be a cut, trimmed piece of one line of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "config/lookup.hpp"

namespace {

std::string Work_dir() {
    static std::string dir = [] {
        char made[] = "work_XXXXXX";
        if (!mkdtemp(made) || chdir(made) != 0) std::abort();
        char name[4096];
        if (!getcwd(name, sizeof name)) std::abort();
        // The program's directory is the working directory: candidates 3 and 4
        // are read again, and no file outside it is ever seen.
        Lookup_set_program_name((std::string(name) + "/fuzzprog").c_str());
        return std::string(name);
    }();
    return dir;
}

bool Is_blank(char c) { return static_cast<unsigned char>(c) <= 32; }

void Check_value(const std::string& value, const std::string& cfg) {
    if (value.size() > 255) std::abort();
    if (value.empty()) return;
    if (Is_blank(value.front()) || Is_blank(value.back())) std::abort();
    if (value.find_first_of("#%\n") != std::string::npos) std::abort();
    if (cfg.find(value) == std::string::npos) std::abort();
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Work_dir();
    const std::string cfg(reinterpret_cast<const char*>(data), size);
    std::FILE* f = std::fopen("tarvel.cfg", "wb");
    if (!f) std::abort();
    std::fwrite(cfg.data(), 1, cfg.size(), f);
    if (std::fclose(f) != 0) std::abort();

    static const char* const keys[] = {"ColumnX", "OutputFileName", "GraphGRXDriver", "A",
                                       "=",       "Column X",       "[Tarvel]",       ""};
    for (const char* key : keys) {
        std::string v = Gettarvelenv("Tarvel", key);
        Check_value(v, cfg);
        // The first candidate is this file, so a value found there is the lookup's answer.
        std::string w = Envisinfile("./tarvel.cfg", "TARVEL", Strupcase(key));
        Check_value(w, cfg);
        if (!w.empty() && w != v) std::abort();
    }
    // A section name taken from the input itself.
    std::string section = cfg.substr(0, cfg.find('\n') == std::string::npos ? 0 : cfg.find('\n'));
    Check_value(Gettarvelenv(section, "Key"), cfg);
    if (Strupcase(cfg).size() != cfg.size()) std::abort();
    return 0;
}
