#!/usr/bin/env bash
# Start-up to the first painted frame: the program against a bare window of
# the same size, on a virtual X display.
#   bench/startup.sh [BUILD_DIR] [RUNS]   (a Release build is the one to measure)
# - instructions, counted by callgrind: the same on every run, whatever else
#   the machine does;
# - CPU time (user + system, microseconds) and peak memory: many runs,
#   alternating the two, with separate medians.
set -euo pipefail
build=${1:-build-release}
execucoes=${2:-100}
bench=$build/bench/startup_bench
mede=$build/bench/mede
[ -x "$bench" ] && [ -x "$mede" ] || { echo "build $bench and $mede first (cmake -DTREVANDOR_BENCH=ON)"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
instrucoes() {
    valgrind --tool=callgrind --callgrind-out-file="$tmp/cg.$1" "$bench" "$1" >/dev/null 2>"$tmp/vg.$1"
    awk '/^summary:/ {print $2}' "$tmp/cg.$1"
}
nua=$(instrucoes nua)
janela=$(instrucoes janela)
awk -v n="$nua" -v j="$janela" 'BEGIN {
    printf "instructions: bare window %.1f M, program %.1f M, ratio %.3f x\n", n / 1e6, j / 1e6, j / n
}'
echo "A = bare window, B = program:"
"$mede" "$execucoes" -- "$bench" nua -- "$bench" janela
