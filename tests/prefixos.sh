#!/usr/bin/env bash
# The library installed from one build into two prefixes: each prefix's
# pkg-config file names that prefix, and a program built with it runs.
#   tests/prefixos.sh BUILD_DIR EXAMPLE.c EXPECTED_OUTPUT
set -euo pipefail
build=$1 exemplo=$2 esperado=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for prefixo in "$tmp/um" "$tmp/outro/lugar"; do
    for componente in biblioteca desenvolvimento; do
        cmake --install "$build" --prefix "$prefixo" --component "$componente" >/dev/null
    done
    pc=$(dirname "$(find "$prefixo" -name trevandor-percurso.pc)")
    lido=$(PKG_CONFIG_PATH=$pc pkg-config --variable=prefix trevandor-percurso)
    [ "$(realpath "$lido")" = "$(realpath "$prefixo")" ] || { echo "prefix $prefixo: the .pc says $lido"; exit 1; }
    libdir=$(PKG_CONFIG_PATH=$pc pkg-config --variable=libdir trevandor-percurso)
    # shellcheck disable=SC2046 # the flags are words
    cc -std=c99 -o "$tmp/exemplo" "$exemplo" $(PKG_CONFIG_PATH=$pc pkg-config --cflags --libs trevandor-percurso)
    LD_LIBRARY_PATH=$libdir "$tmp/exemplo" | diff - "$esperado"
    echo "prefix $prefixo: pkg-config and a program built with it agree"
done
