#!/usr/bin/env bash
# The checker in the browser: the core compiled to WebAssembly with Debian's
# emscripten, and the static page in web/.
#   tools/web.sh            installs what is missing, builds, and serves the
#                           page on http://localhost:8080
#   tools/web.sh constroi   builds only (the site in build-web/web/site)
#   tools/web.sh testa      builds and runs the tests in Debian's chromium
#   tools/web.sh mede       the page against the native program on 2,000 files
#                           (MDF-e checked, and manifests from NF-e)
# libxml2 and mbedTLS are built from Debian's source, once, into a cache outside the
# repository (TREVANDOR_WEB_CACHE, by default ~/.cache/trevandor-web).
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
cache=${TREVANDOR_WEB_CACHE:-$HOME/.cache/trevandor-web}
modo=${1:-serve}
mkdir -p "$cache"

source "$raiz/tools/pacotes-debian.sh"
pacotes=("${pacotes_pagina[@]}")
[ "$modo" = serve ] || [ "$modo" = constroi ] || pacotes+=("${pacotes_pagina_testes[@]}")
command -v node >/dev/null && command -v npm >/dev/null || pacotes+=(nodejs npm)
instala "${pacotes[@]}"

# emscripten's JavaScript tools need Debian's node modules (acorn), which a
# Node.js not from Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

source "$raiz/tools/fonte-debian.sh"
# libxml2 and mbedTLS for WebAssembly, keyed by their options; libxml2 with
# one thread, as each of the page's workers runs a module of its own (its
# source still reaches for pthreads wherever it finds the header, so the
# header is said absent).
chave=$(printf '%s\n' "${libxml2_opcoes[@]}" "${mbedtls_opcoes[@]}" | sha256sum | cut -c1-12)
dependencias=$cache/dependencias-$chave
if [ ! -f "$dependencias/.pronto" ]; then
    fontexml=$(fonte libxml2)
    fontetls=$(fonte mbedtls)
    rm -rf "$cache/build-libxml2" "$cache/build-mbedtls"
    emcmake cmake -S "$fontexml" -B "$cache/build-libxml2" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$dependencias" "${libxml2_opcoes[@]}" -DLIBXML2_WITH_THREADS=OFF -DHAVE_PTHREAD_H=OFF >/dev/null
    cmake --build "$cache/build-libxml2" -j"$(nproc)" --target install >/dev/null
    emcmake cmake -S "$fontetls" -B "$cache/build-mbedtls" -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_INSTALL_PREFIX="$dependencias" "${mbedtls_opcoes[@]}" >/dev/null
    cmake --build "$cache/build-mbedtls" -j"$(nproc)" --target install >/dev/null
    touch "$dependencias/.pronto"
fi
export TREVANDOR_WEB_DEPENDENCIAS=$dependencias
TREVANDOR_WEB_LIBXML2_DIR=$(ls -d "$dependencias"/lib/cmake/libxml2-*)
export TREVANDOR_WEB_LIBXML2_DIR
site=$raiz/build-web/web/site

# The native program, to compare with, and (for mede) its own time to judge
# a document in memory.
nativo() {
    local p=$raiz/build
    if [ ! -x "$p/cli/trevandor-percurso" ] || { [ "$modo" = mede ] && [ ! -x "$p/bench/avalia_pasta" ]; }; then
        p=$raiz/build-web-nativo
        cmake -S "$raiz" -B "$p" -DCMAKE_BUILD_TYPE=Release -DTREVANDOR_GUI=OFF -DTREVANDOR_CAPI=ON \
            -DTREVANDOR_TESTS=OFF -DTREVANDOR_BENCH=ON >/dev/null
        cmake --build "$p" -j"$(nproc)" --target trevandor-percurso avalia_pasta >/dev/null
    fi
    echo "$p"
}

constroi() {
    (cd "$raiz" && cmake --preset pagina >/dev/null && cmake --build --preset pagina -j"$(nproc)")
    bash "$raiz/web/testes/tamanho.sh" "$site"
}

case $modo in
serve)
    constroi
    echo "Trevandor no navegador: http://localhost:8080/ (Ctrl+C para parar)"
    exec python3 "$raiz/web/servidor.py" "$site" 8080
    ;;
constroi) constroi ;;
testa)
    # The workflow of the page: configured, built, and its tests (its size,
    # the npm package and its example, the browser's) against the native
    # program.
    (cd "$raiz/web/testes" && npm ci --no-audit --no-fund --loglevel=error)
    TREVANDOR_PROGRAMA_NATIVO=$(nativo)/cli/trevandor-percurso
    export TREVANDOR_PROGRAMA_NATIVO CTEST_PARALLEL_LEVEL=1 CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
    (cd "$raiz" && cmake --workflow --preset pagina)
    ;;
mede)
    constroi
    (cd "$raiz/web/testes" && npm ci --no-audit --no-fund --loglevel=error)
    nativos=$(nativo)
    SITE=$site PROGRAMA=$nativos/cli/trevandor-percurso AVALIA=$nativos/bench/avalia_pasta node "$raiz/web/testes/mede.mjs"
    ;;
*) echo "web.sh: serve, constroi, testa or mede" >&2; exit 2 ;;
esac
