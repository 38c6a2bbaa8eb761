#!/usr/bin/env bash
# The Windows build, made and tested on Debian: cross-compiled with
# mingw-w64, run under Wine.
#   tools/windows.sh [janela|qt|sem-qt|com-qt|pacotes]
# Installs what is missing; builds once per machine, into a cache outside
# the repository (TREVANDOR_WINDOWS_CACHE, by default ~/.cache/trevandor-
# windows), the dependencies Debian has only as source (Qt, libxml2, mbedTLS,
# GoogleTest); cross-builds the window, trevandor-percurso and
# libtrevandor-percurso (64- and 32-bit), runs their tests under Wine, and
# packs the installer and a zip. Output in build-windows/. "janela" does the
# window alone; "qt" builds Qt alone; "sem-qt" does what needs no Qt (the
# library and the program, both architectures), "com-qt" the rest after it
# (the window and the installer); "pacotes" only installs the packages.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
cache=${TREVANDOR_WINDOWS_CACHE:-$HOME/.cache/trevandor-windows}
saida=$raiz/build-windows
jobs=$(nproc)
etapa=${1:-}
mkdir -p "$cache" "$saida"
# One run at a time per cache: two clones, or a test run beside another,
# would otherwise build into the same folders at once. Qt's build has a lock
# of its own, so that what needs no Qt can run beside it.
trava() { # trava FD FILE
    eval "exec $1>\"\$cache/\$2\""
    if ! flock -n "$1"; then
        echo "windows.sh: waiting for another run that holds $cache/$2"
        flock "$1"
    fi
}
if [ "$etapa" = qt ]; then trava 8 .trava-qt; else trava 9 .trava; fi

source "$raiz/tools/pacotes-debian.sh"
instala "${pacotes_windows[@]}"
[ "$etapa" = pacotes ] && exit 0

source "$raiz/tools/fonte-debian.sh"

# Prefix of the Windows dependencies of one architecture: libxml2, mbedTLS
# and GoogleTest built from source, the header-only libraries copied, with
# CMake packages for each.
dependencias() { # dependencias ARCH roda|so-constroi: GoogleTest only for the tests that run
    local arq=$1 prefixo=$cache/prefix-$1 cadeia=$raiz/packaging/windows/mingw.cmake
    export TREVANDOR_MINGW_ARCH=$1
    # LIBXML_STATIC while it compiles too: otherwise its objects ask to be
    # exported, and the library's DLL would export all of libxml2.
    if [ ! -f "$prefixo/.pronto-libxml2-estatica" ]; then
        local libxml2
        libxml2=$(fonte libxml2)
        # Built once: a build folder left from another clone would point at its toolchain file.
        rm -rf "$cache/build-libxml2-$arq"
        cmake -S "$libxml2" -B "$cache/build-libxml2-$arq" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cadeia" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixo" -DCMAKE_C_FLAGS=-DLIBXML_STATIC \
            "${libxml2_opcoes[@]}" >/dev/null
        cmake --build "$cache/build-libxml2-$arq" --target install >/dev/null
        touch "$prefixo/.pronto-libxml2-estatica"
    fi
    if [ ! -f "$prefixo/.pronto-mbedtls" ]; then
        local mbedtls
        mbedtls=$(fonte mbedtls)
        rm -rf "$cache/build-mbedtls-$arq"
        cmake -S "$mbedtls" -B "$cache/build-mbedtls-$arq" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cadeia" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixo" "${mbedtls_opcoes[@]}" >/dev/null
        cmake --build "$cache/build-mbedtls-$arq" --target install >/dev/null
        touch "$prefixo/.pronto-mbedtls"
    fi
    [ "$2" = roda ] && [ ! -f "$prefixo/.pronto-gtest" ] || return 0
    rm -rf "$cache/build-gtest-$arq"
    cmake -S /usr/src/googletest -B "$cache/build-gtest-$arq" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$cadeia" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -Dgtest_disable_pthreads=OFF \
        -DCMAKE_INSTALL_PREFIX="$prefixo" >/dev/null
    cmake --build "$cache/build-gtest-$arq" --target install >/dev/null
    touch "$prefixo/.pronto-gtest"
}

# The header-only libraries, copied from Debian's packages, with CMake
# packages of their own (Debian's point into /usr/include, which must not
# reach a Windows compiler).
cabecalhos() { # cabecalhos ARCH
    local prefixo=$cache/prefix-$1 pacote alvo versao
    mkdir -p "$prefixo/include" "$prefixo/lib/cmake/nlohmann_json" "$prefixo/lib/cmake/CLI11"
    cp -r /usr/include/nlohmann /usr/include/CLI "$prefixo/include/"
    for pacote in nlohmann_json CLI11; do
        alvo=$pacote::$pacote
        versao=$(dpkg-query -W -f='${Version}' "$([ $pacote = CLI11 ] && echo libcli11-dev || echo nlohmann-json3-dev)" |
            sed 's/[^0-9.].*//')
        cat >"$prefixo/lib/cmake/$pacote/${pacote}Config.cmake" <<EOC
if(NOT TARGET $alvo)
    add_library($alvo INTERFACE IMPORTED)
    set_target_properties($alvo PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "$prefixo/include")
endif()
EOC
        cat >"$prefixo/lib/cmake/$pacote/${pacote}ConfigVersion.cmake" <<EOC
set(PACKAGE_VERSION $versao)
string(REGEX MATCH "^[0-9]+" maior "\${PACKAGE_VERSION}")
set(PACKAGE_VERSION_COMPATIBLE FALSE)
if(NOT PACKAGE_FIND_VERSION OR (maior STREQUAL PACKAGE_FIND_VERSION_MAJOR AND NOT PACKAGE_VERSION VERSION_LESS PACKAGE_FIND_VERSION))
    set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
EOC
    done
}

# Qt for 64-bit Windows from Debian's own source (the host's version, so
# the host's moc, rcc and uic serve), shared, with only what the window
# needs (packaging/windows/qt/opcoes.cmake, an initial cache); built once,
# into the cache, keyed by version and options.
qt_cache_inicial=$raiz/packaging/windows/qt/opcoes.cmake
mapfile -t qt_opcoes < <(sed -n 's/^set(\([A-Za-z0-9_]*\) \([^ ]*\) CACHE [A-Z]* "")$/-D\1=\2/p' "$qt_cache_inicial")
qt_windows() {
    local versao chave prefixo fonteqt
    versao=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[+~-].*//')
    chave=$(printf '%s\n' "$versao" "${qt_opcoes[@]}" | sha256sum | cut -c1-12)
    prefixo=$cache/qt-$versao-$chave
    qt_prefixo=$prefixo
    [ "$etapa" = qt ] || [ -f "$prefixo/.pronto" ] || trava 8 .trava-qt
    [ -f "$prefixo/.pronto" ] && return 0
    fonteqt=$(fonte qt6-base)
    # The source tarball leaves out the tablet headers the Windows platform
    # plugin includes; Wine's (LGPL) serve, taken from its package unpacked
    # (the header Qt includes is a patch below).
    if [ ! -f "$fonteqt/src/3rdparty/wintab/wintab-wine.h" ]; then
        local wine_dev=$cache/src/wine-dev
        if [ ! -d "$wine_dev" ]; then
            (cd "$cache/src" && apt-get download -q libwine-dev >/dev/null && dpkg-deb -x libwine-dev_*.deb "$wine_dev")
        fi
        mkdir -p "$fonteqt/src/3rdparty/wintab"
        cp "$wine_dev/usr/include/wine/wine/windows/pktdef.h" "$fonteqt/src/3rdparty/wintab/"
        cp "$wine_dev/usr/include/wine/wine/windows/wintab.h" "$fonteqt/src/3rdparty/wintab/wintab-wine.h"
    fi
    # Qt's sources as this build needs them: the patches beside the
    # packaging, each said why in its head; one already applied is left.
    local correcao
    for correcao in "$raiz"/packaging/windows/qt/*.patch; do
        patch -d "$fonteqt" -p1 -R -s -f --dry-run <"$correcao" >/dev/null 2>&1 ||
            patch -d "$fonteqt" -p1 -s -f <"$correcao"
    done
    local construcao=$cache/build-qt-$versao-$chave
    TREVANDOR_MINGW_ARCH=x86_64 cmake -S "$fonteqt" -B "$construcao" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$raiz/packaging/windows/mingw.cmake" -DCMAKE_INSTALL_PREFIX="$prefixo" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -C "$qt_cache_inicial" \
        >"$cache/build-qt.log" 2>&1 || { tail -n 40 "$cache/build-qt.log"; exit 1; }
    TREVANDOR_MINGW_ARCH=x86_64 cmake --build "$construcao" -j"$jobs" >>"$cache/build-qt.log" 2>&1 \
        || { grep -B2 -A12 "error" "$cache/build-qt.log" | tail -n 60; exit 1; }
    cmake --install "$construcao" >>"$cache/build-qt.log" 2>&1
    touch "$prefixo/.pronto"
}

if [ "$etapa" = qt ]; then
    qt_windows
    echo "Qt for Windows in $qt_prefixo"
    exit 0
fi

# One Wine prefix for the run, and one wineserver kept alive across the
# tests (the tests' fixture, tests/windows/prefixo.sh, made here first).
export WINEPREFIX=$cache/wine
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export TREVANDOR_WINDOWS_CACHE=$cache
export CTEST_PARALLEL_LEVEL=$jobs CMAKE_BUILD_PARALLEL_LEVEL=$jobs
bash "$raiz/tests/windows/prefixo.sh" >/dev/null
trap 'wineserver -k 2>/dev/null || true' EXIT

# Builds the project for one architecture and, when Wine can run it, its
# tests under Wine. Where they cannot run, only the library is built: it is
# all the installer takes of that architecture.
projeto() { # projeto ARCH roda|so-constroi
    local arq=$1 dir=$saida/$1 testes=OFF
    [ "$2" = roda ] && testes=ON
    dependencias "$arq" "$2"
    cabecalhos "$arq"
    export TREVANDOR_MINGW_ARCH=$arq TREVANDOR_WINDOWS_PREFIX=$cache/prefix-$arq TREVANDOR_WINDOWS_CACHE=$cache
    local preset=windows-64
    [ "$arq" = i686 ] && preset=windows-32
    [ "$dir" = "$raiz/build-windows/$arq" ] && [ "$testes" = "$([ "$arq" = x86_64 ] && echo ON || echo OFF)" ] ||
        { echo "windows.sh: $arq $2 is not what the preset $preset builds" >&2; exit 1; }
    # Configure, build and test as the workflow says: under Wine, and what
    # the binaries declare (the DLL's exports, the program's long paths);
    # the comparison with Linux and the installers run later, by label.
    (cd "$raiz" && cmake --workflow --preset "$preset")
}

# trevandor-percurso.exe under Wine against the Linux program
# (tests/windows/como_linux.sh). The Linux one is built every time, as
# little as changed: one left from an older checkout would answer for that.
compara_programa() {
    cmake -S "$raiz" -B "$saida/nativo" -DTREVANDOR_GUI=OFF -DTREVANDOR_CAPI=OFF -DTREVANDOR_TESTS=OFF >/dev/null
    cmake --build "$saida/nativo" -j"$jobs" --target trevandor-percurso >/dev/null
    (cd "$raiz" && ctest --preset windows-linux)
}

# The installer (NSIS) and a portable zip of the same files, and an older
# installer to upgrade from; then their tests under Wine (the round trip and
# the upgrade, tests/windows).
monta_instalador() { # monta_instalador VERSION STAGED_FOLDER INSTALLER.exe
    # The uninstaller removes exactly the staged files, then the folders
    # when empty, deepest first.
    (cd "$2" && find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|' &&
        find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|') \
        >"$2.remocao.nsh"
    makensis -V2 -DVERSAO="$1" -DORIGEM="$2" -DREMOCAO="$2.remocao.nsh" -DSAIDA="$3" "$raiz/packaging/windows/trevandor.nsi"
}

instalador() {
    local versao pacote=$saida/pacote/Trevandor
    versao=$(sed -n 's/^project(Trevandor VERSION \([0-9.]*\).*/\1/p' "$raiz/CMakeLists.txt")
    rm -rf "$saida/pacote"
    # What the builds make, staged by their install rules (component
    # windows): the program, the library and its import library, the
    # header, the window; the 32-bit library under x86/. Then what comes
    # from elsewhere: the icon, the guide, Qt's DLLs from the cache.
    cmake --install "$saida/x86_64" --component windows --prefix "$pacote" >/dev/null
    cmake --install "$saida/i686" --component windows --prefix "$pacote/x86" >/dev/null
    cp "$raiz/packaging/icons/trevandor.ico" "$pacote/"
    /usr/bin/python3 "$raiz/tools/guia.py" "$raiz/docs/guia.md" "$pacote/guia"
    if [ -f "$saida/janela/trevandor.exe" ]; then
        qt_windows # already built: only names its folder
        cmake --install "$saida/janela" --component windows --prefix "$pacote" >/dev/null
        implanta_janela "$pacote"
    fi
    local binarios=("$pacote"/*.exe "$pacote"/*.dll)
    [ -d "$pacote/platforms" ] && binarios+=("$pacote"/platforms/*.dll "$pacote"/styles/*.dll)
    x86_64-w64-mingw32-strip "${binarios[@]}"
    i686-w64-mingw32-strip "$pacote/x86/libtrevandor-percurso.dll"
    local instalador=$saida/trevandor-$versao-instalador.exe zip=$saida/trevandor-$versao-portatil.zip
    # An older version to upgrade from: the same files, another number, and
    # one file the new version no longer has.
    local antigo=$saida/trevandor-0.9.0-instalador.exe antigo_pid
    rm -rf "$saida/pacote-antigo"
    mkdir -p "$saida/pacote-antigo"
    cp -r "$pacote" "$saida/pacote-antigo/"
    echo "só na versão 0.9.0" >"$saida/pacote-antigo/Trevandor/LEIA-ME-0.9.txt"
    # Each compresses on one core: both at once.
    monta_instalador 0.9.0 "$saida/pacote-antigo/Trevandor" "$antigo" &
    antigo_pid=$!
    monta_instalador "$versao" "$pacote" "$instalador"
    wait "$antigo_pid" || { echo "windows.sh: the older installer was not made" >&2; exit 1; }
    rm -f "$zip"
    (cd "$saida/pacote" && zip -q -r "$zip" Trevandor)
    echo "installer: $(stat -c %s "$instalador") bytes; zip: $(stat -c %s "$zip") bytes;" \
        "installed folder: $(du -sb "$pacote" | cut -f1) bytes"
    (cd "$raiz" && ctest --preset windows-instalador)
}

# What the window needs beside it on Windows: Qt's DLLs (LGPL: shipped as
# DLLs, with the licence), the platform and style plugins, Qt's own texts in
# Portuguese (the host's .qm files, the same Qt version), and the GCC runtime
# DLLs that Qt's plugins link.
implanta_janela() { # implanta_janela DIR
    local dir=$1
    mkdir -p "$dir/platforms" "$dir/styles" "$dir/translations"
    cp "$qt_prefixo"/bin/Qt6{Core,Gui,Widgets}.dll "$dir/"
    cp /usr/lib/gcc/x86_64-w64-mingw32/12-posix/{libstdc++-6,libgcc_s_seh-1}.dll \
        /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$dir/"
    cp "$qt_prefixo/plugins/platforms/qwindows.dll" "$dir/platforms/"
    cp "$qt_prefixo/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
    cp /usr/share/qt6/translations/qtbase_pt_BR.qm "$dir/translations/"
    cp "$(fonte qt6-base)/LICENSES/LGPL-3.0-only.txt" "$dir/LICENCA-Qt-LGPL-3.0.txt"
}

# The window for 64-bit Windows against the cross-built Qt: the program, its
# widget tests through ctest under Wine on Qt's offscreen platform, and the
# real program under Wine on a virtual display.
janela() {
    qt_windows
    dependencias x86_64 roda
    cabecalhos x86_64
    local dir=$saida/janela
    export TREVANDOR_MINGW_ARCH=x86_64 TREVANDOR_WINDOWS_PREFIX="$cache/prefix-x86_64;$qt_prefixo"
    export TREVANDOR_WINDOWS_CACHE=$cache TREVANDOR_QT_WINDOWS=$qt_prefixo
    (cd "$raiz" && cmake --preset windows-janela >/dev/null)
    cmake --build "$dir" -j"$jobs"
    # The test programs are built in the folder of the program, which gets
    # what an installed one has, and what the tests use besides.
    implanta_janela "$dir"
    cp "$qt_prefixo/bin/Qt6Test.dll" "$dir/"
    cp "$qt_prefixo/plugins/platforms/qoffscreen.dll" "$dir/platforms/"
    # Wine draws with Tahoma where Windows would; without it every text
    # falls back to a serif face.
    local fontes=$WINEPREFIX/drive_c/windows/Fonts
    [ -f "$fontes/tahoma.ttf" ] || cp /usr/share/wine/fonts/tahoma*.ttf "$fontes/"
    # Wine's desktop process starts with the first window of a session and
    # outlives it: started here, it holds no pipe of a test open. The smoke
    # test runs after, on a display and a Wine session of its own.
    (cd "$dir" && wine ./window_tests.exe --gtest_filter=Tela.EstadoInicial -platform offscreen >/dev/null 2>&1 </dev/null) || true
    # The core's tests ran in the other build already. Now and then Wine
    # fails to start a test's process at all (no output, a few hundredths
    # of a second): what failed runs once more, alone, and must pass then.
    # What Windows reads from the .exe itself is a test among them.
    { (cd "$raiz" && ctest --preset windows-janela) || (cd "$dir" && ctest --output-on-failure --no-tests=error --rerun-failed); } &&
        (cd "$raiz" && ctest --preset windows-janela-real)
    cp "$dir/windows.png" "$saida/windows.png"
}

sem_qt() {
    projeto x86_64 roda
    compara_programa
    projeto i686 so-constroi
}
case "$etapa" in
janela) janela ;;
sem-qt) sem_qt ;;
com-qt)
    [ -f "$saida/x86_64/cli/trevandor-percurso.exe" ] && [ -f "$saida/i686/capi/libtrevandor-percurso.dll" ] ||
        { echo "windows.sh: com-qt packs what sem-qt built; run that first" >&2; exit 1; }
    janela
    instalador
    ;;
"")
    sem_qt
    janela
    instalador
    ;;
*) echo "windows.sh: unknown mode $etapa" >&2; exit 2 ;;
esac
[ "$etapa" = janela ] || echo "windows: ok${etapa:+ ($etapa)}"
