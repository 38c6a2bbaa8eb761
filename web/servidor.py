#!/usr/bin/env python3
"""Serves the built page, as any static web server would, with the types
browsers insist on for modules and WebAssembly.

    python3 web/servidor.py SITE_DIR [PORT]    (PORT 0: any free one, printed)
"""
import functools
import http.server
import sys

TIPOS = {".js": "text/javascript", ".wasm": "application/wasm", ".html": "text/html; charset=utf-8",
         ".css": "text/css", ".bmp": "image/bmp", ".ico": "image/x-icon", ".png": "image/png"}


class Pedidos(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TIPOS}

    def log_message(self, *args):
        pass


def main():
    pasta = sys.argv[1]
    porta = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", porta),
                                               functools.partial(Pedidos, directory=pasta))
    print(f"http://localhost:{servidor.server_address[1]}/", flush=True)
    servidor.serve_forever()


main()
