#!/usr/bin/env python3
"""Writes trip/estradas.tsv and trip/capitais.tsv, the road data the
suggestions rank routes by, from the facts gathered in shared/data/estradas
(the 50 border pairs, the capitals) and the additions below: a short warning
for each crossing that is not a plain road, and a second crossing point
where one pair has two main crossings that different trips take.

    python3 tools/estradas.py [SHARED_DATA_DIR]

Run it again when the shared facts change (a bridge opens, a road closes)
or when an addition below does; commit both files with it."""

import csv
import os
import sys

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

LIGACOES = {"rodovia", "rodovia_restrita", "balsa", "sem_ligacao"}


def limpo(texto):
    return " ".join(texto.replace("\t", " ").split())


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
    if len(divisas) != 50 or len(capitais) != 27:
        sys.exit("expected 50 pairs and 27 capitals")

    linhas = ["# The 50 border pairs: their crossing by road, the warning the suggestions show,",
              "# the crossing points (lat,lon; the first from shared/data/estradas, others added",
              "# by tools/estradas.py), the town one side's roads reach them through (UF:lat,lon),",
              "# the highways, the date of the information and its sources.",
              "# Made by tools/estradas.py; do not edit by hand.",
              "# par\tligacao\taviso\tpontos\tacesso\trodovias\tdata\trestricao\tfontes"]
    for d in sorted(divisas, key=lambda d: d["par"]):
        par, ligacao = d["par"], d["status"]
        if ligacao not in LIGACOES:
            sys.exit(f"{par}: unknown status {ligacao}")
        if (ligacao == "rodovia") == (par in AVISOS):
            sys.exit(f"{par}: a warning for each crossing that is not a plain road, and only those")
        pontos = []
        if d["lat"] and d["lon"]:
            pontos.append(f"{float(d['lat']):.2f},{float(d['lon']):.2f}")
        elif ligacao != "sem_ligacao":
            sys.exit(f"{par}: a crossing without a point")
        rodovias = limpo(d["rodovias"])
        fontes = limpo(d["fontes"]) + " | ponto: " + limpo(como.get(par, ""))
        for p, lat, lon, estrada, onde in TRAVESSIAS:
            if p == par:
                pontos.append(f"{lat:.2f},{lon:.2f}")
                rodovias += f"; {estrada}"
                fontes += f" | ponto de {estrada}: {onde}"
        acesso = ""
        for p, lado, lat, lon, porque in ACESSOS:
            if p == par:
                if lado not in par.split("-") or acesso:
                    sys.exit(f"{par}: one access, on one of its sides")
                acesso = f"{lado}:{lat:.2f},{lon:.2f}"
                fontes += f" | acesso por {lado}: {porque}"
        linhas.append("\t".join([par, ligacao, AVISOS.get(par, ""), ";".join(pontos), acesso, rodovias,
                                 limpo(d["data_da_informacao"]), limpo(d["restricao"]), fontes]))
    with open(os.path.join(raiz, "trip", "estradas.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")

    linhas = ["# The 27 capitals, where the estimate of a route's kilometres begins and ends.",
              "# Made by tools/estradas.py from shared/data/estradas/capitais.csv; do not edit by hand.",
              "# uf\tcapital\tlat\tlon\tfonte"]
    for c in sorted(capitais, key=lambda c: c["uf"]):
        linhas.append("\t".join([c["uf"], c["capital"], f"{float(c['lat']):.2f}", f"{float(c['lon']):.2f}",
                                 limpo(c["fonte"])]))
    with open(os.path.join(raiz, "trip", "capitais.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(linhas) + "\n")
    print(f"trip/estradas.tsv: {len(divisas)} pairs; trip/capitais.tsv: {len(capitais)} capitals")


main()
