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
    int Km = 0;                             // the estimate, from capital to capital
    TLigacao Pior = TLigacao::Rodovia;     // its worst crossing: the group it ranks in
    std::vector<TAvisoDeTravessia> Avisos; // each crossing that is not a plain road, in route order
};

// The road factor: how much longer the roads are than the straight lines
// between the capitals and the crossing points, fitted to sourced road
// distances (README).
inline constexpr double kFatorRodoviario = 1.18;

// Routes from S to F, best first: those whose every crossing is a road, by
// km; then those with a restricted road; then those that need a barge or
// cross a border with no road. Candidates are the routes valid by the rules
// that are not much longer than the best of their group (1.25 times); at
// most six of them, followed by any route with the fewest units crossed
// that they left out, so that those are always offered. The same unit, or
// neighbours, give the one empty route, with a note when their border has
// no road. None for a sigla outside the catalog.
std::vector<TRota> SugereRotas(const std::string& S, const std::string& F);

// The estimate for one route (the route's units between S and F).
TRota AvaliaRota(const std::string& S, const std::string& F, const TPercurso& percurso);

// The crossings of a trip that have no road or only a barge, each with its
// warning; for neighbours, also which units a truck crosses by road instead,
// which the route does not name.
std::vector<TAvisoDeTravessia> TravessiasSemEstrada(const std::string& S, const std::string& F,
                                                    const TPercurso& percurso);

// Warnings as one sentence beside an answer, "Atenção: A; B."; empty when
// there are none.
std::string FraseDeAtencao(const std::vector<std::string>& avisos);
