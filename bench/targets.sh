#!/usr/bin/env bash
# Prints the speed and memory figures of the program against their targets,
# on noisy sine data (x from 0 to 10, noise 0.2, ErrorValue 0.1), headless on
# the memory driver at 640 x 480:
#   whole run to "q" at 1e6 points (read, sort, fit, output file, draw) beside
#     gnuplot's "smooth acsplines" on the same file (file to sampled curve),
#     best of REPS each; the comparison is skipped when gnuplot is absent;
#   in process (bench_redraw, median of 5): the pass after the smoothing key
#     "2" at 1e5, and pan and zoom passes at 1e5 and 1e6;
#   peak resident memory of the whole run at 1e6.
# Usage: bench/targets.sh [build directory]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${1:-$top/build}")
bin=$build/tarvelgx
bench=$build/bench/bench_redraw
reps=${REPS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[Tarvel]\nGraphGRXDriver = memory\nGraphResolution = 640x480\nErrorValue = 0.1\n' > tarvel.cfg
awk -v n=1000000 'BEGIN { srand(12345); for (i = 0; i < n; i++) { x = 10 * i / n;
    printf "%.9f %.9f\n", x, sin(x) + 0.2 * (rand() - 0.5) } }' > sine.dat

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
    plot="set table 'gnuplot.out'; plot 'sine.dat' using 1:2:(100.0) smooth acsplines"
    gp=$(best_of gnuplot -e "$plot")
    ratio=$(echo "$program / $gp" | bc -l)
    printf '%-44s %8.3f s\n' "gnuplot smooth acsplines, same file" "$gp"
    printf '%-44s %8.2f x    target <= 3x: %s\n' "program / gnuplot" "$ratio" "$(verdict "$ratio" 3)"
else
    echo "gnuplot not installed: comparison skipped (Debian package gnuplot-nox)"
fi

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
