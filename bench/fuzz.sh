#!/bin/sh
# Builds the libFuzzer targets of bench/fuzz/ with the project's libraries into
# build-fuzz/ (CMake's TARVEL_FUZZ: clang++ with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time, printing
# executions and crashes per target. Exits non-zero when the build fails or a
# target finds a crash. CI runs it for a few seconds per target.
#   bench/fuzz.sh [seconds per target, default 60]
set -eu
secs=${1:-60}
src=$(cd "$(dirname "$0")/.." && pwd)
out=$src/build-fuzz
# Debug keeps the asserts; TARVEL_FUZZ compiles at -O1.
cmake -S "$src" -B "$out" -DTARVEL_FUZZ=ON -DBUILD_TESTING=OFF -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER="${CC_FUZZ:-clang}" -DCMAKE_CXX_COMPILER="${CXX_FUZZ:-clang++}"
cmake --build "$out" --target fuzz --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
targets=$(cd "$src/bench/fuzz" && ls *.cpp | sed 's/\.cpp$//')

# Seeds: a few typical inputs, so the first runs start from real forms.
seed() {
    mkdir -p "$out/corpus/$1"
    printf '%b' "$3" > "$out/corpus/$1/$2"
}
seed fuzz_lookup plain '[Tarvel]\nColumnX = 4 %% c\nOutputFileName=res.txt # x\n[Other]\nA=1\n'
seed fuzz_lookup spaced '# c\n[ t a r v e l ]\r\n  column x = 3\r\nGraphGRXDriver=memory\n'
seed fuzz_numtext real ' -1.5e+02'
seed fuzz_numtext based '16#ff'
seed fuzz_numtext hex '$FF'
seed fuzz_keys keys '5x\033[A\033[1;5C\033OS\033[14~\033q\033\033[15~b'
seed fuzz_datareader table '\001\002\003\004# header\n1 2 0.1\n3 4\n\n-5e3 7 x\r\n2.5 1e-3 1e2\n'

status=0
for t in $targets; do
    dir=$out/run-$t
    rm -rf "$dir"; mkdir -p "$dir" "$out/corpus/$t"
    len=4096
    [ "$t" = fuzz_datareader ] && len=65536
    set +e
    (cd "$dir" && "$out/bench/fuzz/$t" -max_total_time="$secs" -max_len=$len -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$dir/" "$out/corpus/$t" > "$dir/log" 2>&1)
    rc=$?
    set -e
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
    crashes=$(ls "$dir" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
    echo "$t: executions ${execs:-?}, crashes $crashes, exit $rc (log $dir/log)"
    for c in "$dir"/crash-* "$dir"/leak-* "$dir"/timeout-* "$dir"/oom-*; do
        [ -e "$c" ] && echo "  input: $c"
    done
    [ "$rc" -ne 0 ] && status=1
done
exit $status
