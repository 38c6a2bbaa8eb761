#pragma once

// The IBGE table of municipalities, compiled in (catalog/municipios-ibge.tsv):
// a code is a municipality only if the table has it, whatever its check
// digit says.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Where a municipality's seat lies (WGS 84, decimal degrees), from the
// compiled-in table of seats (catalog/municipios-coordenadas.csv).
struct TCoordenada {
    double Latitude = 0;
    double Longitude = 0;
};
std::optional<TCoordenada> SedeDoMunicipio(std::int32_t codigo);

// A municipality as a person types it: its seven-digit code, "Nome/UF", or
// a bare name. Names are compared as MesmoNomeDeMunicipio compares them.
// Found when exactly one municipality answers; otherwise, the candidates:
// all those sharing the name (in order of code), or, for a name no
// municipality has, those whose names begin as it does (at most five).
struct TBuscaPorNome {
    std::optional<TMunicipio> Municipio;
    std::vector<TMunicipio> Candidatos;
    bool Ambiguo = false; // the candidates all have the name typed
};
TBuscaPorNome BuscaMunicipioPorNome(std::string_view texto);

// What a person may mean while typing: the municipalities whose names begin
// as the text does (compared as names are), in the order of their names, at
// most `maximo`; none for an empty text.
std::vector<TMunicipio> MunicipiosQueComecamCom(std::string_view texto, std::size_t maximo);

// The name as names are compared: lower case, no accents, single blanks,
// typographic apostrophes and hyphens plain ("São  Paulo" gives "sao
// paulo"); empty for a name longer than any municipality's.
std::string ChaveDoNome(std::string_view nome);

// The table, in order of code (made from the data file at build time):
// each code with the offset of its name in kNomesIbge.
struct TLinhaIbge {
    std::int32_t Codigo;
    std::uint32_t Nome;
};
extern const char kNomesIbge[];
extern const TLinhaIbge kLinhasIbge[];
extern const std::size_t kQuantidadeMunicipiosIbge;
// Each municipality's seat, in the same order, in millionths of a degree.
struct TSedeIbge {
    std::int32_t Latitude;
    std::int32_t Longitude;
};
extern const TSedeIbge kSedesIbge[];
