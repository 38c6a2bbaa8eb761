#!/usr/bin/python3
"""The guide for the person at the desk, from Markdown to one HTML page
with its pictures beside it, for the installer, the Debian package and the
web page (Debian's python3-markdown).

    /usr/bin/python3 tools/guia.py docs/guia.md PASTA   -> PASTA/guia.html and its pictures
"""
import os
import re
import shutil
import sys

import markdown

ESTILO = """body{font-family:system-ui,"Segoe UI",sans-serif;max-width:52rem;margin:2rem auto;padding:0 1rem;
line-height:1.5;color:#1a1a1a}img{max-width:100%;height:auto;border:1px solid #ccc}
table{border-collapse:collapse}th,td{border:1px solid #bbb;padding:.3rem .5rem;vertical-align:top;text-align:left}
code,pre{background:#f3f3f3}pre{padding:.5rem;overflow-x:auto}"""


def main():
    origem, pasta = sys.argv[1], sys.argv[2]
    with open(origem, encoding="utf-8") as f:
        texto = f.read()
    corpo = markdown.markdown(texto, extensions=["tables", "fenced_code"], output_format="html")
    titulo = re.search(r"^# (.+)$", texto, re.M).group(1)
    os.makedirs(pasta, exist_ok=True)
    with open(os.path.join(pasta, "guia.html"), "w", encoding="utf-8") as f:
        f.write(f'<!DOCTYPE html>\n<html lang="pt-BR">\n<head>\n<meta charset="utf-8">\n'
                f'<meta name="viewport" content="width=device-width, initial-scale=1">\n'
                f"<title>{titulo}</title>\n<style>{ESTILO}</style>\n</head>\n<body>\n{corpo}\n</body>\n</html>\n")
    # The pictures it shows, from beside the Markdown.
    for imagem in sorted(set(re.findall(r"!\[[^\]]*\]\(([^)]+)\)", texto))):
        shutil.copy(os.path.join(os.path.dirname(origem), imagem), os.path.join(pasta, os.path.basename(imagem)))


main()
