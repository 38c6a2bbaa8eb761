#pragma once

// One federative unit (UF): its sigla, its point on the map picture and the
// units it borders. Built from any string; a sigla outside the 27 units gives
// the point (0, 0), no borders, and false to every border question.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TPonto {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

inline bool operator==(const TPonto& a, const TPonto& b) { return a.X == b.X && a.Y == b.Y; }

class TUF {
public:
    explicit TUF(const std::string& ASigla);
    virtual ~TUF();

    TUF(const TUF&) = delete;
    TUF& operator=(const TUF&) = delete;

    // True when ASigla is exactly one of this unit's own neighbours.
    bool FazDivisaCom(const std::string& ASigla) const;

private:
    friend struct TUFInspecao; // lets the tests read the list and its order
    std::vector<std::string> Fronteiras;

public:
    const TPonto Coordenada;
    const std::string Sigla;

private:
    static TPonto CarregaCoordenada(const std::string& ASigla);
    static std::vector<std::string> CarregaFronteiras(const std::string& ASigla);
};

// The catalog: owns its units, in alphabetical order of sigla.
using TListaUF = std::vector<std::unique_ptr<TUF>>;

inline constexpr std::size_t QuantidadeUF = 27;

// The 27 siglas in catalog order, "AC" first and "TO" last.
const std::array<const char*, QuantidadeUF>& SiglasDoCatalogo();

// The one lookup of a sigla: its position in the catalog, compared exactly
// (case counts, no trimming); none for a string outside the 27 units.
std::optional<std::size_t> PosicaoNoCatalogo(std::string_view sigla);
