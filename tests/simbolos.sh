#!/usr/bin/env bash
# The shared library exports the C interface and nothing else.
#   simbolos.sh LIBRARY
set -euo pipefail
esperados=$'trv_avalia_mdfe\ntrv_monta\ntrv_monta_documentos\ntrv_municipio\ntrv_sugere\ntrv_verifica\ntrv_versao'
# Defined dynamic symbols, version suffix dropped; the version node itself
# (an absolute symbol) is no function.
achados=$(nm -D --defined-only "$1" | awk '$2 != "A" {sub(/@.*/, "", $3); print $3}' | sort)
if [ "$achados" != "$esperados" ]; then
    echo "exported: $achados" | tr '\n' ' '
    echo
    echo "expected: $esperados" | tr '\n' ' '
    echo
    exit 1
fi
soname=$(objdump -p "$1" | awk '/SONAME/ {print $2}')
[ "$soname" = libtrevandor-percurso.so.1 ] || { echo "SONAME is $soname"; exit 1; }
echo "exports: $(tr '\n' ' ' <<<"$achados")soname: $soname"
