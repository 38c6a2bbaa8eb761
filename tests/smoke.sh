#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits for its window,
# checks its size, that the map and the unit labels show, ticks SC and PR,
# chooses SP as the final unit, validates, checks that a red route is drawn,
# and closes the program.
#   smoke.sh PROGRAM MAP_BMP [SCREENSHOT.png]
set -euo pipefail

programa=$1
mapa=$2
saida=${3:-}
tmp=$(mktemp -d)
trap 'kill "${pid:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT

falha() { echo "smoke: $*" >&2; exit 1; }

# -displayfd picks a free display number and writes it when ready.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.1; done
[ -s "$tmp/display" ] || falha "Xvfb did not start"
export DISPLAY=":$(cat "$tmp/display")"

QT_QPA_PLATFORM=xcb "$programa" >"$tmp/programa.log" 2>&1 &
pid=$!

janela=""
for _ in $(seq 100); do
    janela=$(xwininfo -root -tree 2>/dev/null | awk '/"Trevandor": \("trevandor"/ {print $1; exit}')
    [ -n "$janela" ] && break
    sleep 0.1
done
[ -n "$janela" ] || { cat "$tmp/programa.log"; falha "no window appeared"; }
sleep 0.5 # first paint

info=$(xwininfo -id "$janela")
largura=$(awk '/Width:/ {print $2}' <<<"$info")
altura=$(awk '/Height:/ {print $2}' <<<"$info")
[ "$largura" = 925 ] && [ "$altura" = 674 ] || falha "window is ${largura}x${altura}, not 925x674"
echo "window $janela: ${largura}x${altura}"

import -window "$janela" "$tmp/inicio.png"
# The map shows: the picture in the window differs from the map file only
# where the labels cover it, and the labels do cover some of it.
convert "$tmp/inicio.png" -crop 640x605+272+8 +repage "$tmp/mapa-na-tela.png"
diferentes=$(compare -metric AE "$tmp/mapa-na-tela.png" "$mapa" null: 2>&1 || true)
echo "map pixels covered by labels: $diferentes"
[ "$diferentes" -gt 1000 ] || falha "the labels do not show ($diferentes pixels differ)"
[ "$diferentes" -lt 30000 ] || falha "the map does not show ($diferentes pixels differ)"

# Tick SC (item 23) and PR (item 17) in their tick boxes, make SP the final
# unit by typing it into the focused drop-down list, and validate.
clica() { xdotool mousemove --window "$janela" "$1" "$2" click 1; sleep 0.2; }
clica 18 $((112 + 2 + 23 * 15 + 7))
clica 18 $((112 + 2 + 17 * 15 + 7))
clica 90 68
xdotool key Escape
sleep 0.2
xdotool type --delay 50 SP
sleep 0.3
clica 215 371
sleep 0.5
import -window "$janela" "$tmp/valido.png"
vermelhos=$(convert "$tmp/valido.png" -crop 640x605+272+8 +repage -fill black +opaque 'rgb(255,0,0)' \
    -fill white -opaque 'rgb(255,0,0)' -format '%[fx:round(mean*w*h)]' info:)
echo "red route pixels: $vermelhos"
[ "$vermelhos" -gt 200 ] || falha "no route was drawn"
[ -n "$saida" ] && cp "$tmp/valido.png" "$saida"

kill -TERM "$pid"
wait "$pid" 2>/dev/null || true
echo "smoke: ok"
