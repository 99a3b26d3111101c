#!/usr/bin/env bash
# Prints the speed and memory figures of the program against their targets,
# headless on the memory driver at 640 x 480. The whole runs take the typical
# case: a sine (x from 0 to 10) with Gaussian noise whose standard deviation is
# the error the fit is given (0.01, ErrorValue), so that the fit converges (F
# within N/10000 of N, about 21 iterations) instead of ending early. (At a
# million points over this range, noise of 0.1 would already need a smoothing
# multiplier past the early exit.) The file's third column holds every point's
# weight as gnuplot reads it, 1/0.01^2 = 10000; the program ignores it.
#   whole run to "q" at 1e6 points (read, sort, fit, output file, draw) beside
#     gnuplot's "smooth acsplines" on the same file with the weight column
#     (using 1:2:3; file to sampled curve), best of REPS each; the comparison
#     is skipped when gnuplot is absent (Debian package gnuplot-nox);
#   the fit alone on the same points (bench_numerics, median of 3): its
#     iterations, exit code and share of the whole run;
#   in process (bench_redraw, median of 5, on its own data: uniform noise of
#     width 0.2 with errors 0.1, doubled by the key, a fit that ends early):
#     the pass after the smoothing key "2" at 1e5, and pan and zoom passes at
#     1e5 and 1e6;
#   peak resident memory of the whole run at 1e6.
# Usage: bench/targets.sh [build directory]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
bin=$build/tarvelgx
bench=$build/bench/bench_redraw
fit_bench=$build/bench/bench_numerics
reps=${REPS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[Tarvel]\nGraphGRXDriver = memory\nGraphResolution = 640x480\nErrorValue = 0.01\n' > tarvel.cfg
# Gaussian noise by the Box-Muller transform (1 - rand() is never 0).
awk -v n=1000000 'BEGIN { srand(12345); pi = atan2(0, -1); for (i = 0; i < n; i++) {
    x = 10 * i / n; z = sqrt(-2 * log(1 - rand())) * cos(2 * pi * rand());
    printf "%.9f %.9f 10000\n", x, sin(x) + 0.01 * z } }' > sine.dat

# Best wall seconds of $reps runs of the command.
best_of() {
    local best="" t0 t1 t
    for ((i = 0; i < reps; i++)); do
        t0=$(date +%s.%N)
        "$@" > /dev/null 2>&1 < /dev/null || true
        t1=$(date +%s.%N)
        t=$(echo "$t1 - $t0" | bc -l)
        if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
    done
    echo "$best"
}

verdict() { (( $(echo "$1 <= $2" | bc -l) )) && echo "met" || echo "MISSED"; }

run_q() { printf 'q' | "$bin" sine.dat; }
program=$(best_of run_q)
printf '%-44s %8.3f s\n' "whole run to q, 1e6 points" "$program"
if command -v gnuplot > /dev/null; then
    plot="set table 'gnuplot.out'; plot 'sine.dat' using 1:2:3 smooth acsplines"
    gp=$(best_of gnuplot -e "$plot")
    ratio=$(echo "$program / $gp" | bc -l)
    printf '%-44s %8.3f s\n' "gnuplot smooth acsplines, using 1:2:3" "$gp"
    printf '%-44s %8.2f x    target <= 3x: %s\n' "program / gnuplot" "$ratio" "$(verdict "$ratio" 3)"
else
    echo "gnuplot not installed: comparison skipped (Debian package gnuplot-nox)"
fi

# "N points, code C, K iterations, S s per fit"
read -r _ _ _ code iterations _ fit_s _ < <("$fit_bench" sine.dat 0.01)
printf '%-44s %8.3f s    %s iterations, exit code %s (0 converged), %.0f %% of the run\n' \
    "the fit alone, 1e6 points" "$fit_s" "$iterations" "${code%,}" \
    "$(echo "100 * $fit_s / $program" | bc -l)"

peak_kb=$(python3 -c '
import resource, subprocess, sys
subprocess.run(["sh", "-c", "printf q | \"$0\" sine.dat > /dev/null 2>&1", sys.argv[1]])
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$bin")
printf '%-44s %8.1f MiB  target <= 240 MiB: %s\n' "peak memory, whole run at 1e6" \
    "$(echo "$peak_kb / 1024" | bc -l)" "$(verdict "$peak_kb" $((240 * 1024)))"

# Milliseconds (wall) of a benchmark's median of 5 (a shared machine's disk and
# cores make single runs vary by a quarter).
in_process() {
    "$bench" --benchmark_filter="$1" --benchmark_repetitions=5 --benchmark_format=csv 2> /dev/null |
        awk -F, '/_median"/ { print $3 }'
}
smooth=$(in_process '^BM_smoothing_key_2/100000/')
printf '%-44s %8.1f ms   target <= 150 ms: %s\n' "smoothing key \"2\", 1e5, in process" "$smooth" \
    "$(verdict "$smooth" 150)"
for n in 100000 1000000; do
    limit=$([[ $n == 100000 ]] && echo 10 || echo 50)
    for pass in pan zoom; do
        ms=$(in_process "^BM_${pass}_pass/$n\$")
        printf '%-44s %8.1f ms   target <= %s ms: %s\n' "$pass pass, $n points, in process" "$ms" \
            "$limit" "$(verdict "$ms" "$limit")"
    done
done
