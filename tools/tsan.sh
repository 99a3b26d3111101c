#!/usr/bin/env bash
# ThreadSanitizer check of the worker threads (CI runs it from tools/test.sh).
# Builds only the viewer's tests and the program with TARVEL_TSAN into
# build-tsan/, runs the block tests, then whole runs of the program with its
# workers busy: 1e5 points, headless on the memory driver, with smoothing keys,
# pans, zooms, calc rows (F3) and images (F4). The whole runs have
# tools/tsan_threads.c preloaded: it counts the threads each run starts, which
# the run's line shows, and lets the program see at least three CPUs, so that
# it starts two workers even where fewer are allowed (one CPU gives none).
# Fails on any ThreadSanitizer report, on a run that does not end with status 0
# and a nice stop, and on a run that started no worker thread.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tsan -DTARVEL_TSAN=ON -DTARVEL_WERROR=ON
cmake --build build-tsan --target viewer_test tarvelgx --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# A report ends the process with a status of its own.
export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
build-tsan/tests/viewer_test --gtest_filter='BlocksAhead.*:RedrawBlocks.*'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cc -shared -fPIC -O1 -o "$work/tsan_threads.so" tools/tsan_threads.c -ldl
source tools/headless_runs.sh
make_data 100000 "$work"
# name | data | lines after the section head | keys
runs=(
    "plain|sine100000.dat|ErrorValue = 0.1|2-xX${left}${right}${up}${down}b${f3}${f4}5${right}${f3}q"
    "column|mixed100000.dat|NumberDigits = 20\nColumnError = 3|0${f1}${f1}${f3}${f2}${f3}1${f4}bbb${f4}Y${f4}9\`q"
    "ratio|sine100000.dat|ErrorRatio = 5\nNumberDigits = 8|\`1-2xxxx${f4}yy${down}${f4}-${f3}3${left}q"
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
    (cd "$dir" && printf '%s' "$keys" |
        LD_PRELOAD="$work/tsan_threads.so" ./tarvelgx "$work/$data" > stdout 2> stderr) || status=$?
    threads=$(sed -n 's/^threads started: //p' "$dir/stderr")
    if [[ $status -ne 0 ]] || grep -q ThreadSanitizer "$dir/stderr" ||
        ! tail -1 "$dir/tarvel.log" | grep -q "stopped nicely" || [[ ${threads:-0} -eq 0 ]]; then
        echo "tsan run $name: FAILED (status $status, ${threads:-no} worker threads)"
        cat "$dir/stderr"
        tail -3 "$dir/tarvel.log" || true
        failed=1
    else
        echo "tsan run $name: clean ($threads worker threads, $(cd "$dir" && ls *.png 2>/dev/null | wc -l) images)"
    fi
done
exit $failed
