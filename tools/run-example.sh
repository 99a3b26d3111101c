#!/usr/bin/env bash
# Installs what is needed, builds, and runs tarvelgx on the shipped example.
# On a display it opens the window; without one it runs headless with the
# memory driver, pressing "5", "x" and "q", and shows the start of the output file.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/tools/setup.sh"
cmake -S "$top" -B "$top/build"
cmake --build "$top/build" -j"$(nproc)" --target tarvelgx
mkdir -p "$top/build/run" && cd "$top/build/run"
if [ -n "${DISPLAY:-}" ]; then
  rm -f tarvel.cfg
  "$top/build/tarvelgx" "$top/examples/sine.dat"
else
  printf '[Tarvel]\nGraphGRXDriver = memory\n' > tarvel.cfg
  printf '5xq' | "$top/build/tarvelgx" "$top/examples/sine.dat"
  cat tarvel.log
  head -n 8 tarvel.out
fi
