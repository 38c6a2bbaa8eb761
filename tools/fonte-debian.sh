# Sourced by the build scripts that need a package's source that Debian
# ships only as source (Qt, libxml2): `fonte PACKAGE` unpacks it once under
# $cache/src and prints its folder. Needs $cache.
# Debian's source packages, through an apt configuration of our own: the
# machine's sources stay as they are. apt checks each file against the
# signed index of the mirror.
mirror=$(awk '/^URIs:/ {uri=$2} /^Suites:/ && / bookworm( |$)/ && uri != "" {print uri; exit}' \
    /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
[ -n "$mirror" ] || mirror=$(grep -hE '^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+ +bookworm +' /etc/apt/sources.list \
    /etc/apt/sources.list.d/*.list 2>/dev/null | sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{print $1; exit}' || true)
[ -n "$mirror" ] || { echo "fonte-debian.sh: no Debian mirror in this machine's apt sources" >&2; exit 1; }
apt_proprio=(-o APT::Sandbox::User=root -o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
    -o Dir::State::Lists="$cache/apt/lists")
fonte() { # fonte PACKAGE: unpacks Debian's source of PACKAGE under $cache/src, once
    local pacote=$1
    # Two callers at once (Qt's build beside the rest) share apt's lists.
    (
        flock 7
        if ! ls -d "$cache/src/$pacote"-[0-9]* >/dev/null 2>&1; then
            mkdir -p "$cache/apt/lists/partial" "$cache/src"
            echo "deb-src $mirror bookworm main" >"$cache/apt/sources.list"
            apt-get "${apt_proprio[@]}" update -q >/dev/null
            (cd "$cache/src" && apt-get "${apt_proprio[@]}" source -q "$pacote" >/dev/null)
        fi
    ) 7>"$cache/.trava-fonte"
    ls -d "$cache/src/$pacote"-[0-9]* | head -n 1
}
# libxml2 as the Windows build and the page take it: static, reading bytes
# from memory only (no network, no compression, no iconv: the encodings of
# its own), with the schemas, canonical XML and the writer the program uses.
libxml2_opcoes=(-DBUILD_SHARED_LIBS=OFF -DLIBXML2_WITH_PYTHON=OFF -DLIBXML2_WITH_PROGRAMS=OFF -DLIBXML2_WITH_TESTS=OFF
    -DLIBXML2_WITH_ICONV=OFF -DLIBXML2_WITH_ICU=OFF -DLIBXML2_WITH_LZMA=OFF -DLIBXML2_WITH_ZLIB=OFF
    -DLIBXML2_WITH_HTTP=OFF -DLIBXML2_WITH_FTP=OFF -DLIBXML2_WITH_MODULES=OFF -DLIBXML2_WITH_CATALOG=OFF
    -DLIBXML2_WITH_DOCB=OFF -DLIBXML2_WITH_HTML=OFF -DLIBXML2_WITH_LEGACY=OFF -DLIBXML2_WITH_DEBUG=OFF
    -DLIBXML2_WITH_XINCLUDE=OFF -DLIBXML2_WITH_XPTR=OFF -DLIBXML2_WITH_SCHEMATRON=OFF -DLIBXML2_WITH_ISO8859X=OFF)
# mbedTLS as the Windows build and the page take it: static, its library
# alone (no programs, no tests).
mbedtls_opcoes=(-DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DUSE_SHARED_MBEDTLS_LIBRARY=OFF
    -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DMBEDTLS_FATAL_WARNINGS=OFF)
