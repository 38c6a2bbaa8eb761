#!/usr/bin/env bash
# Prints the folder of pugixml's source, Debian's source package unpacked
# once per machine (TREVANDOR_FONTES_CACHE, by default ~/.cache/trevandor-
# fontes): the builds of the program and the library take it as
# PUGIXML_FONTE, to compile the parser into the files that use it.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
cache=${TREVANDOR_FONTES_CACHE:-$HOME/.cache/trevandor-fontes}
mkdir -p "$cache"
source "$raiz/tools/fonte-debian.sh"
fonte pugixml
