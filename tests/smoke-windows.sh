#!/usr/bin/env bash
# The Windows program under Wine on a virtual X display with a window
# manager, as a person meets it: the window opens with its caption, icon and
# size; SC and PR are ticked with the mouse, SP chosen as the final unit with
# the keyboard, the check mark pressed; the red route and the green answer
# must show in a screenshot; Alt+F4 closes it, and it must end by itself.
#   smoke-windows.sh DIR_WITH_TREVANDOR_EXE [SCREENSHOT.png]
# WINEPREFIX must name a prepared Wine prefix.
set -euo pipefail
pasta=$1
saida=${2:-}
tmp=$(mktemp -d)
# Wine binds its desktop to the display of the session's first window: this
# test needs a session of its own, and leaves none bound to a display gone.
wineserver -k 2>/dev/null || true
wineserver -w
trap 'wineserver -k 2>/dev/null; kill ${wm:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$tmp"' EXIT
falha() {
    echo "smoke-windows: $*" >&2
    [ -n "${DISPLAY:-}" ] && import -window root "${TMPDIR:-/tmp}/smoke-windows-falha.png" 2>/dev/null &&
        echo "smoke-windows: the screen is in ${TMPDIR:-/tmp}/smoke-windows-falha.png" >&2
    exit 1
}
source "$(dirname "$0")/xvfb.sh"
inicia_xvfb
openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
espera "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

(cd "$pasta" && exec wine ./trevandor.exe >"$tmp/programa.log" 2>&1) &
programa=$!

janela=""
acha() {
    janela=$(xwininfo -root -tree 2>/dev/null | awk '/"Trevandor": \("trevandor.exe"/ && /925x674/ {print $1; exit}')
    [ -n "$janela" ] && xwininfo -id "$janela" | grep -q IsViewable
}
espera "the window Trevandor, 925x674" acha
xprop -id "$janela" WM_NAME | grep -q '"Trevandor"' || falha "caption: $(xprop -id "$janela" WM_NAME)"
xprop -id "$janela" _NET_WM_ICON | grep -q "Icon" || falha "the window has no icon"
echo "window $janela: caption Trevandor, 925x674, with its icon"

clica() { xdotool mousemove --window "$janela" "$1" "$2" click 1; }
conta() { # conta COLOUR: pixels of that colour in a region WxH+X+Y of the window
    import -window "$janela" "$tmp/tela.png" 2>/dev/null || return 1
    convert "$tmp/tela.png" -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
        -format '%[fx:round(mean*w*h)]' info:
}
vermelhos=0
rota() { vermelhos=$(conta 'rgb(255,0,0)' 640x605+272+8) && [ "$vermelhos" -gt 200 ]; }
verdes=0
resposta() { verdes=$(conta 'rgb(0,128,0)' 925x50+0+624) && [ "$verdes" -gt 50 ]; }

# Tick SC (item 23) and PR (item 17), choose SP with the keyboard from the
# final unit's list (reached by Tab from the route list), validate.
clica 18 $((112 + 2 + 23 * 15 + 7))
clica 18 $((112 + 2 + 17 * 15 + 7))
clica 146 500
xdotool key --window "$janela" Tab Tab End Up
clica 215 371
espera "the route drawn in red" rota
espera "the answer in green" resposta
echo "red route pixels: $vermelhos; green answer pixels: $verdes"
[ -n "$saida" ] && cp "$tmp/tela.png" "$saida"

xdotool windowactivate --sync "$janela" key alt+F4
terminou() { ! kill -0 "$programa" 2>/dev/null; }
espera "the program to end after Alt+F4" terminou
estado=0
wait "$programa" || estado=$?
[ "$estado" -eq 0 ] || falha "the program ended with status $estado: $(cat "$tmp/programa.log")"
grep -qi "exception\|unhandled\|crash" "$tmp/programa.log" && falha "the program said: $(cat "$tmp/programa.log")"
echo "smoke-windows: ok"
