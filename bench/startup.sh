#!/usr/bin/env bash
# Start-up to the first painted frame: the program against a bare window of
# the same size, side by side in one run, on a virtual X display.
#   bench/startup.sh [BUILD_DIR]     (a Release build is the one to measure)
set -euo pipefail
build=${1:-build-release}
bench=$build/bench/startup_bench
[ -x "$bench" ] || { echo "build $bench first (cmake -DTREVANDOR_BENCH=ON)"; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$@"
fi

hyperfine --warmup 3 --runs 30 -N --export-json "$build/startup.json" \
    "$bench nua" "$bench janela"

# CPU time (user + system) and peak memory, the median of 15 runs each.
mede() {
    for _ in $(seq 15); do
        /usr/bin/time -f "%U %S %M" "$bench" "$1" 2>&1 >/dev/null | tail -n 1
    done | awk '{print $1 + $2, $3}' | sort -n | awk '{c[NR]=$1; m[NR]=$2} END {print c[int((NR+1)/2)], m[int((NR+1)/2)]}'
}
read -r cpu_nua mem_nua < <(mede nua)
read -r cpu_janela mem_janela < <(mede janela)
awk -v cn="$cpu_nua" -v cj="$cpu_janela" -v mn="$mem_nua" -v mj="$mem_janela" 'BEGIN {
    printf "bare window: CPU %.3f s, peak %.1f MiB\n", cn, mn / 1024
    printf "program:     CPU %.3f s, peak %.1f MiB\n", cj, mj / 1024
    printf "ratio CPU %.2f x, peak memory %+.1f MiB\n", (cn > 0 ? cj / cn : 0), (mj - mn) / 1024
}'
