// Fuzz target of the data reader: the first bytes choose the skipped rows and
// the x, y and error columns, the rest is the data file. It runs the first
// skip, the counting pass, the reopening and second skip, the reading pass into
// tables created by hand, and the sort; the counts and points are compared with
// a plain line-by-line reading of the same bytes. The calls that end the
// process (a skip past the end, a duplicate x) are kept out by the target.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "datafiles/datareader.hpp"
#include "datafiles/numtext.hpp"

namespace {

using Point = std::tuple<long double, long double, long double>;

struct Reference {
    int nmax = 0;
    std::vector<Point> points;
};

std::vector<std::string> Split(const std::string& text, bool (*sep)(unsigned char)) {
    std::vector<std::string> out{std::string()};
    for (char c : text) {
        if (sep(static_cast<unsigned char>(c))) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

bool Is_line_end(unsigned char c) { return c == '\n'; }
bool Is_blank(unsigned char c) { return c <= 0x20; }

// The file as lines, each line as tokens of which 30 bytes count.
Reference Read_plainly(const std::string& file, int skip, int Ix, int Iy, int Id, long double Da) {
    Reference ref;
    std::vector<std::string> lines = Split(file, Is_line_end);
    const int K = std::max({Ix, Iy, Id});
    for (std::size_t i = std::size_t(std::max(skip, 0)); i < lines.size(); i++) {
        std::vector<std::string> tokens;
        for (std::string& t : Split(lines[i], Is_blank))
            if (!t.empty()) tokens.push_back(t.substr(0, 30));
        if (tokens.empty()) continue;
        ref.nmax++;
        long double x = 0, y = 0, d = Da;
        bool gx = false, gy = false;
        for (int L = 1; L <= K && L <= int(tokens.size()); L++) {
            long double v;
            if (!Textreal(tokens[std::size_t(L - 1)], v)) continue;
            if (L == Ix) {
                x = v;
                gx = true;
            }
            if (L == Iy) {
                y = v;
                gy = true;
            }
            if (L == Id) d = v;
        }
        if (gx && gy) ref.points.emplace_back(x, y, d);
    }
    return ref;
}

const std::string& File_name() {
    static std::string name = [] {
        char dir[] = "work_XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        return std::string(dir) + "/data.dat";
    }();
    return name;
}

std::vector<Point> Points(const Tables& t) {
    std::vector<Point> p;
    for (int i = 1; i <= t.N; i++) p.emplace_back(t.X[i], t.Y[i], t.D[i]);
    return p;
}

// Bit-exact order for the comparison: the values are never NaN here.
void Sort_by_all(std::vector<Point>& p) { std::sort(p.begin(), p.end()); }

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const int skip = int(data[0] % 5) - 1;   // -1 .. 3
    const int Ix = int(data[1] % 5) - 1, Iy = int(data[2] % 5) - 1, Id = int(data[3] % 5) - 1;
    const long double Da = -1.0L;
    const std::string file(reinterpret_cast<const char*>(data + 4), size - 4);
    std::FILE* f = std::fopen(File_name().c_str(), "wb");
    if (!f) std::abort();
    std::fwrite(file.data(), 1, file.size(), f);
    if (std::fclose(f) != 0) std::abort();

    // A skip beyond the last piece of the file is the input/output report.
    const int pieces = int(std::count(file.begin(), file.end(), '\n')) + 1;
    if (skip > pieces) return 0;

    Reference ref = Read_plainly(file, skip, Ix, Iy, Id, Da);
    Datafile w;
    if (!Datafile_open(w, File_name())) std::abort();
    Skip_rows(w, skip);
    const int nmax = Count_data_lines(w);
    if (nmax != ref.nmax) std::abort();
    Datafile_reopen(w);
    Skip_rows(w, skip);

    Tables t;
    t.Nmax = nmax;
    for (Datamatrix* m : {&t.X, &t.Y, &t.D}) {
        m->hi = nmax;
        m->e = std::make_unique<long double[]>(std::size_t(nmax));
    }
    Read_points(w, t, Ix, Iy, Id, Da);
    if (w.f != nullptr) std::abort();
    std::vector<Point> got = Points(t);
    if (got != ref.points) std::abort();
    if (t.N < 2) return 0;

    std::vector<Point> sorted = got;
    Sort_by_all(sorted);
    for (std::size_t i = 1; i < sorted.size(); i++)
        if (std::get<0>(sorted[i - 1]) == std::get<0>(sorted[i])) return 0;   // the duplicate stop

    static Logfile log{std::fopen("/dev/null", "w"), "/dev/null"};
    Sort_points(log, t);
    for (int i = 1; i < t.N; i++)
        if (!(t.X[i] < t.X[i + 1])) std::abort();
    got = Points(t);
    Sort_by_all(got);
    if (got != sorted) std::abort();
    return 0;
}
