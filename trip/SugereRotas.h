#pragma once

// Routes a truck can drive: every route valid by the rules, ranked by the
// roads across its borders and by an estimate of its kilometres. The rules
// never change; only the advice does.

#include "trip/Estradas.h"
#include "trip/SugerePercursos.h"

#include <string>
#include <vector>

// A crossing that is not a plain road, as a route shows it.
struct TAvisoDeTravessia {
    const TDivisaRodoviaria* Divisa = nullptr;
    std::string Texto; // "AM–RO: BR-319 com restrição de peso"
};

struct TRota {
    TPercurso Percurso;
    int Km = 0;                             // the estimate, along the road
    TLigacao Pior = TLigacao::Rodovia;     // its worst crossing: the group it ranks in
    std::vector<TAvisoDeTravessia> Avisos; // each crossing that is not a plain road, in route order
    // Between neighbours, the units the road crosses that the route cannot
    // name (Salvador–Recife by SE and AL); the km are that road's.
    std::vector<std::string> PorEstrada;
    // The road the estimate takes across each border, in route order;
    // none across a border with no road.
    std::vector<const TTravessia*> Travessias;
};

// The km are estimated from place to place (the capitals, unless two
// places are given) through a crossing point of each border, in straight
// lines times each unit's road factor (trip/fatores.tsv, fitted to road
// distances between capitals by tools/calibra.py).

// Routes from S to F, best first: those whose every crossing is a road, by
// km; then those with a restricted road; then those that need a barge or
// cross a border with no road. Candidates are the routes valid by the rules
// that are not much longer than the best of their group (1.25 times); at
// most six of them, followed by any route with the fewest units crossed
// that they left out, so that those are always offered. A route that
// crosses every unit of another of its group, plus others, comes after it
// unless it is at least 5 % shorter. The same unit, or
// neighbours, give the one empty route, with a note when their border has
// no road. None for a sigla outside the catalog.
std::vector<TRota> SugereRotas(const std::string& S, const std::string& F);

// The estimate for one route (the route's units between S and F). A sigla
// outside the catalog, or a unit that does not border the next: the route
// with no estimate (0 km) in the worst group.
TRota AvaliaRota(const std::string& S, const std::string& F, const TPercurso& percurso);

// The same from place a in S to place b in F (the seats of two towns). In
// one unit, the one empty route with the km between them.
std::vector<TRota> SugereRotasEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F);
TRota AvaliaRotaEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F,
                      const TPercurso& percurso);

// The km through places of one unit, in order (a manifest's unloading
// towns): straight lines times the unit's factor (without it, for a sigla
// outside the catalog).
double KmDentroDaUF(const std::vector<TPontoGeografico>& lugares, const std::string& uf);

// The fewest km any route from a in S to b in F can take whose crossings
// are no worse than `pior`'s group: a quick bound, never above the estimate
// of the best such route, nor, for a route of that group, of the first one
// SugereRotasEntre offers; 0 for a sigla outside the catalog.
double MenorKmEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F,
                    TLigacao pior = TLigacao::SemLigacao);

// The crossings of a trip that have no road or only a barge, each with its
// warning; for neighbours, also which units a truck crosses by road instead,
// which the route does not name.
std::vector<TAvisoDeTravessia> TravessiasSemEstrada(const std::string& S, const std::string& F,
                                                    const TPercurso& percurso);
