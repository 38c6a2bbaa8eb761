#!/usr/bin/env bash
# Runs one example against the built library and compares what it printed
# with saida-esperada.txt, line for line.
#   roda.sh c|python|pascal|csharp|php|java LIBRARY_FILE [EXAMPLE_BINARY_OR_WORK_DIR]
set -euo pipefail
tipo=$1
biblioteca=$(realpath "$2")
aqui=$(cd "$(dirname "$0")" && pwd)
libdir=$(dirname "$biblioteca")
case $tipo in
c) saida=$(LD_LIBRARY_PATH=$libdir "$3") ;;
python) saida=$(python3 "$aqui/exemplo.py" "$biblioteca") ;;
pascal)
    trabalho=$3
    mkdir -p "$trabalho"
    fpc -v0 -FE"$trabalho" -Fl"$libdir" -Fu"$aqui" "$aqui/exemplo.pas" >"$trabalho/fpc.log" 2>&1 || { cat "$trabalho/fpc.log"; exit 1; }
    saida=$(LD_LIBRARY_PATH=$libdir "$trabalho/exemplo")
    ;;
csharp)
    trabalho=$3
    mkdir -p "$trabalho"
    mcs -nologo -out:"$trabalho/exemplo.exe" "$aqui/Exemplo.cs" >"$trabalho/mcs.log" 2>&1 || { cat "$trabalho/mcs.log"; exit 1; }
    saida=$(LD_LIBRARY_PATH=$libdir mono "$trabalho/exemplo.exe")
    ;;
php) saida=$(php -d ffi.enable=true "$aqui/exemplo.php" "$biblioteca") ;;
java)
    trabalho=$3
    mkdir -p "$trabalho"
    jna=/usr/share/java/jna.jar
    javac -encoding UTF-8 -cp "$jna" -d "$trabalho" "$aqui/java/br/trevandor/TrevandorPercurso.java" \
        "$aqui/java/Exemplo.java" >"$trabalho/javac.log" 2>&1 || { cat "$trabalho/javac.log"; exit 1; }
    saida=$(java -Dstdout.encoding=UTF-8 -cp "$trabalho:$jna" Exemplo "$biblioteca")
    ;;
*) echo "roda.sh: c, python, pascal, csharp, php or java" >&2; exit 2 ;;
esac
if ! diff <(printf '%s\n' "$saida") "$aqui/saida-esperada.txt"; then
    echo "example $tipo: output differs from saida-esperada.txt" >&2
    exit 1
fi
printf '%s\n' "$saida"
echo "example $tipo: ok"
