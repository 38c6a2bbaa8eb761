#pragma once

// The IBGE table of municipalities, compiled in (catalog/municipios-ibge.tsv):
// a code is a municipality only if the table has it, whatever its check
// digit says.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

struct TMunicipio {
    std::int32_t Codigo; // seven digits, the first two its unit's IBGE code
    const char* Nome;    // as the IBGE writes it, UTF-8; static
};

inline bool operator==(const TMunicipio& a, const TMunicipio& b) { return a.Codigo == b.Codigo; }

// The municipality of this code, if the table has it.
std::optional<TMunicipio> BuscaMunicipio(std::int32_t codigo);

// The same for a code as a document gives it: seven digits, nothing else.
std::optional<TMunicipio> BuscaMunicipio(std::string_view codigo);

// The i-th municipality of the table, in order of code.
TMunicipio MunicipioNaPosicao(std::size_t i);

// The sigla of its unit ("SP").
const char* SiglaDoMunicipio(const TMunicipio& municipio);

std::size_t QuantidadeMunicipios();

// Whether two names of a municipality are the same, ignoring case, accents
// (precomposed or combining), extra spaces of any kind, and typographic
// apostrophes and hyphens ("SAO  PAULO" is "São Paulo"). One pass, no
// allocation; a name longer than any municipality's (256 bytes) is none.
bool MesmoNomeDeMunicipio(std::string_view a, std::string_view b);

// The table, in order of code (made from the data file at build time):
// each code with the offset of its name in kNomesIbge.
struct TLinhaIbge {
    std::int32_t Codigo;
    std::uint32_t Nome;
};
extern const char kNomesIbge[];
extern const TLinhaIbge kLinhasIbge[];
extern const std::size_t kQuantidadeMunicipiosIbge;
