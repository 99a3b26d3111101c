#!/usr/bin/env bash
# Runs two builds of the program on the same regression set and compares what
# they leave: output, calc and log files byte for byte, standard output and
# error, the exit status, and the PNG images (bytes, else pixels). A change
# meant to keep every byte must pass this against the program before it.
# The set: noisy sine data of 1e4 and 1e5 points (sorted, and shuffled with an
# error column), headless on the memory driver, with several configurations
# (NumberDigits 1, 13, 20, ShowCalculus and WriteCurve NO, ErrorRatio, large
# discs, a fit that reaches its iteration limit) and key sequences of every
# accepted key: smoothing keys, "-", pans, zooms, cursor moves, calc rows and
# images.
# Usage: tools/compare_runs.sh OLD_BINARY NEW_BINARY [SIZES]  (SIZES: "10000 100000")
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
sizes=${3:-"10000 100000"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$(dirname "$0")/headless_runs.sh"

# Configurations: name, then the lines after the section head.
configs=(
    "plain|ErrorValue = 0.1"
    "digits1|ErrorValue = 0.1\nNumberDigits = 1\nShowCalculus = NO"
    "digits13|ErrorValue = 0.05\nNumberDigits = 13\nWriteCurve = NO\nSizeSymbol = 3"
    "digits20|NumberDigits = 20\nColumnError = 3\nDisplayDigits = 9"
    "ratio|ErrorRatio = 5\nNumberDigits = 8\nSizeSymbol = 0"
    "limit|ErrorValue = 0.1\nMaxIteration = 10"
)
keys=(
    "q"
    "2-xX${left}${right}${up}${down}b${f3}${f4}q"
    "0${f1}${f1}${f3}${f2}${f3}1${f4}bbb${f4}Y${f4}q"
    "\`1-2xxxx${f4}yy${down}${f4}-${f3}q"
    "${cup}${cleft}${f3}B${cdown}${cright}${cright}${f3}${f4}34-56-78-9-Q"
)

# Runs binary $1 in a fresh directory $2 of its own (images go beside the
# program) on data $3 with configuration $4 and keys $5.
run_one() {
    mkdir -p "$2"
    cp "$1" "$2/tarvelgx"
    printf '[Tarvel]\nGraphGRXDriver = memory\nGraphResolution = 640x480\n%b\n' "$4" > "$2/tarvel.cfg"
    (cd "$2" && printf '%s' "$5" | ./tarvelgx "$3" > stdout 2> stderr; echo $? > status) || true
    rm -f "$2/tarvelgx"
    tail -1 "$2/tarvel.log" | grep -q "stopped nicely" || echo "  (stopped early: $(tail -1 "$2/tarvel.log"))"
}

# Pixels of a PNG as one hex line per image (8-bit grey, RGB, RGBA or palette).
png_pixels() {
    python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], 'rb').read()
pos, idat, head, plte = 8, b'', None, b''
while pos < len(data):
    n, kind = struct.unpack('>I4s', data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + n]
    if kind == b'IHDR': head = struct.unpack('>IIBBBBB', body)
    elif kind == b'IDAT': idat += body
    elif kind == b'PLTE': plte = body
    pos += 12 + n
w, h, depth, ctype = head[:4]
bpp = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype] * depth // 8
raw, stride, prev, out = zlib.decompress(idat), w * bpp, bytearray(w * bpp), []
for y in range(h):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        p = a + b - c
        pred = [0, a, b, (a + b) // 2, a if abs(p - a) <= abs(p - b) and abs(p - a) <= abs(p - c)
                else b if abs(p - b) <= abs(p - c) else c][f]
        line[i] = (line[i] + pred) & 255
    out.append(bytes(line)); prev = line
if ctype == 3: out = [b''.join(plte[3 * v:3 * v + 3] for v in l) for l in out]
print(w, h, b''.join(out).hex())
PY
}

same_png() {
    cmp -s "$1" "$2" && return 0
    [[ $(png_pixels "$1") == $(png_pixels "$2") ]]
}

cases=0
for n in $sizes; do
    make_data "$n" "$work"
    for cfg in "${configs[@]}"; do
        name=${cfg%%|*}
        body=${cfg#*|}
        data=sine$n.dat
        [[ $name == digits20 || $name == digits13 ]] && data=mixed$n.dat
        for k in "${!keys[@]}"; do
            # The larger set takes two key sequences per configuration.
            [[ $n -gt 10000 && $k -ne 0 && $k -ne $(( ${#name} % 3 + 1 )) ]] && continue
            id="$n-$name-$k"
            run_one "$old" "$work/old/$id" "$work/$data" "$body" "${keys[$k]}"
            run_one "$new" "$work/new/$id" "$work/$data" "$body" "${keys[$k]}"
            cases=$((cases + 1))
            for f in $( (cd "$work/old/$id" && ls; cd "$work/new/$id" && ls) | sort -u); do
                a="$work/old/$id/$f" b="$work/new/$id/$f"
                if [[ ! -e $a || ! -e $b ]]; then
                    echo "DIFFER $id: $f exists in one run only" | tee -a "$work/diffs"
                elif [[ $f == *.png ]]; then
                    same_png "$a" "$b" || echo "DIFFER $id: pixels of $f" | tee -a "$work/diffs"
                elif ! cmp -s "$a" "$b"; then
                    echo "DIFFER $id: $f ($(cmp "$a" "$b" 2>&1 | head -1))" | tee -a "$work/diffs"
                fi
            done
            echo "ran   $id: $(cd "$work/new/$id" && ls | tr '\n' ' ')"
        done
    done
done
if [[ -s $work/diffs ]]; then
    echo "$(wc -l < "$work/diffs") differences in $cases cases"
    exit 1
fi
echo "$cases cases compared: every file and image the same"
