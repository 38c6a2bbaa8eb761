#!/usr/bin/env bash
# trevandor-percurso.exe under Wine answers as the Linux program does, over
# the committed documents in a folder whose name is not ASCII; the lines
# differ only in the separator of the paths. Then Windows paths (a drive
# letter, names past 260 characters, a drive alone) and the console's code
# page after the program.
#   como_linux.sh LINUX_PROGRAM PROGRAM.exe PAGINA_DE_CODIGO.exe SOURCE_DIR
teste=como_linux
source "$(dirname "$0")/comum.sh"
nativo=$1 exe=$2 pagina_exe=$3 raiz=$4
[ -x "$nativo" ] || falha "no Linux program at $nativo"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pasta="Manifestos Março"

confere() { # confere WHAT: $tmp/windows.txt, not empty, equals $tmp/linux.txt
    if [ ! -s "$tmp/windows.txt" ] || ! diff "$tmp/linux.txt" "$tmp/windows.txt" >"$tmp/diff.txt"; then
        head -n 20 "$tmp/diff.txt" >&2
        falha "trevandor-percurso.exe $1 answers otherwise than the Linux program"
    fi
    echo "trevandor-percurso.exe $1: $(wc -l <"$tmp/windows.txt") lines, as on Linux"
}

mkdir -p "$tmp/$pasta/sub"
cp "$raiz"/tests/mdfe/*.xml "$tmp/$pasta/"
# A folder beside a file whose name starts the same: sorted a component at
# a time, "sub/…" comes before "sub-b.xml" on both systems.
cp "$raiz"/tests/mdfe/invalido-elo.xml "$tmp/$pasta/sub-b.xml"
cp "$raiz"/tests/mdfe/aereo.xml "$tmp/$pasta/subA.xml"
cp "$raiz"/tests/mdfe/bom.xml "$tmp/$pasta/sub/a.xml"
for saida in "" --json; do
    (cd "$tmp" && "$nativo" xml $saida "$pasta" >"$tmp/linux.txt" 2>/dev/null) || true
    (cd "$tmp" && wine "$exe" xml $saida "$pasta" 2>/dev/null | tr -d '\r' |
        sed -e "s|$pasta\\\\\\\\|$pasta/|g" -e "s|$pasta\\\\|$pasta/|g" -e 's|sub\\\\|sub/|g' -e 's|sub\\|sub/|g' \
            >"$tmp/windows.txt") || true
    confere "xml $saida"
done

# A carrier's folder: the open manifests and the contradicting events, the
# dates read and counted alike.
mkdir -p "$tmp/$pasta/autorizados"
cp "$raiz"/tests/abertos/*.xml "$tmp/$pasta/autorizados/"
for saida in "" --json; do
    # A backslash of a path, escaped in JSON; a quote stays escaped.
    separador='\\'
    [ -n "$saida" ] && separador='\\\\'
    (cd "$tmp" && "$nativo" abertos $saida --data 2026-12-16 "$pasta/autorizados" >"$tmp/linux.txt" 2>/dev/null) || true
    (cd "$tmp" && wine "$exe" abertos $saida --data 2026-12-16 "$pasta/autorizados" 2>/dev/null | tr -d '\r' |
        sed -e "s|$separador|/|g" >"$tmp/windows.txt") || true
    [ -s "$tmp/linux.txt" ] || falha "abertos answered nothing on Linux"
    confere "abertos $saida"
done
rm -rf "${tmp:?}/$pasta/autorizados"

# montar: the towns by name, accents and all, through the Windows command
# line; the manifests, their km and their XML as on Linux.
cidades=(-c "Caxias do Sul/RS" -d "São Paulo/SP" -d "Florianópolis" -d 4113700 -d 9999999)
for saida in "" --json --xml; do
    "$nativo" montar $saida "${cidades[@]}" >"$tmp/linux.txt"
    wine "$exe" montar $saida "${cidades[@]}" 2>/dev/null | tr -d '\r' >"$tmp/windows.txt" || true
    confere "montar $saida"
done

# The same folder by a Windows path, drive letter and backslashes (Wine's Z:
# is the root), from elsewhere.
absoluta="Z:${tmp//\//\\}\\$pasta"
(cd "$tmp" && "$nativo" xml "$pasta" >"$tmp/linux.txt" 2>/dev/null) || true
(cd / && wine "$exe" xml "$absoluta" 2>/dev/null | tr -d '\r' |
    while IFS= read -r linha; do
        # Only the path's separators: a message may quote a backslash (the
        # schema's pattern 3\.00).
        resto=${linha#"$absoluta\\"}
        caminho=${resto%%: *}
        printf '%s\n' "$pasta/${caminho//\\//}${resto#"$caminho"}"
    done >"$tmp/windows.txt") || true
confere "xml \"$absoluta\""

# Names past 260 characters, and a folder given by its drive alone: "Z:" is
# the current folder of drive Z: (Wine's root), as Windows takes it, never
# that drive's root.
parte=$(printf 'p%.0s' $(seq 90))
mkdir -p "$tmp/Longos/$parte/$parte/$parte"
cp "$raiz/tests/mdfe/invalido-elo.xml" "$tmp/Longos/$parte/$parte/$parte/"
cp "$raiz/tests/mdfe/bom.xml" "$tmp/Longos/"
(cd "$tmp" && "$nativo" xml Longos >"$tmp/linux.txt" 2>/dev/null) || true
(cd "$tmp" && wine "$exe" xml Longos 2>/dev/null | tr -d '\r' | tr '\\' / >"$tmp/windows.txt") || true
confere "xml Longos (names of $((${#parte} * 3 + 28)) characters)"
(cd "$tmp/Longos" && "$nativo" xml . 2>/dev/null | sed 's|^\./||' >"$tmp/linux.txt") || true
(cd "$tmp/Longos" && wine "$exe" xml Z: 2>/dev/null | tr -d '\r' | sed 's|^Z:||' | tr '\\' / >"$tmp/windows.txt") || true
confere "xml Z: (from inside Longos)"

# The console's code page: the user's (850 here) again once the program
# ends. A console needs a terminal under Wine.
(cd "$tmp" && script -qec "wine '$pagina_exe' pagina.txt '$exe' verificar RS SC" /dev/null >/dev/null 2>&1 </dev/null) || true
pagina=$(tr -d '\r' <"$tmp/pagina.txt" 2>/dev/null || true)
[ "$pagina" = "850 -> 850" ] || falha "the console's code page after the program: ${pagina:-(not measured)}"
echo "trevandor-percurso.exe: the console's code page given back ($pagina)"
echo "como_linux: ok"
