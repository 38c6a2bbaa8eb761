#pragma once

// Inside the routes: the estimate of a route's km, apart from the search
// that ranks routes by it. The crossing points of every border, the km
// between them within each unit, and the shortest way through a given
// sequence of units. Not for other libraries.

#include "trip/SugereRotas.h"

#include "catalog/uUFClass.h"

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rotas_interno {

inline constexpr std::size_t kN = QuantidadeUF;
inline constexpr double kInfinito = std::numeric_limits<double>::infinity();

// 0 a plain road, 1 a restricted one, 2 a barge or no road.
int Grupo(TLigacao l);

// "AM–RO: BR-319 com restrição de peso"
std::string Texto(const TDivisaRodoviaria& d);

// A border with no road, or only a barge, and between neighbours the units
// the road crosses instead.
TAvisoDeTravessia SemEstrada(const TDivisaRodoviaria& d, const std::vector<std::string>& porEstrada);

// The crossing points of every border, numbered, with the distances between
// them and to the capitals worked out once, within the unit they share, and
// through the town a side's roads reach a point by, if any. A border with no
// road gets the middle of its capitals: the estimate of a detour nobody can
// drive.
struct TMalha {
    std::vector<TPontoGeografico> Pontos;
    std::vector<const TTravessia*> Travessias; // the road each point is; none for a border with no road
    std::vector<std::array<std::size_t, 2>> Lados; // the two units each point lies between
    std::vector<std::array<TPontoGeografico, 2>> Vias; // where each side's roads reach it from
    std::array<std::array<std::vector<std::size_t>, kN>, kN> DaDivisa; // points of each border
    std::vector<std::vector<double>> EntrePontos;
    std::array<std::vector<double>, kN> DaCapital; // km from each unit's capital to its crossing points
    std::array<std::vector<std::pair<std::size_t, const TDivisaRodoviaria*>>, kN> Vizinhas;

    TMalha();
    // Where the roads of unit u reach point i from, and how far that is.
    TPontoGeografico Via(std::size_t i, std::size_t u) const;
    double Ate(std::size_t i, std::size_t u) const;
    // Road km between point i and a place x in unit u.
    double AoPonto(std::size_t i, std::size_t u, TPontoGeografico x) const;
    // Road km from place x in unit u to each crossing point of u's borders;
    // infinite for the others.
    std::vector<double> AosPontos(std::size_t u, TPontoGeografico x) const;
    // The other unit of the border a point lies on.
    std::size_t Outro(std::size_t ponto, std::size_t unidade) const;
};

// Built on first use, safely across threads.
const TMalha& Malha();

// For each point and the unit it enters, the fewest km left to the end,
// over crossings of at most the group given (2: any): an exact bound for
// the search, and, from the start, the best way of each group. Shortest
// ways ignore whether a unit repeats, so they never overstate.
using TResto = std::vector<std::array<double, 2>>;
TResto Restante(std::size_t fim, const std::vector<double>& aoFim, int grupoMaximo);

// Where a trip begins and ends: two units and a place in each (their
// capitals, or the seats of two towns), with the km from the start to each
// crossing point of its unit, and from each of the end's to the end.
struct TExtremos {
    std::size_t Inicio = 0, Fim = 0;
    TPontoGeografico A{}, B{};
    std::vector<double> DoInicio, AoFim; // infinite off the unit's borders
    std::array<std::shared_ptr<const TResto>, 3> Resto;
};

TExtremos EntreCapitais(std::size_t inicio, std::size_t fim);

// The bounds only a search needs; the estimate of one route does without.
TExtremos EntreLugares(TPontoGeografico a, std::size_t inicio, TPontoGeografico b, std::size_t fim, bool paraBuscar);

// The shortest way from the start through a crossing point of each border
// in order to the end, in km of road: at each border the point that makes
// the whole shortest. Within one unit, the straight line times its factor.
// Each unit borders the next. The points taken, one per border, if asked.
double Km(const TExtremos& e, const std::vector<std::size_t>& unidades, std::vector<std::size_t>* pontos = nullptr);

// The route through those units, with its km, its worst crossing and the
// warnings of those that are not a plain road. Each unit borders the next.
TRota Rota(const TExtremos& e, const std::vector<std::size_t>& unidades);

} // namespace rotas_interno
