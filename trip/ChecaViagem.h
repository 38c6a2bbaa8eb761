#pragma once

// The checks of an MDF-e trip's units that the authority makes before it
// authorises a manifest: the route rules, the layout of the route, and the
// loading and unloading municipalities against the starting and final units.
// Plain C++; the MDF-e reader gives the fields, this decides.

#include "trip/Exibicao.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class TRegra { Percurso, LeiautePercurso, MunicipioCarregamento, MunicipioDescarregamento,
                    DescarregamentoDuplicado };
inline constexpr std::size_t QuantidadeRegras = 5;

// "percurso", "leiaute_percurso", "municipio_carregamento", ...
const char* NomeDaRegra(TRegra regra);

struct TProblema {
    TRegra Regra = TRegra::Percurso;
    TMensagem Mensagem;
    int CStat = 0; // the authority's code, 0 where none is confirmed
    const char* XMotivo = nullptr;
};

// The fields of a trip, as the document has them (text untrimmed).
struct TViagem {
    long Modal = 1; // 1 road, 2 air, 3 water, 4 rail
    std::string UFIni;
    std::string UFFim;
    std::vector<std::string> Percurso; // the first UFPer of each infPercurso that has one
    std::vector<std::size_t> UFPerPorInfPercurso; // how many UFPer each infPercurso holds
    std::vector<std::string> MunicipiosCarregamento; // cMunCarrega, in order
    std::vector<std::string> MunicipiosDescarregamento; // cMunDescarga, in order
};

inline constexpr std::size_t kMaximoInfPercurso = 25;

struct TJulgamento {
    // Set when the trip cannot be judged (a sigla or a municipality code
    // that names nothing); nothing else is then set.
    std::optional<TMensagem> Erro;
    // Why the route rules were not run (not by road, or abroad).
    std::optional<std::string> PercursoNaoVerificado;
    std::vector<TProblema> Problemas; // in the order of the checks
};

TJulgamento JulgaViagem(const TViagem& viagem);

// "aéreo", "aquaviário", "ferroviário", "desconhecido" (for anything not 2-4).
const char* NomeDoModal(long modal);
