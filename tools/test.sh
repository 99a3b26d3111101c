#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test; builds
# everything again as a Release build (-O3), whose inlining gives warnings of
# its own; checks the worker threads under ThreadSanitizer (tools/tsan.sh);
# builds the fuzz targets and runs each for a few seconds (bench/fuzz.sh); then
# builds and runs the tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, last, so that the run ends with ctest's summary.
# This is the CI: warnings are errors, and a window test whose X server does not
# start fails (CI=true overrides TARVEL_SKIP_X_TESTS).
set -euo pipefail
export CI=true
cd "$(dirname "$0")/.."
bash tools/setup.sh
jobs=$(nproc)
options=(-DBUILD_TESTING=ON -DTARVEL_BUILD_BENCH=ON -DTARVEL_WERROR=ON)
cmake -S . -B build "${options[@]}"
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-release "${options[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$jobs"

bash tools/tsan.sh
bash bench/fuzz.sh 5

# Xlib and Motif keep their caches for the whole process; leaks are not checked.
cmake -S . -B build-asan "${options[@]}" -DTARVEL_SANITIZE=ON
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"
