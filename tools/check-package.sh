#!/usr/bin/env bash
# Builds the Debian packages and checks them: their files, their
# dependencies as computed from the binaries, the desktop entry and the
# AppStream data, that the packaged program starts (smoke test on a virtual
# display); then installs the library and its development package, builds
# a tiny consumer against the installed files (pkg-config and CMake), runs
# it, and removes the packages again.
#   tools/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

if [ "$build" = build-package ]; then
    cmake --preset pacote
else
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREVANDOR_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr
fi
cmake --build "$build" -j"$(nproc)" --target trevandor trevandor-percurso trevandor_percurso trevandor_guia
(cd "$build" && rm -f ./*.deb && cpack -G DEB)
deb=$(ls "$build"/trevandor_*.deb)
biblioteca=$(ls "$build"/libtrevandor-percurso1_*.deb)
desenvolvimento=$(ls "$build"/libtrevandor-percurso-dev_*.deb)
echo "packages: $deb $biblioteca $desenvolvimento"

falha() { echo "check-package: $*" >&2; exit 1; }

conteudo=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/trevandor ./usr/bin/trevandor-percurso ./usr/share/man/man1/trevandor-percurso.1.gz \
         ./usr/share/applications/org.trevandor.Trevandor.desktop \
         ./usr/share/metainfo/org.trevandor.Trevandor.metainfo.xml \
         ./usr/share/doc/trevandor/guia.html ./usr/share/doc/trevandor/screenshot.png \
         ./usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256}/apps/org.trevandor.Trevandor.png; do
    grep -qx "$f" <<<"$conteudo" || falha "missing $f"
done
echo "files: ok"

depende=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depende"
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
    grep -q "\b$lib\b" <<<"$depende" || falha "Depends lacks $lib"
done
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || falha "wrong architecture"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
dpkg-deb -x "$deb" "$tmp"
desktop-file-validate "$tmp/usr/share/applications/org.trevandor.Trevandor.desktop"
# Pedantic: its hints are printed, its errors and warnings fail the check.
appstreamcli validate --no-net --pedantic "$tmp/usr/share/metainfo/org.trevandor.Trevandor.metainfo.xml"
if ldd "$tmp/usr/bin/trevandor" | grep -q "not found"; then
    falha "unresolved libraries: $(ldd "$tmp/usr/bin/trevandor" | grep 'not found')"
fi
if ldd "$tmp/usr/bin/trevandor-percurso" | grep -q "libQt"; then
    falha "trevandor-percurso links Qt"
fi
[ "$("$tmp/usr/bin/trevandor-percurso" sugerir RS SP)" = "SC PR" ] || falha "trevandor-percurso does not answer"
bash tests/smoke.sh "$tmp/usr/bin/trevandor" window/images/mapa.bmp

# The library and its development files.
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
versao=$(sed -n 's/^project(Trevandor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
conteudo=$(dpkg-deb -c "$biblioteca" | awk '{print $6}')
for f in "./usr/lib/$multiarch/libtrevandor-percurso.so.1" "./usr/lib/$multiarch/libtrevandor-percurso.so.$versao"; do
    grep -qx "$f" <<<"$conteudo" || falha "$biblioteca lacks $f"
done
if grep -q "include/\|\.pc$\|cmake/" <<<"$conteudo"; then falha "$biblioteca holds development files"; fi
conteudo=$(dpkg-deb -c "$desenvolvimento" | awk '{print $6}')
for f in "./usr/include/trevandor/percurso.h" "./usr/lib/$multiarch/libtrevandor-percurso.so" \
         "./usr/lib/$multiarch/pkgconfig/trevandor-percurso.pc" \
         "./usr/lib/$multiarch/cmake/TrevandorPercurso/TrevandorPercursoConfig.cmake" \
         "./usr/share/man/man3/trevandor-percurso.3.gz"; do
    grep -qx "$f" <<<"$conteudo" || falha "$desenvolvimento lacks $f"
done
echo "library Depends: $(dpkg-deb -f "$biblioteca" Depends)"
# The parser is Debian's libxml2, found by the package's computed Depends.
grep -q "libxml2" <<<"$(dpkg-deb -f "$biblioteca" Depends)" || falha "$biblioteca does not depend on libxml2"
grep -q "libxml2" <<<"$(dpkg-deb -f "$deb" Depends)" || falha "$deb does not depend on libxml2"
[ "$(dpkg-deb -f "$desenvolvimento" Depends)" = "libtrevandor-percurso1 (= $(dpkg-deb -f "$biblioteca" Version))" ] \
    || falha "$desenvolvimento Depends: $(dpkg-deb -f "$desenvolvimento" Depends)"
if grep -q "libtrevandor-percurso" <<<"$(dpkg-deb -f "$deb" Depends)"; then falha "the program package pulls in the library"; fi

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
remove() { "${sudo[@]}" dpkg --purge libtrevandor-percurso-dev libtrevandor-percurso1 >/dev/null 2>&1 || true; }
trap 'remove; rm -rf "$tmp"' EXIT
# In order: the library first, then what depends on it.
"${sudo[@]}" dpkg -i "$biblioteca"
"${sudo[@]}" dpkg -i "$desenvolvimento"
mkdir -p "$tmp/consumidor"
cp examples/exemplo.c "$tmp/consumidor/"
# shellcheck disable=SC2046
cc -std=c99 -o "$tmp/consumidor/pkgconfig" "$tmp/consumidor/exemplo.c" $(pkg-config --cflags --libs trevandor-percurso)
diff <("$tmp/consumidor/pkgconfig") examples/saida-esperada.txt || falha "the pkg-config consumer answers otherwise"
cat >"$tmp/consumidor/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(consumidor C)
find_package(TrevandorPercurso 1 REQUIRED)
add_executable(consumidor exemplo.c)
target_link_libraries(consumidor PRIVATE TrevandorPercurso::TrevandorPercurso)
EOF
cmake -S "$tmp/consumidor" -B "$tmp/consumidor/build" >/dev/null
cmake --build "$tmp/consumidor/build" >/dev/null
diff <("$tmp/consumidor/build/consumidor") examples/saida-esperada.txt || falha "the CMake consumer answers otherwise"
echo "consumers built against the installed library (pkg-config, CMake): ok"
echo "check-package: ok"

