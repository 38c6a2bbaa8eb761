#!/usr/bin/env bash
# What Windows reads from the binaries themselves, read back from the files
# on Linux (objdump, wrestool), no Wine needed:
#   binarios.sh exportacoes DLL DEF   exactly the interface, undecorated,
#                                     leaves the DLL: the names of DEF's EXPORTS
#   binarios.sh programa EXE          the program declares long paths
#   binarios.sh janela EXE            a GUI program with its icon, version and
#                                     manifest (asInvoker, common controls 6,
#                                     no DPI awareness)
set -euo pipefail
modo=$1 arquivo=$2
falha() {
    echo "binarios: $(basename "$arquivo"): $*" >&2
    exit 1
}
case $modo in
exportacoes)
    esperados=$(sed -n '/^EXPORTS/,$ { /^EXPORTS/d; s/;.*//; s/@[0-9]*//; s/[[:space:]]//g; /./p }' "$3" | sort)
    exportados=$(objdump -p "$arquivo" |
        awk '/\[Ordinal\/Name Pointer\] Table/ {t=1; next} t && /^\t\[/ {print $NF} t && /^$/ {t=0}' | sort)
    [ -n "$esperados" ] || falha "no EXPORTS in $3"
    [ "$exportados" = "$esperados" ] || falha "exports $(tr '\n' ' ' <<<"$exportados"), not $(tr '\n' ' ' <<<"$esperados")"
    echo "DLL exports: $(tr '\n' ' ' <<<"$exportados")"
    ;;
programa)
    wrestool -x --raw --type=24 "$arquivo" 2>/dev/null | grep -q '<longPathAware[^>]*>true</longPathAware>' ||
        falha "does not declare long paths"
    echo "long paths declared"
    ;;
janela)
    grep -q "^Subsystem.*(Windows GUI)" <<<"$(objdump -p "$arquivo")" || falha "is no GUI program"
    recursos=$(wrestool -l "$arquivo")
    grep -q "type=group_icon" <<<"$recursos" || falha "has no icon"
    grep -q "type=version" <<<"$recursos" || falha "has no version"
    manifesto=$(wrestool -x --raw --type=24 "$arquivo" 2>/dev/null)
    grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifesto" &&
        grep -q 'Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifesto" &&
        grep -q '<dpiAware[^>]*>false</dpiAware>' <<<"$manifesto" || falha "its manifest is not as it should be"
    echo "GUI program, icon, version and manifest read back from the file"
    ;;
*) falha "unknown mode $modo" ;;
esac
echo "binarios: ok"
