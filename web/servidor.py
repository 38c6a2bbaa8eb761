#!/usr/bin/env python3
"""Serves the built page, as any static web server would, with the types
browsers insist on for modules and WebAssembly: regular files under the
site's folder alone (a link that leads out of it is not followed), no
listings, and a bound on how long a connection may stay idle.

    python3 web/servidor.py SITE_DIR [PORT]    (PORT 0: any free one, printed)
"""
import http.server
import os
import sys
import urllib.parse

TIPOS = {".js": "text/javascript", ".wasm": "application/wasm", ".html": "text/html; charset=utf-8",
         ".css": "text/css", ".bmp": "image/bmp", ".ico": "image/x-icon", ".png": "image/png"}
# Seconds a connection may wait for a request or between its bytes.
ESPERA = float(os.environ.get("TREVANDOR_ESPERA", "10"))


class Pedidos(http.server.BaseHTTPRequestHandler):
    timeout = ESPERA
    site = ""

    def log_message(self, *args):
        pass

    def arquivo(self):
        """The regular file under the site a request names, or None."""
        caminho = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path, errors="strict")
        if "\0" in caminho:
            raise ValueError("NUL in the path")
        if caminho.endswith("/"):
            caminho += "index.html"
        # Resolved, links and all, then it must still lie under the site.
        real = os.path.realpath(os.path.join(self.site, caminho.lstrip("/")))
        if os.path.commonpath([real, self.site]) != self.site or not os.path.isfile(real):
            return None
        return real

    def responde(self, com_corpo):
        try:
            real = self.arquivo()
        except (ValueError, UnicodeDecodeError):
            self.send_error(400, "Bad Request")
            return
        if real is None:
            self.send_error(404, "Not Found")
            return
        with open(real, "rb") as f:
            corpo = f.read()
        self.send_response(200)
        self.send_header("Content-Type", TIPOS.get(os.path.splitext(real)[1], "application/octet-stream"))
        self.send_header("Content-Length", str(len(corpo)))
        self.end_headers()
        if com_corpo:
            self.wfile.write(corpo)

    def do_GET(self):
        self.responde(True)

    def do_HEAD(self):
        self.responde(False)


def main():
    Pedidos.site = os.path.realpath(sys.argv[1])
    porta = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    servidor = http.server.ThreadingHTTPServer(("127.0.0.1", porta), Pedidos)
    servidor.daemon_threads = True
    print(f"http://localhost:{servidor.server_address[1]}/", flush=True)
    servidor.serve_forever()


main()
