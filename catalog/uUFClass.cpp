/*
 * Answers every question about a unit from one constant table. PosicaoNoCatalogo turns a sigla
 * into a row number, BuscaLinha turns that into a row, and the TUF constructor copies the row's
 * point and borders, so FazDivisaCom works on the object alone. The row number is also the catalog
 * position, so moving a row changes what SiglasDoCatalogo and PosicaoNoCatalogo report.
 */
#include "catalog/uUFClass.h"

#include <algorithm>

namespace {

struct TLinhaUF {
    const char* Sigla;
    TPonto Ponto;
    // Eight is what the longest row, BA, needs; a unit with a ninth neighbour would need a larger
    // array.
    std::array<const char*, 8> Fronteiras; // unused slots are null
};

// Points are pixels of the 640 x 605 map picture; borders keep this order.
const TLinhaUF TabelaUF[QuantidadeUF] = {
    {"AC", {60, 220}, {"AM", "RO"}},
    {"AL", {590, 235}, {"PE", "BA", "SE"}},
    {"AM", {160, 140}, {"AC", "RO", "RR", "MT", "PA"}},
    {"AP", {340, 60}, {"PA"}},
    {"BA", {490, 270}, {"ES", "MG", "GO", "TO", "PI", "PE", "AL", "SE"}},
    {"CE", {530, 150}, {"PI", "PE", "PB", "RN"}},
    {"DF", {400, 300}, {"GO"}},
    {"ES", {510, 400}, {"RJ", "MG", "BA"}},
    {"GO", {360, 340}, {"MT", "MS", "MG", "BA", "TO", "DF"}},
    {"MA", {440, 150}, {"PA", "TO", "PI"}},
    {"MG", {445, 360}, {"ES", "RJ", "SP", "MS", "GO", "BA"}},
    {"MS", {290, 380}, {"PR", "SP", "MG", "GO", "MT"}},
    {"MT", {270, 270}, {"RO", "AM", "PA", "TO", "GO", "MS"}},
    {"PA", {330, 160}, {"RR", "AM", "MT", "TO", "MA", "AP"}},
    {"PB", {580, 190}, {"RN", "CE", "PE"}},
    {"PE", {580, 210}, {"PB", "CE", "PI", "BA", "AL"}},
    {"PI", {470, 200}, {"MA", "TO", "BA", "PE", "CE"}},
    {"PR", {340, 450}, {"SC", "SP", "MS"}},
    {"RJ", {490, 430}, {"SP", "MG", "ES"}},
    {"RN", {575, 170}, {"CE", "PB"}},
    {"RO", {160, 250}, {"AM", "MT", "AC"}},
    {"RR", {190, 40}, {"AM", "PA"}},
    {"RS", {320, 530}, {"SC"}},
    {"SC", {350, 490}, {"RS", "PR"}},
    {"SE", {570, 255}, {"AL", "BA"}},
    {"SP", {380, 410}, {"PR", "MS", "MG", "RJ"}},
    {"TO", {390, 240}, {"PA", "MT", "GO", "BA", "PI", "MA"}},
};

// Null when the sigla is not in the catalog, so callers test it before use. The row is static and
// outlives any TUF.
const TLinhaUF* BuscaLinha(const std::string& ASigla)
{
    const std::optional<std::size_t> i = PosicaoNoCatalogo(ASigla);
    return i ? &TabelaUF[*i] : nullptr;
}

} // namespace

// Members are initialized in the order the class declares them, Sigla last. The loaders therefore
// take the parameter: the member Sigla does not exist yet when they run.
TUF::TUF(const std::string& ASigla)
    : Fronteiras(CarregaFronteiras(ASigla))
    , Coordenada(CarregaCoordenada(ASigla))
    , Sigla(ASigla)
{
}

TUF::~TUF() = default;

// Compares whole strings, case included. No row lists its own sigla, so a unit does not border
// itself.
bool TUF::FazDivisaCom(const std::string& ASigla) const
{
    return std::find(Fronteiras.begin(), Fronteiras.end(), ASigla) != Fronteiras.end();
}

TPonto TUF::CarregaCoordenada(const std::string& ASigla)
{
    const TLinhaUF* linha = BuscaLinha(ASigla);
    return linha ? linha->Ponto : TPonto{};
}

std::vector<std::string> TUF::CarregaFronteiras(const std::string& ASigla)
{
    const TLinhaUF* linha = BuscaLinha(ASigla);
    if (!linha)
        return {};
    std::vector<std::string> fronteiras;
    fronteiras.reserve(linha->Fronteiras.size());
    // Null slots are skipped because a std::string cannot be built from a null pointer. DF, with
    // one neighbour, yields just "GO".
    for (const char* vizinha : linha->Fronteiras)
        if (vizinha)
            fronteiras.emplace_back(vizinha);
    return fronteiras;
}

const std::array<const char*, QuantidadeUF>& SiglasDoCatalogo()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::array<const char*, QuantidadeUF> siglas = [] {
        std::array<const char*, QuantidadeUF> s{};
        for (std::size_t i = 0; i < QuantidadeUF; ++i)
            s[i] = TabelaUF[i].Sigla;
        return s;
    }();
    return siglas;
}

// Exact equality: same length and bytes, no case folding, no trimming. A
// table over the 26 x 26 pairs of capitals answers in one step; it is asked
// for every unit of every route checked.
std::optional<std::size_t> PosicaoNoCatalogo(std::string_view sigla)
{
    static const std::array<std::int8_t, 26 * 26> posicoes = [] {
        std::array<std::int8_t, 26 * 26> p{};
        // Pairs that are no unit hold -1, since 0 is a real position, that of "AC". "SP" lands in
        // cell 18 * 26 + 15 = 483, which holds 25.
        p.fill(-1);
        for (std::size_t i = 0; i < QuantidadeUF; ++i)
            p[static_cast<std::size_t>((TabelaUF[i].Sigla[0] - 'A') * 26 + (TabelaUF[i].Sigla[1] - 'A'))] =
                static_cast<std::int8_t>(i);
        return p;
    }();
    // Must come before the indexing below: other characters, such as those of "sp", would give an
    // index outside the table or the cell of another pair.
    if (sigla.size() != 2 || sigla[0] < 'A' || sigla[0] > 'Z' || sigla[1] < 'A' || sigla[1] > 'Z')
        return std::nullopt;
    const std::int8_t i = posicoes[static_cast<std::size_t>((sigla[0] - 'A') * 26 + (sigla[1] - 'A'))];
    // Two capitals that name no unit, such as "AB", get this far and find -1.
    if (i < 0)
        return std::nullopt;
    return static_cast<std::size_t>(i);
}
