#!/usr/bin/env bash
# Installs, on Debian 12, the packages that building and testing need
# (their list: tools/pacotes-debian.sh). Installs nothing when all are there.
set -euo pipefail
source "$(dirname "$0")/pacotes-debian.sh"
instala "${pacotes_construcao[@]}"
