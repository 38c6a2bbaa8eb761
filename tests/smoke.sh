#!/usr/bin/env bash
# Starts the real program on a virtual X display, waits for its window,
# checks its size, that the map and the unit labels show, ticks SC and PR,
# chooses SP as the final unit, validates, checks that a red route is drawn;
# then chooses AC, opens the suggestions menu with the right button, picks
# its first entry, answers Yes to replacing the route, validates again;
# opens the menu for AP to SP and closes it with Escape; and closes the
# program with Alt+F4 through a window manager, as a person does, and
# requires exit status 0. Every wait is for a condition, with a bound.
#   smoke.sh PROGRAM MAP_BMP [SCREENSHOT.png [MENU_RS_AC.png [MENU_AP_SP.png]]]
set -euo pipefail

programa=$1
mapa=$2
saida=${3:-}
saidaMenu=${4:-}
saidaMenu2=${5:-}
tmp=$(mktemp -d)
trap 'kill ${pid:-} ${wm:-} ${xvfb:-} 2>/dev/null || true; rm -rf "$tmp"' EXIT

# On failure, what the screen showed and what the program said.
falha() {
    echo "smoke: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "${TMPDIR:-/tmp}/smoke-falha.png" 2>/dev/null \
            && echo "smoke: the screen is in ${TMPDIR:-/tmp}/smoke-falha.png" >&2
    fi
    [ -s "$tmp/programa.log" ] && sed 's/^/program: /' "$tmp/programa.log" >&2
    exit 1
}

source "$(dirname "$0")/xvfb.sh"
inicia_xvfb

QT_QPA_PLATFORM=xcb "$programa" >"$tmp/programa.log" 2>&1 &
pid=$!

espera "the window" acha_janela

info=$(xwininfo -id "$janela")
largura=$(awk '/Width:/ {print $2}' <<<"$info")
altura=$(awk '/Height:/ {print $2}' <<<"$info")
[ "$largura" = 925 ] && [ "$altura" = 674 ] || falha "window is ${largura}x${altura}, not 925x674"
echo "window $janela: ${largura}x${altura}"

# The map shows: the picture in the window differs from the map file only
# where the labels cover it, and the labels do cover some of it.
diferentes=0
mapa_mostra() {
    import -window "$janela" "$tmp/inicio.png" 2>/dev/null || return 1
    convert "$tmp/inicio.png" -crop 640x605+272+8 +repage "$tmp/mapa-na-tela.png"
    diferentes=$(compare -metric AE "$tmp/mapa-na-tela.png" "$mapa" null: 2>&1 || true)
    [ "$diferentes" -gt 1000 ] && [ "$diferentes" -lt 30000 ]
}
espera "the map with its labels (last count of differing pixels: $diferentes)" mapa_mostra
echo "map pixels covered by labels: $diferentes"

# Red pixels of the route on the map, in a fresh screenshot.
vermelhos=0
conta_vermelhos() {
    import -window "$janela" "$tmp/tela.png" 2>/dev/null || return 1
    vermelhos=$(convert "$tmp/tela.png" -crop 640x605+272+8 +repage -fill black +opaque 'rgb(255,0,0)' \
        -fill white -opaque 'rgb(255,0,0)' -format '%[fx:round(mean*w*h)]' info:)
}
rota_desenhada() { conta_vermelhos && [ "$vermelhos" -gt "$1" ] && [ "$vermelhos" != "${2:-}" ]; }

# A window of the program's other than the main one is showing: a menu,
# or the list of a drop-down.
menu=""
acha_menu() {
    menu=""
    local id
    for id in $(xwininfo -root -tree | awk '/"Trevandor": \("trevandor"/ {print $1}'); do
        [ "$id" = "$janela" ] && continue
        xwininfo -id "$id" | grep -q "IsViewable" && menu=$id && return 0
    done
    return 1
}
sem_menu() { ! acha_menu; }

# X events reach the program in the order sent; what needs a wait is what
# they make the program show.
clica() { xdotool mousemove --window "$janela" "$1" "$2" click "${3:-1}"; }
escolhe_final() { # chooses the final unit with the keys given
    # The focus goes there by Tab from the route list (route list, starting
    # unit, final unit), so no list opens. Navigation keys, not typing: a
    # typed search would join letters typed moments before.
    clica 146 500
    xdotool key Tab Tab "$@"
}
escolhe_inicial() { clica 146 500; xdotool key Tab "$@"; }

# The open menu over the left of the window, as a person sees it, into $1.
fotografa_menu() {
    import -window root "$tmp/raiz.png"
    local x y mx my mw mh
    x=$(xwininfo -id "$janela" | awk '/Absolute upper-left X:/ {print $4}')
    y=$(xwininfo -id "$janela" | awk '/Absolute upper-left Y:/ {print $4}')
    read -r mx my mw mh < <(xwininfo -id "$menu" |
        awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} /Width:/ {w=$2} /Height:/ {h=$2}
             END {print x, y, w, h}')
    local largura=$((mx + mw + 8 - x)) altura=$((my + mh + 8 - y))
    [ "$largura" -lt 560 ] && largura=560
    [ "$altura" -lt 560 ] && altura=560
    convert "$tmp/raiz.png" -crop "${largura}x${altura}+$x+$y" +repage "$1"
}

# Tick SC (item 23) and PR (item 17) in their tick boxes, make SP the final
# unit, and validate.
clica 18 $((112 + 2 + 23 * 15 + 7))
clica 18 $((112 + 2 + 17 * 15 + 7))
escolhe_final End Up # SP, next to last
clica 215 371
espera "the route RS, SC, PR, SP drawn in red" rota_desenhada 200
echo "red route pixels: $vermelhos"
[ -n "$saida" ] && cp "$tmp/tela.png" "$saida"
antes=$vermelhos

# The suggestions menu for RS to AC, by the right button on the route list.
escolhe_final Home # AC
clica 146 420 3
espera "the suggestions menu" acha_menu
echo "menu $menu: $(xwininfo -id "$menu" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')"
[ -n "$saidaMenu" ] && fotografa_menu "$saidaMenu"

# First entry, the recommended one (SC → PR → SP → MS → MT → RO); a route is
# there, so the program asks before replacing it: answer Yes by its
# accelerator.
xdotool key Down Return
# The box is there when it shows; the keys go to it once it has the focus.
caixa=""
pergunta() {
    caixa=$(xwininfo -root -tree | awk '/"Confirmação"/ {print $1; exit}')
    [ -n "$caixa" ] && xwininfo -id "$caixa" | grep -q IsViewable
}
espera "the question to replace the route" pergunta
xdotool windowfocus --sync "$caixa"
xdotool key alt+s
# The accelerator presses the button a moment later, as a click shows.
sem_pergunta() { ! pergunta; }
espera "the question to close" sem_pergunta
clica 215 371
espera "the suggested route from RS to AC drawn in red" rota_desenhada 200 "$antes"
echo "red pixels of the suggested route: $vermelhos"

# The menu for AP to SP, where every route starts with a barge; Escape
# closes it.
escolhe_inicial Home Down Down Down # AP
escolhe_final End Up # SP
clica 146 420 3
espera "the suggestions menu from AP to SP" acha_menu
[ -n "$saidaMenu2" ] && fotografa_menu "$saidaMenu2"
xdotool key Escape
espera "the menu to close" sem_menu

# Close it as a person does: Alt+F4 through a window manager, which asks the
# program to close its window; the program must then end by itself, with 0.
openbox --sm-disable >"$tmp/wm.log" 2>&1 &
wm=$!
espera "the window manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
gerenciada() { xprop -id "$janela" _NET_FRAME_EXTENTS 2>/dev/null | grep -q "="; }
espera "the window manager to frame the window" gerenciada
xdotool windowactivate --sync "$janela" key alt+F4
terminou() { ! kill -0 "$pid" 2>/dev/null; }
espera "the program to end after Alt+F4" terminou
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || falha "the program ended with status $status"
echo "smoke: ok"
