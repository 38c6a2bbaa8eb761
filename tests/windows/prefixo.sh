#!/usr/bin/env bash
# The Wine prefix every test of a Windows build runs in (a CTest fixture):
# made once, with one wineserver kept alive across the tests, so each
# program does not pay Wine's start again; Wine's own services started
# here hold no pipe of a test open.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name the Wine prefix}"
export WINEDEBUG=-all WINEDLLOVERRIDES=${WINEDLLOVERRIDES-"mscoree,mshtml="}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wine wineboot --init >/dev/null 2>&1 || true
    wineserver -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "prefixo: Wine did not set up $WINEPREFIX" >&2; exit 1; }
fi
wineserver -p 2>/dev/null || true # one may be running already
wine cmd /c ver >/dev/null 2>&1 </dev/null
echo "prefixo: ok"
