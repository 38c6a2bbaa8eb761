#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build (warnings as errors) and all its tests: unit, widget,
#      random-walk, the command-line companion, and the smoke tests of the
#      real program under Xvfb;
#   2. the same tests built with AddressSanitizer and UBSan; the C
#      interface's tests, threads included, with ThreadSanitizer;
#   3. the core tests under valgrind memcheck (a test of the normal build);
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
# Each step is a workflow of CMakePresets.json (cmake --workflow
# --list-presets): the configurations, their builds and their tests as
# data, each in a build directory of its own, so no other command's build
# can change what runs.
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
export FUZZ_SECONDS=${FUZZ_SECONDS:-60}
# The workflows build and test on every core.
export CMAKE_BUILD_PARALLEL_LEVEL=$jobs CTEST_PARALLEL_LEVEL=$jobs
pulados=()

# workflow PRESET: configure, build and test one configuration of
# CMakePresets.json; the tests it skipped are remembered by name.
workflow() {
    local log rc=0
    log=$(mktemp)
    cmake --workflow --preset "$1" 2>&1 | tee "$log" || rc=$?
    while IFS= read -r nome; do
        pulados+=("$1: $nome")
    done < <(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Skipped\|Not Run\|Disabled\))$/\1/p' "$log")
    rm -f "$log"
    return "$rc"
}

# Debug information as line tables only: every report and backtrace still
# names its file and line, and the builds compile about a quarter faster.
etapa "build and test (with the core under valgrind)"
workflow normal

# -O1, as the sanitizers' authors advise: unoptimized, the route search of
# every pair and the random walk of the window run for minutes. Sanitizers
# end a program with a code of their own, never 1 (an invalid route), so a
# report cannot pass for an expected answer.
etapa "sanitizers (address, undefined)"
workflow sanitizers

etapa "ThreadSanitizer on the C interface"
workflow threads

etapa "fuzzers (${FUZZ_SECONDS} s each)"
workflow fuzzers

etapa "Debian package"
bash tools/check-package.sh build-package

etapa "the page in the browser: WebAssembly, tested in Debian's chromium"
bash tools/web.sh testa

etapa "benchmarks"
workflow benchmarks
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
