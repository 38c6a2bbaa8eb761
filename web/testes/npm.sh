#!/usr/bin/env bash
# The npm package as a user installs it, from its tarball alone (no
# registry), and its example run there.
#   web/testes/npm.sh instala BUILD_WEB_DIR DEST   (the newest tarball: an
#                                                   older version may lie beside it)
#   web/testes/npm.sh exemplo DEST EXAMPLE EXPECTED
set -euo pipefail
case $1 in
instala)
    tarball=$(ls -t "$2"/trevandor-percurso-*.tgz | head -n 1)
    rm -rf "$3"
    mkdir -p "$3"
    (cd "$3" && npm init -y >/dev/null && npm install --no-audit --no-fund --offline "$tarball" >/dev/null)
    echo "npm package: $(stat -c %s "$tarball") bytes ($(basename "$tarball")), installed"
    ;;
exemplo)
    cp "$3" "$2/"
    inicio=$(date +%s%N)
    (cd "$2" && node "$(basename "$3")") >"$2/saida.txt"
    diff "$2/saida.txt" "$4" || { echo "npm: the package's example printed otherwise" >&2; exit 1; }
    echo "its example printed the expected output in $((($(date +%s%N) - inicio) / 1000000)) ms"
    ;;
*) echo "npm.sh: instala or exemplo" >&2; exit 2 ;;
esac
echo "npm: ok"
