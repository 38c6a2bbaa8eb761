# The Debian packages every step needs, in one place: sourced by setup.sh,
# web.sh and windows.sh, which install what is missing with `instala`.

# Building and testing on Linux: the program, the window, the tests, the
# sanitizers and fuzzers, the Debian package, the emitters' examples.
pacotes_construcao=(
    build-essential cmake git pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libgtest-dev libbenchmark-dev
    clang libclang-rt-dev valgrind
    xvfb xauth x11-utils xdotool imagemagick openbox hyperfine time
    libcli11-dev nlohmann-json3-dev libxml2-utils libxml2-dev libmbedtls-dev
    dpkg-dev file desktop-file-utils appstream
    python3 fp-compiler fp-units-rtl mono-mcs mono-runtime php-cli openjdk-17-jdk-headless libjna-java
    python3-markdown
)

# The page: its WebAssembly module and its guide; its tests add chromium.
pacotes_pagina=(emscripten cmake python3 python3-markdown dpkg-dev)
pacotes_pagina_testes=(chromium)

# Windows, cross-built and tested under Wine (64-bit Wine only: these
# machines' kernel runs no 32-bit x86 program, so wine32 cannot start, and
# the 32-bit DLL is built and inspected, not run).
pacotes_windows=(
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
    wine wine64 fonts-wine cmake ninja-build dpkg-dev libgtest-dev libcli11-dev nlohmann-json3-dev icoutils nsis zip
    qt6-base-dev qt6-translations-l10n xvfb xauth x11-utils xdotool imagemagick openbox python3-markdown
)

# instala PACKAGE...: installs those not installed yet (with sudo when not
# root); nothing when all are there.
instala() {
    local faltam=() p sudo=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltam+=("$p")
    done
    [ ${#faltam[@]} -eq 0 ] && return 0
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${faltam[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${faltam[@]}"
}
