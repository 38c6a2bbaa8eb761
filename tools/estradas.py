#!/usr/bin/env python3
"""Writes trip/estradas.tsv, trip/travessias.tsv and trip/capitais.tsv, the
road data the suggestions rank routes by, from the facts gathered in
shared/data/estradas (the 50 border pairs, the crossings of each border, the
capitals) and the additions below: a short warning for each border that is
not a plain road, and crossings placed by us where the shared table has none.

Every crossing of a border becomes one row of trip/travessias.tsv: where it
is (the point of the border, as the map's outlines in shared/geo draw it,
that makes the way between the seats of the towns on each side shortest,
the towns matched to the IBGE table by name and unit), the highway, the towns, and whether trucks use it. Those
they cannot (a barge on a border with roads, unpaved or unconfirmed paving,
closed, limited in weight) stay in the table, marked, and the model leaves
them out.

    python3 tools/estradas.py [SHARED_DATA_DIR [OUTLINES_DIR]]

Run it again when the shared facts change (a bridge opens, a road closes)
or when an addition below does; commit both files with it."""

import csv
import json
import math
import os
import re
import sys
import unicodedata

# The warning shown beside a route, for each pair whose crossing is not a
# plain road. Short: the pair, then what the truck meets there.
AVISOS = {
    "AC-AM": "BR-317 com trechos de terra",
    "AM-MT": "sem ligação por estrada",
    "AM-PA": "BR-230 de terra, com balsas",
    "AM-RO": "BR-319 com restrição de peso",
    "AM-RR": "BR-174 com tráfego restrito à noite (TI Waimiri-Atroari)",
    "AP-PA": "só por balsa (rio Jari)",
    "MT-TO": "sem estrada: só por balsa (rio Araguaia)",
    "PA-RR": "sem ligação por estrada",
    "PI-TO": "sem ligação por estrada",
}

# Second crossings, where the route a truck takes between two units depends
# on where it comes from: (pair, lat, lon, highways, how it was placed).
# Placed by us between the towns at each end of the bridge; the highways and
# towns are those named in the shared facts or its notes.
TRAVESSIAS = [
    ("MG-SP", -20.03, -47.76, "BR-050 (ponte do rio Grande, Delta–Igarapava)",
     "entre as sedes de Delta (MG) e Igarapava (SP)"),
    ("PR-SP", -22.98, -49.87, "BR-153 (ponte do rio Paranapanema, Jacarezinho–Ourinhos)",
     "entre as sedes de Jacarezinho (PR) e Ourinhos (SP)"),
    ("MS-PR", -23.36, -53.75, "BR-487 (ponte de Porto Camargo)",
     "na ponte de Porto Camargo sobre o rio Paraná, entre Icaraíma (PR) e Naviraí (MS), travessia citada nos fatos"),
    ("MS-SP", -21.77, -52.07, "BR-267 (ponte Maurício Joppert)",
     "entre as sedes de Bataguassu (MS) e Presidente Epitácio (SP), ponte citada nas notas"),
    ("PR-SC", -25.99, -48.85, "BR-376/BR-101 (Tijucas do Sul–Garuva)",
     "na BR-101 junto à sede de Garuva (SC), travessia citada nos fatos"),
    ("RS-SC", -28.17, -50.88, "BR-116 (ponte do rio Pelotas, Vacaria–Lages)",
     "na BR-116 sobre o rio Pelotas, entre Vacaria (RS) e Capão Alto (SC), travessia citada nas notas"),
    ("MG-RJ", -21.87, -42.70, "BR-116 (Além Paraíba–Sapucaia)",
     "entre as sedes de Além Paraíba (MG) e Sapucaia (RJ); BR-116 citada nos fatos"),
    ("MA-PA", -1.80, -46.31, "BR-316 (rio Gurupi)",
     "na BR-316 sobre o rio Gurupi, entre Boa Vista do Gurupi (MA) e Cachoeira do Piriá (PA); BR-316 citada nos fatos"),
    ("GO-MG", -17.00, -47.24, "BR-040 (Cristalina–Paracatu)",
     "entre as sedes de Cristalina (GO) e Paracatu (MG), na BR-040 de Brasília a Belo Horizonte; sem ela a "
     "estimativa Brasília–Belo Horizonte passava por Itumbiara (BR-153), 49 % acima da tabela de distâncias"),
    ("MT-PA", -9.67, -50.73, "BR-158 (Vila Rica–Santana do Araguaia)",
     "entre as sedes de Vila Rica (MT) e Santana do Araguaia (PA), na BR-158 pelo leste do MT; sem ela todo "
     "caminho do MT ao leste do PA passava pela BR-163 na serra do Cachimbo"),
]

# Where every road from one side reaches a crossing through one town, far
# from the straight line: (pair, side, lat, lon, why). The estimate goes
# through that town on that side.
ACESSOS = [
    ("AM-PA", "AM", -7.51, -63.02,
     "a BR-230 chega ao PA por Humaitá (AM), onde cruza a BR-319 para Manaus (notas: BR-230 Humaitá–Apuí; "
     "ponto na sede de Humaitá)"),
]

# Crossings the shared table of crossings marks unusable that a later shared
# fact opens again: (pair, highway, what was read).
REABERTAS = {
    ("MA-TO", "BR-226"): "nova ponte JK (630 m) entregue em 22/12/2025 (divisas-rodoviarias.csv: "
                         "https://portalveredao.com.br/ponte-jk-inaugurada-ligacao-maranhao-tocantins)",
}

# Crossings the shared table lacks, placed by us: (pair, town of the first
# unit or "", town of the second or "", highway, why, the date of the latest
# fact read, sources). Between the seats of the towns named.
ADICOES = [
    ("GO-MT", "Aruanã", "Cocalinho", "GO-173 / MT-326 (Ponte do Cocalinho, rio Araguaia, 577 m, com pedágio)",
     "ponte inaugurada com pedágio; encurta a viagem de quem vai ou vem do Tocantins sem passar por Barra do Garças",
     "2026-12",
     "http://www.opopular.com.br/editorias/cidade/ponte-sobre-o-rio-araguaia-e-que-liga-aruan%C3%A3-go-a-cocalinho-mt-%C3%A9-inaugurada-com-ped%C3%A1gio-de-r-10-1.1317261"),
    ("CE-PI", "Chaval", "", "BR-402 (Ponte do Retiro, km 99)",
     "a ponte da divisa PI/CE na BR-402, que liga Parnaíba a Chaval, Camocim e Jericoacoara; interditada em 04/2017 e "
     "08/2017 para obras; em 2021 a BR-402 ganhou revitalização e alargamento de pontes; em 05/2022 a PRF desviou o "
     "acesso pela PI-116 durante a cheia da Lagoa do Portinho",
     "2022-05",
     "http://g1.globo.com/pi/piaui/noticia/apos-interdicao-de-ponte-desvio-aumenta-ligacao-entre-litorais-do-pi-e-ce-em-120-km.ghtml"
     " | http://www.portalodia.com/noticias/piaui/ponte-do-retiro,-que-liga-piaui-ao-ceara,-sera-interditada-303974.html"
     " | https://www.portalodia.com/noticias/piaui/rodovia-que-liga-delta-do-parnaiba-a-jericoacara-ganhara-revitalizacao-387293.html"
     " | https://portalodia.com/noticias/piaui/trecho-da-br-402,-em-parnaiba,-e-interditado-devido-cheia-da-lagoa-do-portinho-392350.html"),
    ("CE-PI", "Viçosa do Ceará", "Cocal", "BR-343 e rodovias estaduais (Cocal–Viçosa do Ceará)",
     "a rota que a PRF indicou a caminhões, carretas e ônibus de Parnaíba ao Ceará durante as obras da ponte do Retiro",
     "2017-08",
     "http://www.portalodia.com/noticias/piaui/ponte-do-retiro,-que-liga-piaui-ao-ceara,-sera-interditada-303974.html"
     " | https://www.noticiaaovivo.com/2017/04/estrada-que-liga-litoral-do-piaui-ao.html"),
    ("BA-PE", "Abaré", "Belém do São Francisco", "BR-116 (ponte do Ibó)",
     "a ponte do Ibó, na BR-116 entre o distrito de Ibó de Abaré (BA) e o de Belém do São Francisco (PE), aberta em "
     "2008; mais de mil veículos por dia, caminhões de carga do Sul e do Sudeste ao Norte e ao Nordeste",
     "2013-10",
     "https://fmsertanejadeabare.com.br/noticias/brasil/588981"
     " | https://transportesptbr.blogspot.com/2013/10/ponte-do-ibo-reduz-em-200-km-viagem-por.html"
     " | https://carlosbritto.com/ponte-de-ibo"),
    ("MG-RJ", "", "Itaperuna", "BR-356",
     "a BR-356/RJ começa na divisa MG/RJ e chega ao contorno de Itaperuna no km 31 (DNIT); é uma das ligações "
     "entre Minas e o Rio por Itaperuna",
     "2024-03",
     "http://docplayer.com.br/16508685-Projeto-executivo-de-engenharia-para-implantacao-do-contorno-de-itaperuna.html"
     " | https://odia.ig.com.br/itaperuna/2024/03/6814970-transito-interrompido-na-br-356-e-na-rj-116.html"),
    ("MG-SP", "", "Icém", "BR-153 (Transbrasiliana)",
     "a BR-153 entra em São Paulo por Icém, vinda de Minas Gerais; duplicação de Icém a São José do Rio Preto "
     "iniciada em 08/2025",
     "2026-01",
     "https://g1.globo.com/sp/sao-jose-do-rio-preto-aracatuba/noticia/2026/01/12/"
     "trevo-de-acesso-a-icem-e-interditado-para-obras-de-duplicacao-da-br-153.ghtml"),
]

LIGACOES = {"rodovia", "rodovia_restrita", "balsa", "sem_ligacao"}


def limpo(texto):
    return " ".join(texto.replace("\t", " ").split())


def chave(nome):
    """A town's name as the tables may spell it: no accents, case or apostrophes."""
    nome = unicodedata.normalize("NFKD", nome)
    nome = "".join(c for c in nome if not unicodedata.combining(c)).lower()
    return " ".join(nome.replace("'", " ").replace("-", " ").split())


def municipios(raiz):
    sedes = {}
    with open(os.path.join(raiz, "catalog", "municipios-coordenadas.csv"), encoding="utf-8") as f:
        for l in csv.DictReader(f):
            sedes[l["codigo_ibge"]] = (float(l["latitude"]), float(l["longitude"]))
    tabela = {}
    with open(os.path.join(raiz, "catalog", "municipios-ibge.tsv"), encoding="utf-8") as f:
        for linha in f:
            if linha.startswith("#") or not linha.strip():
                continue
            codigo, uf, nome = linha.rstrip("\n").split("\t")
            tabela[(uf, chave(nome))] = (codigo, nome, sedes[codigo])
    return tabela


# Spellings of the shared table that the IBGE table writes otherwise.
GRAFIAS = {("MA", "barao de grajau"): "barao de grajau"}


def lado(texto, uf, tabela):
    """The town a side names, or None when the source did not read it (a
    guess in brackets is not a reading)."""
    texto = texto.strip()
    if not texto or texto.startswith("("):
        return None
    nome = re.sub(r"\s*\(.*\)\s*$", "", texto).split(" / ")[0].strip()
    k = GRAFIAS.get((uf, chave(nome)), chave(nome))
    if (uf, k) not in tabela:
        sys.exit(f"{nome} ({uf}): not in the IBGE table")
    return tabela[(uf, k)]


def motivo(tipo, pavimentada, notas):
    """Why trucks do not use a crossing, or "" when they do."""
    tipo, pavimentada = tipo.lower(), pavimentada.lower()
    if tipo.startswith("balsa") or "-> balsa" in tipo:
        return "só por balsa"
    if "em construção" in tipo or "em implantação" in tipo or "em obra" in pavimentada:
        return "em obra"
    if "interditada" in pavimentada:
        return "interditada"
    if "10 t" in notas:
        return "limitada a 10 t"
    if pavimentada.startswith("não"):
        return "sem asfalto"
    if not pavimentada.startswith("sim"):
        return "asfalto não confirmado"
    return ""


def contornos(geo):
    """The outline of each unit (lat, lon), from the map's boundary data."""
    unidades = {}
    for nome_ in sorted(os.listdir(geo)):
        achado = re.fullmatch(r"BR-([A-Z]{2})\.json", nome_)
        if not achado:
            continue
        with open(os.path.join(geo, nome_), encoding="utf-8") as f:
            g = json.load(f)["geometry"]
        poligonos = [g["coordinates"]] if g["type"] == "Polygon" else g["coordinates"]
        unidades[achado[1]] = [(lat, lon) for poligono in poligonos for anel in poligono for lon, lat in anel]
    return unidades


def divisa(contorno, ua, ub):
    """The points of ua's outline within 3 km of ub's: their border."""
    perto = {}
    for lat, lon in contorno[ub]:
        perto.setdefault((round(lat * 20), round(lon * 20)), []).append((lat, lon))
    linha = []
    for q in contorno[ua]:
        celula = (round(q[0] * 20), round(q[1] * 20))
        if any(distancia(q, r) < 3 for i in (-1, 0, 1) for j in (-1, 0, 1)
               for r in perto.get((celula[0] + i, celula[1] + j), ())):
            linha.append(q)
    return linha


def ponto(a, b, linha):
    """Where the border is crossed between the seats of the towns on each
    side: the point of the border that makes the way from one seat to the
    other shortest, or the one nearest the one seat known. A seat may lie
    far from the river or the line the border follows."""
    sedes = [m[2] for m in (a, b) if m]
    if not sedes:
        return None
    return min(linha, key=lambda q: sum(distancia(s, q) for s in sedes))


def nome(m, uf):
    return f"{m[1]} ({uf})" if m else ""


def distancia(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * 6371.0 * math.asin(math.sqrt(h))


def main():
    dados = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "shared",
                                                                "data", "estradas")
    raiz = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    with open(os.path.join(dados, "divisas-rodoviarias.csv"), encoding="utf-8") as f:
        divisas = list(csv.DictReader(f))
    with open(os.path.join(dados, "divisas-rodoviarias-coordenadas.csv"), encoding="utf-8") as f:
        como = {l["par"]: l["como_obtido"] for l in csv.DictReader(f)}
    with open(os.path.join(dados, "capitais.csv"), encoding="utf-8") as f:
        capitais = list(csv.DictReader(f))
    with open(os.path.join(dados, "travessias.tsv"), encoding="utf-8") as f:
        compartilhadas = list(csv.DictReader(f, delimiter="\t"))
    if len(divisas) != 50 or len(capitais) != 27:
        sys.exit("expected 50 pairs and 27 capitals")
    tabela = municipios(raiz)
    geo = sys.argv[2] if len(sys.argv) > 2 else os.path.join(dados, "..", "..", "geo", "natural-earth-admin1-BR")
    contorno = contornos(geo)
    linhas_da_divisa = {}

    def linha(par):
        if par not in linhas_da_divisa:
            linhas_da_divisa[par] = divisa(contorno, *par.split("-"))
            if not linhas_da_divisa[par]:
                sys.exit(f"{par}: no common border in the map's outlines")
        return linhas_da_divisa[par]
    status = {d["par"]: d["status"] for d in divisas}

    # Each crossing: its pair, point, why trucks do not use it ("" when they
    # do), highway, the towns at each end as written and their IBGE codes,
    # kind, confidence, date and sources.
    travessias = []

    def principal(texto):
        """The first highway a crossing names: the one it is."""
        achada = re.search(r"\b[A-Z]{2,3}-\d{2,3}\b", texto)
        return achada[0] if achada else None

    def acrescenta(t):
        for c in travessias:
            if (c["par"] == t["par"] and c["porque"] == "municípios não lidos" and t["ponto"] and not t["porque"]
                    and principal(t["rodovia"]) == principal(c["rodovia"])):
                # A later reading names the towns of a crossing the table had none for.
                c.update(ponto=t["ponto"], porque="", lugares=t["lugares"], codigos=t["codigos"],
                         data=max(c["data"], t["data"]), fontes=c["fontes"] + " | " + t["fontes"])
                return
            if c["par"] != t["par"] or c["porque"]:
                continue
            perto = not t["ponto"] or distancia(c["ponto"], t["ponto"]) < 60
            mesma = not t["porque"] and perto and principal(t["rodovia"]) and principal(t["rodovia"]) == principal(c["rodovia"])
            if mesma or (t["ponto"] and not t["porque"] and distancia(c["ponto"], t["ponto"]) < 1):
                # The same crossing, read again: the first point stays, the towns read are kept.
                if t["codigos"] and not c["codigos"]:
                    c.update(lugares=t["lugares"], codigos=t["codigos"], confianca=t["confianca"])
                c["data"] = max(c["data"], t["data"])  # year first: the latest read
                c["fontes"] += " | " + t["fontes"]
                return
        if not t["ponto"]:
            t["porque"] = t["porque"] or "municípios não lidos"
        travessias.append(t)

    def travessia(par, p, porque, rodovia, lugares, codigos, tipo, confianca, data, fontes):
        return dict(par=par, ponto=p, porque=porque, rodovia=limpo(rodovia), lugares=limpo(lugares), codigos=codigos,
                    tipo=limpo(tipo), confianca=confianca, data=data, fontes=limpo(fontes))

    def lugares(ma, ua, mb, ub):
        return " – ".join(n for n in (nome(ma, ua), nome(mb, ub)) if n)

    def codigos(*ms):
        return " ".join(m[0] for m in ms if m)

    # The crossings every pair had: the shared facts' point, then ours.
    for d in sorted(divisas, key=lambda d: d["par"]):
        par = d["par"]
        if d["lat"] and d["lon"]:
            # The shared point is the first highway's; the others get their own rows.
            acrescenta(travessia(par, (float(d["lat"]), float(d["lon"])), "", d["rodovias"].split(";")[0],
                                 d["cidades_na_divisa"], "",
                                 "rodovia", "", limpo(d["data_da_informacao"]),
                                 limpo(d["fontes"]) + " | ponto: " + limpo(como.get(par, ""))))
        for p, lat, lon, estrada, onde in TRAVESSIAS:
            if p == par:
                entre = re.search(r"entre as sedes de (.+?) \((..)\) e (.+?) \((..)\)", onde)
                ms = sorted([(entre[2], lado(entre[1], entre[2], tabela)), (entre[4], lado(entre[3], entre[4], tabela))]) \
                    if entre else []
                acrescenta(travessia(par, (lat, lon), "", estrada, lugares(ms[0][1], ms[0][0], ms[1][1], ms[1][0]) if ms else "",
                                     codigos(*(m for _, m in ms)), "rodovia", "", limpo(d["data_da_informacao"]),
                                     "ponto: " + onde))
    for t in compartilhadas:
        ua, ub = t["uf_a"], t["uf_b"]
        par = "-".join(sorted((ua, ub)))
        if par not in status:
            sys.exit(f"{par}: not a border")
        ma, mb = lado(t["municipio_a"], ua, tabela), lado(t["municipio_b"], ub, tabela)
        if ua > ub:
            ma, mb, ua, ub = mb, ma, ub, ua
        porque = motivo(t["tipo"], t["pavimentada"], t["notas"])
        for (p, rodovia), lido in REABERTAS.items():
            if p == par and rodovia == principal(t["rodovias"]):
                porque, t["notas"] = "", (t["notas"] + " | " if t["notas"] else "") + lido
        if not porque and status[par] != "rodovia":
            porque = "divisa sem estrada comum"
        acrescenta(travessia(par, ponto(ma, mb, linha(par)), porque, t["rodovias"], lugares(ma, ua, mb, ub), codigos(ma, mb),
                             t["tipo"], t["confianca"], "2026-12",
                             t["fontes"] + (" | " + t["notas"] if t["notas"] else "")))
    for par, a, b, rodovia, porque, data, fontes in ADICOES:
        ua, ub = par.split("-")
        ma, mb = lado(a, ua, tabela), lado(b, ub, tabela)
        acrescenta(travessia(par, ponto(ma, mb, linha(par)), "", rodovia, lugares(ma, ua, mb, ub), codigos(ma, mb), "ponte", "C1",
                             data, porque + " | " + fontes))

    linhas = ["# The 50 border pairs: their crossing by road, the warning the suggestions show,",
              "# the town one side's roads reach its crossings through (UF:lat,lon), the highways,",
              "# the date of the information and its sources. The crossings are in trip/travessias.tsv.",
              "# Made by tools/estradas.py; do not edit by hand.",
              "# par\tligacao\taviso\tacesso\trodovias\tdata\trestricao\tfontes"]
    for d in sorted(divisas, key=lambda d: d["par"]):
        par, ligacao = d["par"], d["status"]
        if ligacao not in LIGACOES:
            sys.exit(f"{par}: unknown status {ligacao}")
        if (ligacao == "rodovia") == (par in AVISOS):
            sys.exit(f"{par}: a warning for each crossing that is not a plain road, and only those")
        usadas = [t for t in travessias if t["par"] == par and not t["porque"]]
        if (ligacao == "sem_ligacao") != (not usadas):
            sys.exit(f"{par}: a crossing for each border with a road, and none for the others")
        rodovias = limpo(d["rodovias"])
        fontes = limpo(d["fontes"]) + " | ponto: " + limpo(como.get(par, ""))
        acesso = ""
        for p, lado_, lat, lon, porque in ACESSOS:
            if p == par:
                if lado_ not in par.split("-") or acesso:
                    sys.exit(f"{par}: one access, on one of its sides")
                acesso = f"{lado_}:{lat:.2f},{lon:.2f}"
                fontes += f" | acesso por {lado_}: {porque}"
        linhas.append("\t".join([par, ligacao, AVISOS.get(par, ""), acesso, rodovias,
                                 limpo(d["data_da_informacao"]), limpo(d["restricao"]), fontes]))
    with open(os.path.join(raiz, "trip", "estradas.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")

    linhas = ["# Every crossing of each border: where it is (lat,lon: where the border is crossed between",
              "# the seats of the towns on each side, or as the source placed it), why trucks do not use it (empty: they do),",
              "# the highway, the places at each end as written and the IBGE codes of the towns read,",
              "# its kind, the confidence of the source (C2, C1, NC), the date and the sources.",
              "# Made by tools/estradas.py; do not edit by hand.",
              "# par\tponto\tnao_usada\trodovia\tlugares\tcodigos\ttipo\tconfianca\tdata\tfontes"]
    for t in sorted(travessias, key=lambda t: (t["par"], bool(t["porque"]))):
        p = f"{t['ponto'][0]:.2f},{t['ponto'][1]:.2f}" if t["ponto"] else ""
        linhas.append("\t".join([t["par"], p, t["porque"], t["rodovia"], t["lugares"], t["codigos"], t["tipo"],
                                 t["confianca"], t["data"], t["fontes"]]))
    with open(os.path.join(raiz, "trip", "travessias.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")

    linhas = ["# The 27 capitals, where the estimate of a route's kilometres begins and ends.",
              "# Made by tools/estradas.py from shared/data/estradas/capitais.csv; do not edit by hand.",
              "# uf\tcapital\tlat\tlon\tfonte"]
    for c in sorted(capitais, key=lambda c: c["uf"]):
        linhas.append("\t".join([c["uf"], c["capital"], f"{float(c['lat']):.2f}", f"{float(c['lon']):.2f}",
                                 limpo(c["fonte"])]))
    with open(os.path.join(raiz, "trip", "capitais.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")
    usadas = sum(1 for t in travessias if not t["porque"])
    print(f"trip/estradas.tsv: {len(divisas)} pairs; trip/travessias.tsv: {len(travessias)} crossings, "
          f"{usadas} used; trip/capitais.tsv: {len(capitais)} capitals")


main()
