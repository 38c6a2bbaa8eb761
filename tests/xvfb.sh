# Sourced by the tests of the real program: bounded waits for a condition,
# and a virtual X display of its own. The caller defines falha and tmp.

# espera WHAT COMMAND...: runs COMMAND every 0.1 s until it succeeds, 10 s at most.
espera() {
    local oque=$1
    shift
    for _ in $(seq 100); do
        "$@" && return 0
        sleep 0.1
    done
    falha "timed out waiting for $oque"
}

# Starts Xvfb on a free display (-displayfd writes its number when ready),
# sets DISPLAY and xvfb (its process).
inicia_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
    xvfb=$!
    espera "Xvfb" test -s "$tmp/display"
    export DISPLAY=":$(cat "$tmp/display")"
}

# The program's main window, 925x674, once it shows: sets janela.
janela=""
acha_janela() {
    janela=$(xwininfo -root -tree 2>/dev/null | awk '/"Trevandor": \("trevandor"/ && /925x674/ {print $1; exit}')
    [ -n "$janela" ] && xwininfo -id "$janela" | grep -q IsViewable
}
