#!/usr/bin/env bash
# With a window manager that frames the window, the whole window, frame
# included, opens centred on the screen.
#   centro.sh PROGRAM
set -euo pipefail
programa=$1
tmp=$(mktemp -d)
trap 'kill "${pid:-}" "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$tmp"' EXIT
falha() { echo "centro: $* ${centro:-}" >&2; exit 1; }
source "$(dirname "$0")/xvfb.sh"
inicia_xvfb
openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
espera "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'

QT_QPA_PLATFORM=xcb "$programa" >"$tmp/programa.log" 2>&1 &
pid=$!
espera "the window" acha_janela

# The frame's rectangle from the client's and the frame extents; it is
# centred once the program has placed it again with its frame known.
centro=""
centrada() {
    local extents info x y l r t b
    extents=$(xprop -id "$janela" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)
    [ -n "$extents" ] || return 1
    read -r l r t b <<<"$extents"
    info=$(xwininfo -id "$janela")
    x=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    local cx=$(( (x - l) * 2 + 925 + l + r )) cy=$(( (y - t) * 2 + 674 + t + b ))
    centro="frame $((925 + l + r))x$((674 + t + b)) at $((x - l)),$((y - t)), centre*2 = $cx,$cy"
    [ $(( cx - 1280 )) -ge -2 ] && [ $(( cx - 1280 )) -le 2 ] && [ $(( cy - 1024 )) -ge -2 ] && [ $(( cy - 1024 )) -le 2 ]
}
espera "the framed window centred" centrada
echo "$centro"
echo "centro: ok"
