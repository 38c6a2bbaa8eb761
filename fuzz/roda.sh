#!/usr/bin/env bash
# One fuzzer for FUZZ_SECONDS (60 by default) from its corpus in the build
# tree and a starting folder of inputs; a slow input is a finding too. What
# it finds stays in the build tree, its log's tail printed.
#   fuzz/roda.sh FUZZER BUILD_DIR STARTING_DIR|- [libFuzzer options]
set -euo pipefail
fuzzer=$1 build=$2 sementes=$3
shift 3
[ "$sementes" = - ] && sementes=
nome=$(basename "$fuzzer")
segundos=${FUZZ_SECONDS:-60}
mkdir -p "$build/corpus-$nome" "$build/artifacts"
rc=0
"$fuzzer" -max_total_time="$segundos" -print_final_stats=1 -timeout=5 -artifact_prefix="$build/artifacts/$nome-" "$@" \
    "$build/corpus-$nome" ${sementes:+"$sementes"} >"$build/$nome.log" 2>&1 || rc=$?
grep -E "^#[0-9]+[[:space:]]+DONE|^stat::number_of_executed_units" "$build/$nome.log" || true
if [ "$rc" -ne 0 ]; then
    tail -n 40 "$build/$nome.log"
    echo "fuzzer $nome found a fault"
    exit 1
fi
