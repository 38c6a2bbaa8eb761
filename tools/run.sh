#!/usr/bin/env bash
# Installs what is missing, builds, and opens the window. Without a display
# (no DISPLAY nor WAYLAND_DISPLAY) the program runs on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
cmake -S . -B build-run -DTREVANDOR_GUI=ON -DTREVANDOR_TESTS=OFF -DTREVANDOR_BENCH=OFF
cmake --build build-run -j"$(nproc)" --target trevandor
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display here: the window opens on a virtual X display (Xvfb); stop it with Ctrl+C."
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build-run/trevandor
fi
exec build-run/trevandor
