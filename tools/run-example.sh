#!/usr/bin/env bash
# Installs what is needed, builds, and runs tarvelgx on the shipped example in a
# scratch directory, so the run leaves no file in the checkout (the program is
# copied there too: the images go beside the program).
# Every point gets the error 0.1 (ErrorValue), about the noise of the example;
# an error column would be read in millionths of the y range.
# On a display it opens the window; without one it runs headless with the
# memory driver, pressing "x" and "q", and shows the log and the start of the
# output file. The scratch directory is kept and named at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build"
cmake --build "$top/build" -j"$(nproc)" --target tarvelgx
run=$(mktemp -d "${TMPDIR:-/tmp}/tarvelgx-example.XXXXXX")
cp "$top/build/tarvelgx" "$top/examples/sine.dat" "$run/"
cd "$run"
if [ -n "${DISPLAY:-}" ]; then
  printf '[Tarvel]\nErrorValue = 0.1\n' > tarvel.cfg
  ./tarvelgx sine.dat
else
  printf '[Tarvel]\nGraphGRXDriver = memory\nErrorValue = 0.1\n' > tarvel.cfg
  printf 'xq' | ./tarvelgx sine.dat
  cat tarvel.log
  head -n 8 tarvel.out
fi
echo "The run's files are in $run"
