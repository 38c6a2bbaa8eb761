#!/usr/bin/env bash
# Proves the README's two commands on a clean Debian 12 root: makes the root
# with debootstrap (unless ROOT already holds one), clones this repository
# into it, runs the test command to the end, then the run command until the
# window is up on a virtual display, and last installs the Debian package
# that the tests built and starts the installed program.
#   sudo tools/fresh-machine.sh ROOT        (MIRROR may name a Debian mirror;
#                                            else this machine's own is used)
set -euo pipefail
[ "$(id -u)" -eq 0 ] || { echo "run as root" >&2; exit 1; }
[ $# -eq 1 ] || { echo "usage: $0 ROOT" >&2; exit 2; }
raiz=$(realpath -m "$1")
repo=$(cd "$(dirname "$0")/.." && pwd)
# The mirror this machine's apt already uses for the main archive: the
# deb822 sources first, then the one-line format.
mirror_da_maquina() {
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -r "$f" ] || continue
        awk '/^URIs:/ {uri=$2} /^Suites:/ && / bookworm( |$)/ && uri != "" {print uri; exit}' "$f"
    done | head -n 1
    grep -hE '^deb +(\[[^]]*\] +)?[a-z]+://[^ ]+ +bookworm +' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null \
        | sed -E 's/^deb +(\[[^]]*\] +)?//' | awk '{print $1; exit}' || true
}
mirror=${MIRROR:-$(mirror_da_maquina | head -n 1 || true)}
[ -n "$mirror" ] || { echo "no Debian mirror in this machine's apt sources: set MIRROR" >&2; exit 1; }
inicio=$(date +%s)
passo() { printf '\n== %s (%ds)\n' "$1" $(($(date +%s) - inicio)); }

if [ ! -x "$raiz/bin/bash" ]; then
    command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
    passo "debootstrap bookworm into $raiz"
    debootstrap --variant=minbase --include=git,ca-certificates,sudo bookworm "$raiz" "$mirror"
fi

montados=()
monta() { mount --bind "$1" "$raiz$1"; montados=("$raiz$1" "${montados[@]}"); }
desmonta() { for m in "${montados[@]}"; do umount -l "$m" 2>/dev/null || true; done; }
trap desmonta EXIT
monta /proc; monta /sys; monta /dev; monta /dev/pts
cp /etc/resolv.conf "$raiz/etc/resolv.conf"

passo "clone the project"
rm -rf "$raiz/root/trevandor"
git clone -q --no-local "$repo" "$raiz/root/trevandor"
ambiente=(HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8)
dentro() { chroot "$raiz" /usr/bin/env -i "${ambiente[@]}" "$@"; }

passo "test command: bash tools/test.sh"
dentro bash -c 'cd /root/trevandor && bash tools/test.sh' > "$raiz/root/test.log" 2>&1 \
    || { tail -n 40 "$raiz/root/test.log"; echo "FAILED: the test command"; exit 1; }
tail -n 3 "$raiz/root/test.log"

esperaJanela() {
    for _ in $(seq 300); do
        if dentro env DISPLAY=:7 xwininfo -root -tree 2>/dev/null | grep -q '"Trevandor": ("trevandor"'; then
            dentro env DISPLAY=:7 xwininfo -root -tree | grep '"Trevandor": ("trevandor"'
            return 0
        fi
        sleep 1
    done
    return 1
}

passo "run command: bash tools/run.sh, until the window is up"
# Started straight from chroot (not through a function) so that $! is the
# process itself and can be stopped.
chroot "$raiz" /usr/bin/env -i "${ambiente[@]}" Xvfb :7 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; desmonta' EXIT
chroot "$raiz" /usr/bin/env -i "${ambiente[@]}" DISPLAY=:7 bash -c 'cd /root/trevandor && exec bash tools/run.sh' \
    > "$raiz/root/run.log" 2>&1 &
programa=$!
esperaJanela || { tail -n 30 "$raiz/root/run.log"; echo "FAILED: no window"; exit 1; }
kill "$programa" 2>/dev/null || true
wait "$programa" 2>/dev/null || true

passo "install the package and start the installed program"
deb=$(cd "$raiz/root/trevandor" && ls build-package/trevandor_*.deb)
dentro bash -c "cd /root/trevandor && apt-get install -y -q ./$deb" > "$raiz/root/install.log" 2>&1 \
    || { tail -n 20 "$raiz/root/install.log"; echo "FAILED: package install"; exit 1; }
dentro dpkg -L trevandor | grep -E 'bin/|\.desktop|metainfo'
chroot "$raiz" /usr/bin/env -i "${ambiente[@]}" DISPLAY=:7 trevandor >/dev/null 2>&1 &
instalado=$!
esperaJanela || { echo "FAILED: the installed program shows no window"; exit 1; }
kill "$instalado" 2>/dev/null || true
wait "$instalado" 2>/dev/null || true

passo "fresh machine: ok"
