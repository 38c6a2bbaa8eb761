#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building and testing need.
# Installs nothing when all are there already.
set -euo pipefail

packages=(
    build-essential cmake git pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n
    libgtest-dev libbenchmark-dev
    clang libclang-rt-dev valgrind
    xvfb xauth x11-utils xdotool imagemagick openbox hyperfine time
    libpugixml-dev libcli11-dev nlohmann-json3-dev libxml2-utils libxml2-dev
    dpkg-dev file desktop-file-utils appstream
    python3 fp-compiler fp-units-rtl mono-mcs mono-runtime php-cli openjdk-17-jdk-headless libjna-java
    python3-markdown
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -q
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
