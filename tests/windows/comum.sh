# Sourced by the Windows tests: each runs under Wine in the prefix that
# WINEPREFIX names, and is judged by the line it prints last.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX must name a prepared Wine prefix}"
export WINEDEBUG=-all
falha() {
    echo "$teste: $*" >&2
    exit 1
}

versao_instalada() {
    wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevandor' /v DisplayVersion 2>/dev/null |
        tr -d '\r' | awk '/DisplayVersion/ {print $NF}'
}

# The silent uninstaller of the install in DIR, which must leave only the
# user's notas.txt there, and no Start-menu entry.
desinstala_deixando_notas() { # desinstala_deixando_notas DIR
    wine "$1/desinstalar.exe" /S >/dev/null 2>&1 </dev/null || true
    # The uninstaller runs again from a copy of itself and returns at once:
    # waited for by what it leaves.
    local i
    for i in $(seq 100); do
        [ "$(ls -A "$1")" = notas.txt ] && break
        sleep 0.2
    done
    [ "$(ls -A "$1")" = notas.txt ] || falha "the uninstaller left $(ls -A "$1")"
    [ ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevandor" ] ||
        falha "the Start-menu entry is still there"
}

# What an install leaves, gone: each test starts from a prefix without one,
# and leaves none when it fails halfway.
limpa_instalacao() {
    wine reg delete 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevandor' /f >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX/drive_c/Program Files/Trevandor" "$WINEPREFIX/drive_c/Dados" "$WINEPREFIX/drive_c/OutraPasta" \
        "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Trevandor"
}
