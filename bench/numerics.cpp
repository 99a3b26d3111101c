// Speed of the smoothing fit and of Value on noisy-sine data with equal errors.
// Prints per size: seconds per fit, the fit's iterations, nanoseconds per knot
// and iteration, and Value calls per second at random abscissas.
// Given a data file (x and y in the first two columns, sorted by x) and one
// error for every point, it times the fit of that file instead: the median of
// three fits, its exit code and iterations (bench/targets.sh uses this for the
// fit's share of a whole run).
// Usage: bench_numerics [largest N, default 1000000]
//        bench_numerics FILE ERROR
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numerics/evaluate.hpp"
#include "numerics/spline.hpp"
#include "numerics/tables.hpp"

namespace {

template <class M>
void Allocate(M& m, int hi, std::size_t size) {
    m.hi = hi;
    m.e = std::make_unique<long double[]>(size);
}

Tables Sized(int N) {
    Tables t;
    t.Nmax = t.N = N;
    Allocate(t.X, N, std::size_t(N));
    Allocate(t.Y, N, std::size_t(N));
    Allocate(t.D, N, std::size_t(N));
    Allocate(t.A, N, std::size_t(N + 1) * 5);
    Allocate(t.R, N, std::size_t(N + 1) * 7);
    return t;
}

Tables Noisy_sine(int N) {
    Tables t = Sized(N);
    std::mt19937_64 gen(1);
    std::uniform_real_distribution<double> step(0.5, 1.5);
    std::normal_distribution<double> noise(0.0, 1.0);
    long double x = 0;
    for (int i = 1; i <= N; i++) {
        x = x + static_cast<long double>(step(gen)) * 20.0L / N;
        t.X[i] = x;
        t.Y[i] = std::sin(x) + 0.1L * static_cast<long double>(noise(gen));
        t.D[i] = 0.1L;
    }
    return t;
}

double Seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int Fit(Tables& t, int MaxIter) {
    int code = -1;
    Smooth_spline(t.N, MaxIter, code, t.X, t.Y, t.D, t.A, t.R, t.N - 1);
    return code;
}

// A fit limited to m iterations repeats the first m iterations of the full
// fit, so the full fit's count is the least m that does not hit the limit.
int Iterations(Tables& t) {
    for (int m = 1; m <= 1000; m++)
        if (Fit(t, m) != Fit_limit) return m;
    return 1000;
}

void Run(int N) {
    Tables t = Noisy_sine(N);
    const int iterations = Iterations(t);
    const int repeats = N >= 1000000 ? 3 : N >= 100000 ? 5 : 20;
    int code = -1;
    auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < repeats; k++) code = Fit(t, 1000);
    const double fit_s = Seconds_since(start) / repeats;

    std::mt19937_64 gen(2);
    std::uniform_real_distribution<double> u(double(t.X[1]), double(t.X[N]));
    std::vector<long double> at(1000000);
    for (long double& a : at) a = u(gen);
    Splinevalues v;
    long double sink = 0;
    start = std::chrono::steady_clock::now();
    for (long double a : at) sink += Value(t, a, v);
    const double value_s = Seconds_since(start);

    std::printf("%9d %6d %11.4f %10d %12.1f %14.3e   (%Lg)\n", N, code, fit_s, iterations,
                fit_s * 1e9 / (double(N) * iterations), double(at.size()) / value_s, sink);
}

// The points of a data file whose first two columns are x and y, sorted by x.
Tables From_file(const char* name, long double error) {
    std::vector<long double> xs, ys;
    std::ifstream in(name);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        long double x, y;
        if (fields >> x >> y) {
            xs.push_back(x);
            ys.push_back(y);
        }
    }
    Tables t = Sized(int(xs.size()));
    for (int i = 1; i <= t.N; i++) {
        t.X[i] = xs[i - 1];
        t.Y[i] = ys[i - 1];
        t.D[i] = error;
    }
    return t;
}

void Run_file(const char* name, long double error) {
    Tables t = From_file(name, error);
    if (t.N < 2) {
        std::fprintf(stderr, "bench_numerics: fewer than two points in %s\n", name);
        std::exit(1);
    }
    const int iterations = Iterations(t);
    int code = -1;
    double s[3];
    for (double& one : s) {
        const auto start = std::chrono::steady_clock::now();
        code = Fit(t, 1000);
        one = Seconds_since(start);
    }
    std::sort(s, s + 3);
    std::printf("%d points, code %d, %d iterations, %.4f s per fit\n", t.N, code, iterations, s[1]);
}

}   // namespace

int main(int argc, char** argv) {
    if (argc > 2) {
        Run_file(argv[1], std::strtold(argv[2], nullptr));
        return 0;
    }
    const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
    std::printf("%9s %6s %11s %10s %12s %14s\n", "N", "code", "s/fit", "iterations", "ns/knot/it",
                "Value calls/s");
    for (long N = 1000; N <= largest; N *= 10) Run(int(N));
}
