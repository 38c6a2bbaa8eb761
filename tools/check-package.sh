#!/usr/bin/env bash
# Builds the Debian package and checks it: its files, its dependencies as
# computed from the binary, the desktop entry and the AppStream data, and
# that the packaged program starts (smoke test on a virtual display).
#   tools/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-package}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTREVANDOR_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target trevandor trevandor-percurso
(cd "$build" && rm -f ./*.deb && cpack -G DEB)
deb=$(ls "$build"/trevandor_*.deb)
echo "package: $deb"

falha() { echo "check-package: $*" >&2; exit 1; }

conteudo=$(dpkg-deb -c "$deb" | awk '{print $6}')
for f in ./usr/bin/trevandor ./usr/bin/trevandor-percurso ./usr/share/man/man1/trevandor-percurso.1.gz \
         ./usr/share/applications/org.trevandor.Trevandor.desktop \
         ./usr/share/metainfo/org.trevandor.Trevandor.metainfo.xml \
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
echo "check-package: ok"
