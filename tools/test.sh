#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build (warnings as errors) and all its tests: unit, widget,
#      random-walk, the command-line companion, and the smoke tests of the
#      real program under Xvfb;
#   2. the same tests built with AddressSanitizer and UBSan; the C
#      interface's tests, threads included, with ThreadSanitizer;
#   3. the core tests under valgrind memcheck;
#   4. the fuzzers (route rules, MDF-e reading, the C interface, BMP
#      reading), each for a bounded time, on instrumented code;
#   5. the Debian packages: their files, dependencies and start, and a
#      consumer built against the installed library;
#   6. the page in the browser (tools/web.sh): its WebAssembly module, and
#      its tests in Debian's chromium;
#   7. the benchmarks, built and run once briefly (on a first run Qt is
#      still building beside them, so their figures are only indicative);
#   8. the Windows build (tools/windows.sh): the C library and the program
#      (64- and 32-bit) and their tests while Qt is still building, then the
#      window and its tests, the installer's round trip and upgrade under
#      Wine; Qt for Windows is built from the start, in the background.
# Each step has a build directory of its own with its options in
# CMakePresets.json (the configurations as data, one preset a step), so no
# other command's build can change what runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/setup.sh

# Qt for Windows is the longest step of all, and much of what follows uses
# one core at a time: it is built beside them, at the lowest priority, and
# the Windows step waits for it (tools/windows.sh locks its cache).
bash tools/windows.sh pacotes
qt_log=$(mktemp)
setsid nice -n 19 bash tools/windows.sh qt >"$qt_log" 2>&1 &
qt_pid=$!
# Its own process group, so that a failure here stops it too.
trap 'kill -- -"$qt_pid" 2>/dev/null || true' EXIT

jobs=$(nproc)
# Each step says when it began: where a run's time goes.
etapa() { echo "== $1 (at $((SECONDS / 60)) min $((SECONDS % 60)) s)"; }
fuzz_seconds=${FUZZ_SECONDS:-60}
ctest_args=(--output-on-failure -j"$jobs" --no-tests=error)
# Sanitizers end a program with a code of their own, never 1 (an invalid
# route), so a report cannot pass for an expected answer.
san_exit=exitcode=23
pulados=()

# run_ctest DIR: ctest in DIR; the tests it skipped are remembered by name.
run_ctest() {
    local log rc=0
    log=$(mktemp)
    (cd "$1" && ctest "${ctest_args[@]}") 2>&1 | tee "$log" || rc=$?
    while IFS= read -r nome; do
        pulados+=("$1: $nome")
    done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Not Run\|Disabled\))$/\1/p' "$log")
    rm -f "$log"
    return "$rc"
}

# Debug information as line tables only: every report and backtrace still
# names its file and line, and the builds compile about a quarter faster.
etapa "build and test"
cmake --preset normal
cmake --build build -j"$jobs"
run_ctest build

etapa "sanitizers (address, undefined)"
# -O1, as the sanitizers' authors advise: unoptimized, the route search of
# every pair and the random walk of the window run for minutes.
cmake --preset sanitizers
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:$san_exit LSAN_OPTIONS=suppressions="$root/tests/lsan.supp":$san_exit \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1:$san_exit run_ctest build-asan

etapa "ThreadSanitizer on the C interface"
cmake --preset threads
cmake --build build-tsan -j"$jobs" --target capi_tests
TSAN_OPTIONS=halt_on_error=1:$san_exit build-tsan/tests/capi_tests

etapa "valgrind memcheck on the core tests"
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
    --show-leak-kinds=definite,indirect,possible -q build/tests/core_tests --gtest_brief=1

etapa "fuzzers (${fuzz_seconds} s each)"
cmake --preset fuzzers
cmake --build build-fuzz -j"$jobs"
fuzz() { # fuzz NAME STARTING_CORPUS_DIR [libFuzzer options]
    local nome=$1 sementes=$2 rc=0
    shift 2
    mkdir -p "build-fuzz/corpus-$nome" build-fuzz/artifacts
    # A slow input is a finding too; what a fuzzer finds stays in the build tree.
    build-fuzz/fuzz/"$nome" -max_total_time="$fuzz_seconds" -print_final_stats=1 -timeout=5 \
        -artifact_prefix="build-fuzz/artifacts/$nome-" "$@" \
        "build-fuzz/corpus-$nome" ${sementes:+"$sementes"} >"build-fuzz/$nome.log" 2>&1 || rc=$?
    grep -E "^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units" "build-fuzz/$nome.log" || true
    if [ "$rc" -ne 0 ]; then
        tail -n 40 "build-fuzz/$nome.log"
        echo "fuzzer $nome found a fault"
        exit 1
    fi
}
fuzz percurso_fuzz ""
fuzz mdfe_fuzz tests/mdfe -max_len=16384
fuzz capi_fuzz tests/mdfe -max_len=16384
fuzz bmp_fuzz window/images -max_len=262144

etapa "Debian package"
bash tools/check-package.sh build-package

etapa "the page in the browser: WebAssembly, tested in Debian's chromium"
bash tools/web.sh testa

etapa "benchmarks"
build/bench/percurso_bench --benchmark_min_time=0.05
build/bench/municipios_bench --benchmark_min_time=0.05
build/bench/rotas_bench --benchmark_min_time=0.05
build/bench/montagem_bench --benchmark_min_time=0.05
xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/validate_bench --benchmark_min_time=0.05
build/bench/capi_bench --benchmark_min_time=0.2
bash bench/xml_bench.sh build 2000 3
bash bench/abertos_bench.sh build 10000 15000 2
bash tools/web.sh mede

etapa "Windows, what needs no Qt: libtrevandor-percurso (64- and 32-bit) and trevandor-percurso cross-built, tested under Wine"
bash tools/windows.sh sem-qt

etapa "Windows: the window, once Qt is built, tested under Wine; the installer's round trip and upgrade"
wait "$qt_pid" || { cat "$qt_log"; echo "building Qt for Windows failed"; exit 1; }
cat "$qt_log"
bash tools/windows.sh com-qt

if [ ${#pulados[@]} -gt 0 ]; then
    echo "== skipped tests"
    printf '  %s\n' "${pulados[@]}"
    if [ -n "${CI:-}" ]; then
        echo "CI installs what every test needs: a skipped test is a failure here"
        exit 1
    fi
fi
echo "all tests passed ($((SECONDS / 60)) min $((SECONDS % 60)) s)"
