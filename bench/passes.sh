#!/usr/bin/env bash
# Times the passes of the main loop with the memory driver at 640 x 480 for
# N = 1e4, 1e5 and 1e6 noisy-sine points. Each run is timed whole (best of
# REPS); a pass is the difference between two runs whose keys differ by it:
#   first pass   = run "q" (start-up, fit, draw, output file with curve table)
#                  minus nothing (so it includes start-up and reading)
#   pan pass     = run "<Left>q" minus run "q"
#   zoom pass    = run "xq" minus run "q"
#   smoothing    = run "5q" minus run "q" (refit, redraw, output file)
#   idle         = CPU seconds used while the program waits 2 s for a key
# Usage: bench/passes.sh [path/to/tarvelgx]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bin=$(realpath "${1:-$top/build/tarvelgx}")
reps=${REPS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
printf '[Tarvel]\nGraphGRXDriver = memory\nGraphResolution = 640x480\n' > tarvel.cfg

# Seconds (wall) of the best of $reps runs with the keys $2 on data file $1.
best_run() {
    local best="" t0 t1 t
    for ((i = 0; i < reps; i++)); do
        t0=$(date +%s.%N)
        printf '%b' "$2" | "$bin" "$1" > /dev/null 2>&1
        t1=$(date +%s.%N)
        t=$(echo "$t1 - $t0" | bc -l)
        if [[ -z $best ]] || (( $(echo "$t < $best" | bc -l) )); then best=$t; fi
    done
    echo "$best"
}

# CPU seconds (user + system) that the waiting program spends in 2 s.
idle_cpu() {
    local pid before after
    mkfifo keys
    "$bin" "$1" < keys > /dev/null 2>&1 &
    pid=$!
    exec 3> keys
    # The first pass is over when the program has slept for half a second.
    local sleeping=0
    for ((i = 0; i < 1200 && sleeping < 5; i++)); do
        sleep 0.1
        if [[ $(awk '{print $3}' /proc/$pid/stat) == S ]]; then
            sleeping=$((sleeping + 1))
        else
            sleeping=0
        fi
    done
    before=$(awk '{print $14 + $15}' /proc/$pid/stat)
    sleep 2
    after=$(awk '{print $14 + $15}' /proc/$pid/stat)
    printf 'q' >&3
    exec 3>&-
    wait $pid || true
    rm -f keys
    echo "scale=3; ($after - $before) / $(getconf CLK_TCK)" | bc -l
}

printf '%-8s %10s %10s %10s %10s %10s\n' N first_s pan_s zoom_s smooth_s idle_cpu_s
for n in 10000 100000 1000000; do
    awk -v n=$n 'BEGIN { srand(12345); for (i = 0; i < n; i++) { x = 10 * i / n;
        printf "%.9f %.9f\n", x, sin(x) + 0.2 * (rand() - 0.5) } }' > sine$n.dat
    q=$(best_run sine$n.dat 'q')
    left=$(best_run sine$n.dat '\x1b[Dq')
    zoom=$(best_run sine$n.dat 'xq')
    smooth=$(best_run sine$n.dat '5q')
    idle=$(idle_cpu sine$n.dat)
    printf '%-8s %10.3f %10.3f %10.3f %10.3f %10s\n' $n $q \
        $(echo "$left - $q" | bc -l) $(echo "$zoom - $q" | bc -l) $(echo "$smooth - $q" | bc -l) $idle
done
