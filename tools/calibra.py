#!/usr/bin/env python3
"""Writes trip/fatores.tsv, the road factor of each unit: how much longer
its roads are than the straight lines the estimate draws across it. Fitted
to the road km between capitals (trip/distancias-capitais.tsv) by least
squares on the relative error, pulled towards 1.18 so that a unit with
few pairs keeps a plain factor.

    python3 tools/calibra.py

The estimate it fits is the one trip/SugereRotas.cpp makes: from a capital
through a crossing point of each border (through the town a side's roads
reach it by, where there is one) to the other capital, each stretch in
straight lines times the factor of the unit it lies in, along the shortest
way by plain roads. Run it again after tools/estradas.py changes a crossing;
the test SugereRotas.CalibracaoContraATabelaDeDistancias checks the
compiled model against the same table."""

import heapq
import math
import os

RAIZ = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
BASE = 1.18   # the factor of a unit the table says little about
PESO = 0.5    # how hard each factor is pulled towards BASE
RAIO = 6371.0


def distancia(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    h = math.sin((la2 - la1) / 2) ** 2 + math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2
    return 2 * RAIO * math.asin(math.sqrt(h))


def linhas(nome):
    with open(os.path.join(RAIZ, "trip", nome), encoding="utf-8") as f:
        for linha in f:
            if linha.strip() and not linha.startswith("#"):
                yield linha.rstrip("\n").split("\t")


def le():
    capitais = {c[0]: (float(c[2]), float(c[3])) for c in linhas("capitais.tsv")}
    pontos = []  # (point, units, where each side's roads reach it)
    acessos = {c[0]: c[3] for c in linhas("estradas.tsv")}
    ligacoes = {c[0]: c[1] for c in linhas("estradas.tsv")}
    for c in linhas("travessias.tsv"):
        a, b = c[0].split("-")
        if ligacoes[c[0]] != "rodovia" or c[2]:
            continue  # the table's roads are plain roads; a crossing trucks do not use is never taken
        p = tuple(map(float, c[1].split(",")))
        via = {a: p, b: p}
        if acessos[c[0]]:
            lado, acesso = acessos[c[0]].split(":")
            via[lado] = tuple(map(float, acesso.split(",")))
        pontos.append((p, (a, b), via))
    pares = []
    for c in linhas("distancias-capitais.tsv"):
        if c[0] == "capital_a":
            continue
        a, b, km = c[1], c[3], float(c[4])
        # AM and RR: the table assumes roads that are barely there; PVH–Palmas does not fit the table.
        if {"AM", "RR"} & {a, b} or {a, b} == {"RO", "TO"}:
            continue
        pares.append((a, b, km))
    return capitais, pontos, pares


def ate(pontos, i, u, x):
    p, _, via = pontos[i]
    return distancia(x, via[u]) + distancia(via[u], p)


def caminho(capitais, pontos, a, b, fator):
    """The shortest way from a's capital to b's, and the km it runs in each unit."""
    fila, feitos = [], {}
    for i, (_, lados, _) in enumerate(pontos):
        if a in lados:
            km = ate(pontos, i, a, capitais[a])
            heapq.heappush(fila, (km * fator[a], i, lados[1] if lados[0] == a else lados[0], None, a, km))
    melhor = (math.inf, None, 0.0)
    while fila:
        custo, i, u, antes, por, km = heapq.heappop(fila)
        if (i, u) in feitos:
            continue
        feitos[(i, u)] = (antes, por, km)
        if u == b:
            resto = ate(pontos, i, b, capitais[b])
            if custo + resto * fator[b] < melhor[0]:
                melhor = (custo + resto * fator[b], (i, u), resto)
        for j, (_, lados, _) in enumerate(pontos):
            if j != i and u in lados:
                v = lados[1] if lados[0] == u else lados[0]
                if (j, v) not in feitos:
                    km = _entre(pontos, i, j, u)
                    heapq.heappush(fila, (custo + km * fator[u], j, v, (i, u), u, km))
    total, estado, resto = melhor
    por_unidade = {b: resto}
    while estado:
        antes, por, km = feitos[estado]
        por_unidade[por] = por_unidade.get(por, 0.0) + km
        estado = antes
    return total, por_unidade


def _entre(pontos, i, j, u):
    (p, _, vi), (q, _, vj) = pontos[i], pontos[j]
    return distancia(p, vi[u]) + distancia(vi[u], vj[u]) + distancia(vj[u], q)


def resolve(m, v):
    n = len(v)
    m = [linha[:] + [v[i]] for i, linha in enumerate(m)]
    for c in range(n):
        p = max(range(c, n), key=lambda r: abs(m[r][c]))
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c:
                k = m[r][c] / m[c][c]
                m[r] = [x - k * y for x, y in zip(m[r], m[c])]
    return [m[i][n] / m[i][i] for i in range(n)]


def main():
    capitais, pontos, pares = le()
    unidades = sorted(capitais)
    fator = {u: BASE for u in unidades}
    for _ in range(6):  # the shortest ways change with the factors
        n = len(unidades)
        m = [[0.0] * n for _ in range(n)]
        v = [0.0] * n
        for a, b, km in pares:
            _, por_unidade = caminho(capitais, pontos, a, b, fator)
            linha = [por_unidade.get(u, 0.0) / km for u in unidades]
            for i in range(n):
                v[i] += linha[i]
                for j in range(n):
                    m[i][j] += linha[i] * linha[j]
        for i in range(n):
            m[i][i] += PESO
            v[i] += PESO * BASE
        fator = dict(zip(unidades, resolve(m, v)))
    erros = sorted(abs(caminho(capitais, pontos, a, b, fator)[0] - km) / km for a, b, km in pares)
    with open(os.path.join(RAIZ, "trip", "fatores.tsv"), "w", encoding="utf-8") as f:
        f.write("# The road factor of each unit, fitted by tools/calibra.py to trip/distancias-capitais.tsv\n"
                "# (the DNIT table of distances between capitals, transcribed 2016-05-05) and to the crossings\n"
                "# of trip/travessias.tsv (%d pairs; median error %.1f %%, worst %.1f %%). Do not edit by hand.\n"
                "# uf\tfator\n"
                % (len(erros), 100 * erros[len(erros) // 2], 100 * erros[-1]))
        for u in unidades:
            f.write("%s\t%.3f\n" % (u, fator[u]))
    print("trip/fatores.tsv: %d units; over %d pairs, median %.1f %%, worst %.1f %%"
          % (len(unidades), len(erros), 100 * erros[len(erros) // 2], 100 * erros[-1]))


if __name__ == "__main__":
    main()
