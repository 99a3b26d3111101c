// Reading the data file byte by byte: a blank is any byte up to 0x20, a token
// is a run of other bytes of which the first 30 count. A counting pass sizes
// the tables, a reading pass fills X, Y and D from the configured columns;
// then the check for two points and the heap sort with the duplicate check.
#include "datafiles/datareader.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "datafiles/blanks.hpp"
#include "datafiles/iofail.hpp"
#include "datafiles/numtext.hpp"
#include "datafiles/regularfile.hpp"

namespace {

// Large enough that reading costs few system calls, small enough to stay out
// of the run's peak memory once freed.
constexpr std::size_t Buffer_size = std::size_t(1) << 16;
constexpr std::size_t Token_limit = 30;

// The data are counted and then read again from the start, which only a
// regular file can serve: a pipe blocks or gives its bytes once, a device
// such as /dev/zero never ends, and a directory opens but cannot be read.
bool Open_file(Datafile& w) {
    w.f = Open_regular_file(w.name);
    if (!w.f) return false;
    w.buffer.resize(Buffer_size);
    std::setvbuf(w.f, w.buffer.data(), _IOFBF, w.buffer.size());
    return true;
}

void Skip_rest_of_line(Datafile& w) {
    int c;
    do c = Next_byte(w.f, w.name);
    while (c != EOF && c != '\n');
}

void Close_file(Datafile& w) {
    if (w.f) std::fclose(w.f);   // read only: nothing can be lost by a failing close
    w.f = nullptr;
    // The file stays closed for the rest of the run, where its 64 KiB of
    // buffer would only add to the peak memory of the fit.
    std::vector<char>().swap(w.buffer);
}

}   // namespace

bool Datafile_open(Datafile& w, const std::string& name) {
    Close_file(w);
    w.name = name;
    return Open_file(w);
}

void Skip_rows(Datafile& w, int K) {
    for (int i = 0; i < K; i++) {
        // The piece after the last line feed is a line too, even when empty;
        // only a skip beyond it reads past the end.
        if (std::feof(w.f)) {
            errno = 0;
            Io_failure("read past the end of", w.name);
        }
        Skip_rest_of_line(w);
    }
}

int Count_data_lines(Datafile& w) {
    int nmax = 0;
    while (Skip_spaces_and_controls(w.f, w.name) != EOF) {
        if (nmax < INT_MAX) nmax++;
        Skip_rest_of_line(w);
    }
    return nmax;
}

// The same open file from its start: the name may meanwhile name another file.
void Datafile_reopen(Datafile& w) {
    errno = 0;
    if (!w.f || std::fseek(w.f, 0, SEEK_SET) != 0) Io_failure("reopen", w.name);
}

bool Ifdata(Datafile& w, long double& value) {
    char token[Token_limit];
    std::size_t len = 0;
    int c = Skip_spaces_and_controls(w.f, w.name);
    if (c == EOF) {
        w.C = ' ';
        return Textreal(std::string_view(), value);
    }
    c = Next_byte(w.f, w.name);
    for (;;) {
        if (len < Token_limit) token[len++] = char(c);
        int d = Next_byte(w.f, w.name);
        if (d == EOF || d == '\n') {
            // A line end stays for the column test and the skip to the next line.
            if (d == '\n') std::ungetc(d, w.f);
            w.C = ' ';
            break;
        }
        if (Is_space_or_control(char(d))) {
            w.C = d;
            break;
        }
        c = d;
    }
    return Textreal(std::string_view(token, len), value);
}

void Read_points(Datafile& w, Tables& t, int Ix, int Iy, int Id, long double Da) {
    // The tables hold the lines counted before; a file grown since then must
    // not write past them.
    const int room =
        std::min({t.X.exists() ? t.X.hi : 0, t.Y.exists() ? t.Y.hi : 0, t.D.exists() ? t.D.hi : 0});
    const int K = std::max({Ix, Iy, Id});
    int N = 0;
    while (N < room && Skip_spaces_and_controls(w.f, w.name) != EOF) {
        N++;
        bool Gx = false, Gy = false, Gd = false;
        for (int L = 1; L <= K; L++) {
            // With no token left on the line every further column is missing.
            int c = Skip_spaces_and_controls(w.f, w.name, Within_line);
            if (c == EOF || c == '\n') break;
            long double Xa = 0.0L;
            if (!Ifdata(w, Xa)) continue;
            if (L == Ix) {
                t.X[N] = Xa;
                Gx = true;
            }
            if (L == Iy) {
                t.Y[N] = Xa;
                Gy = true;
            }
            if (L == Id) {
                t.D[N] = Xa;
                Gd = true;
            }
        }
        Skip_rest_of_line(w);
        if (!Gd) t.D[N] = Da;
        if (!Gx || !Gy) N--;
    }
    t.N = N;
    Close_file(w);
}

void Check_two_points(Logfile& log, Tables& t) {
    if (t.N > 1) return;
    Log_line(log, "The number of data is less than two!");
    Stopped(t, false);
}

void Sort_points(Logfile& log, Tables& t) {
    Log_line(log, "Sorting ...");
    Heapsort(log, t);
}

namespace {

struct Point {
    long double x, y, d;
};

Point Take_point(const Tables& t, long i) { return {t.X[int(i)], t.Y[int(i)], t.D[int(i)]}; }

void Put_point(Tables& t, long i, const Point& p) {
    t.X[int(i)] = p.x;
    t.Y[int(i)] = p.y;
    t.D[int(i)] = p.d;
}

// Distinct keys have one sorted order, so points already strictly increasing
// in x are what the sort would leave; most data files come that way.
bool Strictly_increasing(const Tables& t) {
    for (int i = 1; i < t.N; i++)
        if (!(t.X[i] < t.X[i + 1])) return false;
    return true;
}

void Sort_by_heap(Tables& t) {
    // Point numbers are long: 2j must not overflow for the largest tables.
    const long n = t.N;
    long l = n / 2 + 1, r = n;
    while (n >= 2) {
        Point p;
        if (l > 1) {
            l--;
            p = Take_point(t, l);
        } else {
            p = Take_point(t, r);
            Put_point(t, r, Take_point(t, 1));
            r--;
            if (r == 1) {
                Put_point(t, 1, p);
                break;
            }
        }
        long i = l, j = 2 * l;
        while (j <= r) {
            if (j < r && t.X[int(j)] < t.X[int(j + 1)]) j++;
            if (!(p.x < t.X[int(j)])) break;
            Put_point(t, i, Take_point(t, j));
            i = j;
            j = 2 * j;
        }
        Put_point(t, i, p);
    }
}

}   // namespace

void Heapsort(Logfile& log, Tables& t) {
    if (!Strictly_increasing(t)) Sort_by_heap(t);
    for (int i = 1; i < t.N; i++) {
        if (t.X[i] == t.X[i + 1]) {
            Log_line(log, "Duplicated independent value at " + Realtext(t.X[i]) + "!");
            Stopped(t, false);
        }
    }
}
