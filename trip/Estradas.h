#pragma once

// How a truck crosses each border, and where: the road data behind the
// suggestions (trip/estradas.tsv, trip/travessias.tsv, trip/capitais.tsv,
// compiled in). Facts
// gathered from public sources, each with its date; they age as bridges
// open and roads close.

#include <cstddef>
#include <optional>
#include <string_view>

// From the plainest crossing to none: the order the suggestions rank by.
enum class TLigacao { Rodovia, RodoviaRestrita, Balsa, SemLigacao };

struct TPontoGeografico {
    double Lat;
    double Lon;
};

// One road across a border: a bridge, a highway, a dam. Those trucks cannot
// use (a barge where the border has roads, no asphalt, closed, limited in
// weight) are kept, with why, and never taken.
struct TTravessia {
    TPontoGeografico Ponto;
    const char* NaoUsada; // why trucks do not use it; "" when they do
    const char* Rodovia;  // "BR-386 (RS) / BR-158 (SC)"
    const char* Lugares;  // "Iraí (RS) – Palmitos (SC)", as far as the sources read them
};

struct TDivisaRodoviaria {
    const char* A; // siglas, A before B in the alphabet
    const char* B;
    TLigacao Ligacao;
    const char* Aviso;    // what the truck meets, "" on a plain road
    const char* Rodovias; // the highways across, with their bridges
    const char* Data;     // when the facts were last confirmed
    const TTravessia* Travessias; // every road across; none used without a road
    std::size_t QuantasTravessias;
    // The town every road on one side (this sigla, "" for none) reaches the
    // crossing through, when it lies far from the straight line.
    const char* LadoDoAcesso;
    TPontoGeografico Acesso;
};

struct TCapital {
    const char* Sigla;
    const char* Nome;
    TPontoGeografico Ponto;
};

// The crossing between two neighbouring units (catalog positions, in either
// order), or none when they are not neighbours.
const TDivisaRodoviaria* DivisaRodoviaria(std::size_t a, std::size_t b);

// The border a crossing lies on.
const TDivisaRodoviaria& DivisaDaTravessia(const TTravessia& travessia);

// How much longer a unit's roads are than straight lines across it,
// fitted to road distances between capitals (tools/calibra.py).
struct TFatorRodoviario {
    const char* Sigla;
    double Fator;
};

// The road factor of the unit at a catalog position, and the least of all:
// no estimate between two places is below their distance times it.
double FatorRodoviario(std::size_t uf);
double MenorFatorRodoviario();

// The capital of the unit at a catalog position.
const TCapital& CapitalDaUF(std::size_t uf);

// Great-circle distance in km.
double DistanciaKm(TPontoGeografico a, TPontoGeografico b);

// The most recent date among the facts ("2026-02-25").
const char* DataDasEstradas();

// "rodovia", "rodovia_restrita", "balsa", "sem_ligacao".
std::string_view NomeDaLigacao(TLigacao ligacao);

extern const TTravessia kTravessias[];
extern const std::size_t kQuantidadeTravessias;
extern const TDivisaRodoviaria kDivisasRodoviarias[];
extern const std::size_t kQuantidadeDivisasRodoviarias;
extern const TCapital kCapitais[];
extern const TFatorRodoviario kFatoresRodoviarios[];
