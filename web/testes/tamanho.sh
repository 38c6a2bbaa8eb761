#!/usr/bin/env bash
# What a visitor downloads, as a server that compresses sends it: the page's
# own files (the guide beside it, in guia/, only when it is opened), within
# 1 MiB compressed.
#   web/testes/tamanho.sh SITE
set -euo pipefail
site=$1
total=0
for f in "$site"/*; do
    [ -f "$f" ] && total=$((total + $(gzip -9 -c "$f" | wc -c)))
done
echo "page: $(find "$site" -maxdepth 1 -type f -exec du -cb {} + | tail -n 1 | cut -f1) bytes, $total bytes compressed (gzip -9); guide: $(du -sb "$site/guia" | cut -f1) bytes"
[ "$total" -le $((1024 * 1024)) ] || { echo "tamanho: the page is over 1 MiB compressed" >&2; exit 1; }
echo "tamanho: ok"
