#pragma once

// How a truck crosses each border, and where: the road data behind the
// suggestions (trip/estradas.tsv, trip/capitais.tsv, compiled in). Facts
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

struct TDivisaRodoviaria {
    const char* A; // siglas, A before B in the alphabet
    const char* B;
    TLigacao Ligacao;
    const char* Aviso;    // what the truck meets, "" on a plain road
    const char* Rodovias; // the highways across, with their bridges
    const char* Data;     // when the facts were last confirmed
    TPontoGeografico Pontos[3]; // where the main roads cross; none without a road
    std::size_t QuantosPontos;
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

extern const TDivisaRodoviaria kDivisasRodoviarias[];
extern const std::size_t kQuantidadeDivisasRodoviarias;
extern const TCapital kCapitais[];
extern const TFatorRodoviario kFatoresRodoviarios[];
