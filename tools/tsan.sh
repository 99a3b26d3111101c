#!/usr/bin/env bash
# ThreadSanitizer check of the worker threads (CI runs it from tools/test.sh).
# Builds only the viewer's tests and the program with TARVEL_TSAN into
# build-tsan/, runs the block tests, then whole runs of the program with its
# workers busy: 1e5 points, headless on the memory driver, with smoothing keys,
# pans, zooms, calc rows (F3) and images (F4). Fails on any ThreadSanitizer
# report, and on a run that does not end with status 0 and a nice stop.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DTARVEL_TSAN=ON -DTARVEL_WERROR=ON
cmake --build build-tsan --target viewer_test tarvelgx --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# A report ends the process with a status of its own.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
build-tsan/tests/viewer_test --gtest_filter='BlocksAhead.*:RedrawBlocks.*'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Noisy sine, sorted; and noisy cosine shuffled, with a column of errors.
awk 'BEGIN { srand(12345); for (i = 0; i < 100000; i++) { x = 10 * i / 100000;
    printf "%.9f %.9f\n", x, sin(x) + 0.2 * (rand() - 0.5) } }' > "$work/sine.dat"
awk 'BEGIN { srand(777); for (i = 0; i < 100000; i++) { x = 7 * i / 100000;
    printf "%.12g %.9f %.4f\n", x, cos(3 * x) + 0.1 * (rand() - 0.5), 0.05 + 0.1 * rand() } }' |
    awk 'BEGIN { srand(99) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2- > "$work/mixed.dat"

esc=$'\x1b'
f1="${esc}[11~"; f2="${esc}[12~"; f3="${esc}[13~"; f4="${esc}[14~"
left="${esc}[D"; right="${esc}[C"; up="${esc}[A"; down="${esc}[B"
# name | data | lines after the section head | keys
runs=(
    "plain|sine.dat|ErrorValue = 0.1|2-xX${left}${right}${up}${down}b${f3}${f4}5${right}${f3}q"
    "column|mixed.dat|NumberDigits = 20\nColumnError = 3|0${f1}${f1}${f3}${f2}${f3}1${f4}bbb${f4}Y${f4}9\`q"
    "ratio|sine.dat|ErrorRatio = 5\nNumberDigits = 8|\`1-2xxxx${f4}yy${down}${f4}-${f3}3${left}q"
)
failed=0
for run in "${runs[@]}"; do
    IFS='|' read -r name data cfg keys <<< "$run"
    dir=$work/$name
    mkdir -p "$dir"
    # Images go beside the program: a copy of it in the run's own directory.
    cp build-tsan/tarvelgx "$dir/"
    printf '[Tarvel]\nGraphGRXDriver = memory\nGraphResolution = 640x480\n%b\n' "$cfg" > "$dir/tarvel.cfg"
    status=0
    (cd "$dir" && printf '%s' "$keys" | ./tarvelgx "$work/$data" > stdout 2> stderr) || status=$?
    if [[ $status -ne 0 ]] || grep -q ThreadSanitizer "$dir/stderr" ||
        ! tail -1 "$dir/tarvel.log" | grep -q "stopped nicely"; then
        echo "tsan run $name: FAILED (status $status)"
        cat "$dir/stderr"
        tail -3 "$dir/tarvel.log" || true
        failed=1
    else
        echo "tsan run $name: clean ($(cd "$dir" && ls *.png 2>/dev/null | wc -l) images)"
    fi
done
exit $failed
