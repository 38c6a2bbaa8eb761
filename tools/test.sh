#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test:
#   1. the normal build (warnings as errors) and all its tests, the smoke
#      test of the real program under Xvfb included;
#   2. the same tests built with AddressSanitizer and UBSan;
#   3. the core tests under valgrind memcheck;
#   4. the fuzzer of the route rules, for a bounded time;
#   5. the Debian package: its files, dependencies and start;
#   6. the benchmarks, built and run once briefly.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash tools/setup.sh

jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-60}

echo "== build and test"
cmake -S . -B build -DTREVANDOR_WERROR=ON -DTREVANDOR_BENCH=ON
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

echo "== sanitizers (address, undefined)"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTREVANDOR_SANITIZE=ON -DTREVANDOR_WERROR=ON
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/tests/lsan.supp" \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j"$jobs")

echo "== valgrind memcheck on the core tests"
valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite,indirect,possible \
    --show-leak-kinds=definite,indirect,possible -q build/tests/core_tests --gtest_brief=1

echo "== fuzzer (${fuzz_seconds} s)"
CXX=clang++ cmake -S . -B build-fuzz -DTREVANDOR_GUI=OFF -DTREVANDOR_TESTS=OFF -DTREVANDOR_FUZZ=ON
cmake --build build-fuzz -j"$jobs"
mkdir -p build-fuzz/corpus
build-fuzz/fuzz/percurso_fuzz -max_total_time="$fuzz_seconds" -print_final_stats=1 build-fuzz/corpus 2>&1 | tail -n 12

echo "== Debian package"
bash tools/check-package.sh build-package

echo "== benchmarks"
build/bench/percurso_bench --benchmark_min_time=0.05

echo "all tests passed"
