# Sourced by the scripts that run the program headless on made data
# (tools/compare_runs.sh, tools/tsan.sh): the data sets, and the key sequences
# as the memory driver reads them from standard input.

# make_data N DIR: DIR/sineN.dat, a noisy sine sorted by x, and DIR/mixedN.dat,
# a noisy cosine with a third column of errors, its lines shuffled.
make_data() {
    awk -v n="$1" 'BEGIN { srand(12345); for (i = 0; i < n; i++) { x = 10 * i / n;
        printf "%.9f %.9f\n", x, sin(x) + 0.2 * (rand() - 0.5) } }' > "$2/sine$1.dat"
    awk -v n="$1" 'BEGIN { srand(777); for (i = 0; i < n; i++) { x = 7 * i / n;
        printf "%.12g %.9f %.4f\n", x, cos(3 * x) + 0.1 * (rand() - 0.5), 0.05 + 0.1 * rand() } }' |
        awk 'BEGIN { srand(99) } { print rand() "\t" $0 }' | sort -k1,1 | cut -f2- > "$2/mixed$1.dat"
}

esc=$'\x1b'
f1="${esc}[11~"; f2="${esc}[12~"; f3="${esc}[13~"; f4="${esc}[14~"
left="${esc}[D"; right="${esc}[C"; up="${esc}[A"; down="${esc}[B"
cleft="${esc}[1;5D"; cright="${esc}[1;5C"; cup="${esc}[1;5A"; cdown="${esc}[1;5B"
