#!/usr/bin/env bash
# trevandor-percurso abertos over a generated folder of authorised manifests
# and their events (tools/abertos-exemplo.py --muitos): its time in hyperfine
# and its peak memory (targets, for 100,000 manifests and 150,000 events:
# under 10 s and 300 MB).
#   bench/abertos_bench.sh BUILD_DIR [MANIFESTS] [EVENTS] [RUNS]
set -euo pipefail
build=${1:?build dir}
manifestos=${2:-100000}
eventos=${3:-150000}
execucoes=${4:-3}
raiz=$(cd "$(dirname "$0")/.." && pwd)
programa=$(realpath "$build/cli/trevandor-percurso")
[ -x "$programa" ] || { echo "build $programa first"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$raiz/tools/abertos-exemplo.py" --muitos "$manifestos" --eventos "$eventos" "$tmp/pasta"
echo "$(find "$tmp/pasta" -name '*.xml' | wc -l) files, $(du -sh --apparent-size "$tmp/pasta" | cut -f1) in all"
# Some manifests stay open: the program answers 1; anything else fails.
hyperfine --warmup 1 --runs "$execucoes" --export-json "$build/abertos_bench.json" \
    -n "abertos $manifestos+$eventos" "$programa abertos --data 2026-12-16 $tmp/pasta >/dev/null 2>&1; [ \$? -eq 1 ]"
/usr/bin/time -f "abertos: %e s, peak memory %M KiB" "$programa" abertos --data 2026-12-16 "$tmp/pasta" \
    >/dev/null 2>"$tmp/tempo" || [ $? -eq 1 ] || { cat "$tmp/tempo"; exit 1; }
tail -n 2 "$tmp/tempo"
