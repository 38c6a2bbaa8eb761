#include "catalog/Municipios.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"

#include <algorithm>
#include <cctype>

TMunicipio MunicipioNaPosicao(std::size_t i)
{
    return {kLinhasIbge[i].Codigo, kNomesIbge + kLinhasIbge[i].Nome};
}

std::optional<TMunicipio> BuscaMunicipio(std::int32_t codigo)
{
    const TLinhaIbge* fim = kLinhasIbge + kQuantidadeMunicipiosIbge;
    const TLinhaIbge* m = std::lower_bound(kLinhasIbge, fim, codigo,
                                           [](const TLinhaIbge& x, std::int32_t c) { return x.Codigo < c; });
    if (m == fim || m->Codigo != codigo)
        return std::nullopt;
    return MunicipioNaPosicao(static_cast<std::size_t>(m - kLinhasIbge));
}

std::optional<TMunicipio> BuscaMunicipio(std::string_view codigo)
{
    if (codigo.size() != 7)
        return std::nullopt;
    std::int32_t n = 0;
    for (const char c : codigo) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return BuscaMunicipio(n);
}

const char* SiglaDoMunicipio(const TMunicipio& municipio)
{
    // The table was checked against the units' codes when it was made.
    return SiglasDoCatalogo()[*UFDoCodigoIbge(municipio.Codigo / 100000)];
}

std::size_t QuantidadeMunicipios()
{
    return kQuantidadeMunicipiosIbge;
}

namespace {

// No municipality's name comes near this many bytes, however it is spelled.
constexpr std::size_t kMaiorNomeComparado = 256;

// The letters U+00C0 to U+00FF (UTF-8 C3 80 to C3 BF), lower case and
// without accents; 0 where there is no letter to give.
constexpr char kLatin1[64] = {
    'a', 'a', 'a', 'a', 'a', 'a', 0, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0, 'o', 'u', 'u', 'u', 'u', 'y', 0, 0,
    'a', 'a', 'a', 'a', 'a', 'a', 0, 'c', 'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',
    'd', 'n', 'o', 'o', 'o', 'o', 'o', 0, 'o', 'u', 'u', 'u', 'u', 'y', 0, 'y',
};

// A name read as it is compared, one character at a time: ASCII lower
// case, letters without accents (precomposed or followed by combining
// marks), every kind of space one blank and none at either end, the
// typographic apostrophes and hyphens as ' and -. Any other byte as it is.
class TNomeSimplificado {
public:
    explicit TNomeSimplificado(std::string_view nome) : Nome(nome) {}

    // The next character, or -1 at the end.
    int Proximo()
    {
        for (;;) {
            const int c = Bruto();
            if (c == ' ') {
                Espaco = Escreveu; // a blank only between two characters
                continue;
            }
            if (c < 0)
                return c;
            if (Espaco) {
                Espaco = false;
                Pendente = c;
                return ' ';
            }
            Escreveu = true;
            return c;
        }
    }

private:
    // The next character with spaces as ' ' and combining marks gone.
    int Bruto()
    {
        if (Pendente >= 0) {
            const int c = Pendente;
            Pendente = -1;
            Escreveu = true;
            return c;
        }
        while (I < Nome.size()) {
            const auto b = [&](std::size_t k) {
                return I + k < Nome.size() ? static_cast<unsigned char>(Nome[I + k]) : static_cast<unsigned char>(0);
            };
            const unsigned char c = b(0);
            if (c < 0x80) {
                ++I;
                if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
                    return ' ';
                if (c == '`')
                    return '\'';
                return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
            }
            if (c == 0xC3 && b(1) >= 0x80 && b(1) <= 0xBF && kLatin1[b(1) - 0x80]) {
                const char letra = kLatin1[b(1) - 0x80];
                I += 2;
                return letra;
            }
            // Combining marks, U+0300 to U+036F: the accent of a letter
            // written apart from it.
            if ((c == 0xCC && b(1) >= 0x80 && b(1) <= 0xBF) || (c == 0xCD && b(1) >= 0x80 && b(1) <= 0xAF)) {
                I += 2;
                continue;
            }
            if (c == 0xC2 && b(1) == 0xA0) { // no-break space
                I += 2;
                return ' ';
            }
            if ((c == 0xC2 && b(1) == 0xB4) || (c == 0xCA && b(1) == 0xBC)) { // acute accent, modifier apostrophe
                I += 2;
                return '\'';
            }
            if (c == 0xE2 && b(1) == 0x80) {
                const unsigned char d = b(2);
                if (d <= 0x8A || d == 0xAF) { // the spaces of U+2000 to U+200A, narrow no-break space
                    I += 3;
                    return ' ';
                }
                if (d == 0x98 || d == 0x99 || d == 0x9B) { // single quotation marks
                    I += 3;
                    return '\'';
                }
                if (d >= 0x90 && d <= 0x93) { // hyphens and dashes
                    I += 3;
                    return '-';
                }
            }
            ++I;
            return c;
        }
        return -1;
    }

    std::string_view Nome;
    std::size_t I = 0;
    int Pendente = -1;
    bool Espaco = false;
    bool Escreveu = false;
};

} // namespace

bool MesmoNomeDeMunicipio(std::string_view a, std::string_view b)
{
    if (a.size() > kMaiorNomeComparado || b.size() > kMaiorNomeComparado)
        return false;
    TNomeSimplificado x(a), y(b);
    for (;;) {
        const int c = x.Proximo();
        if (c != y.Proximo())
            return false;
        if (c < 0)
            return true;
    }
}

std::string ChaveDoNome(std::string_view nome)
{
    std::string chave;
    if (nome.size() > kMaiorNomeComparado)
        return chave;
    TNomeSimplificado n(nome);
    for (int c; (c = n.Proximo()) >= 0;)
        chave += static_cast<char>(c);
    return chave;
}

std::optional<TCoordenada> SedeDoMunicipio(std::int32_t codigo)
{
    const TLinhaIbge* fim = kLinhasIbge + kQuantidadeMunicipiosIbge;
    const TLinhaIbge* l = std::lower_bound(kLinhasIbge, fim, codigo,
                                           [](const TLinhaIbge& x, std::int32_t c) { return x.Codigo < c; });
    if (l == fim || l->Codigo != codigo)
        return std::nullopt;
    const TSedeIbge& s = kSedesIbge[l - kLinhasIbge];
    return TCoordenada{s.Latitude / 1e6, s.Longitude / 1e6};
}

namespace {

// Every name's key with its place in the table, sorted: made once, on the
// first search by name.
const std::vector<std::pair<std::string, std::uint16_t>>& IndiceDeNomes()
{
    static const std::vector<std::pair<std::string, std::uint16_t>> indice = [] {
        std::vector<std::pair<std::string, std::uint16_t>> v;
        v.reserve(kQuantidadeMunicipiosIbge);
        for (std::size_t i = 0; i < kQuantidadeMunicipiosIbge; ++i)
            v.emplace_back(ChaveDoNome(kNomesIbge + kLinhasIbge[i].Nome), static_cast<std::uint16_t>(i));
        std::sort(v.begin(), v.end());
        return v;
    }();
    return indice;
}

} // namespace

TBuscaPorNome BuscaMunicipioPorNome(std::string_view texto)
{
    TBuscaPorNome r;
    const auto espaco = [](char c) { return c == ' ' || c == '\t'; };
    while (!texto.empty() && espaco(texto.front()))
        texto.remove_prefix(1);
    while (!texto.empty() && espaco(texto.back()))
        texto.remove_suffix(1);
    if (texto.size() == 7 && std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        r.Municipio = BuscaMunicipio(texto);
        return r;
    }
    // "Nome/UF": the unit after the last slash.
    std::string sigla;
    const std::size_t barra = texto.rfind('/');
    if (barra != std::string_view::npos) {
        std::string_view uf = texto.substr(barra + 1);
        while (!uf.empty() && espaco(uf.front()))
            uf.remove_prefix(1);
        if (uf.size() == 2 && std::isalpha(static_cast<unsigned char>(uf[0]))
            && std::isalpha(static_cast<unsigned char>(uf[1]))) {
            sigla = {static_cast<char>(std::toupper(static_cast<unsigned char>(uf[0]))),
                     static_cast<char>(std::toupper(static_cast<unsigned char>(uf[1])))};
            texto = texto.substr(0, barra);
        }
    }
    const std::string chave = ChaveDoNome(texto);
    if (chave.empty())
        return r;
    const auto& indice = IndiceDeNomes();
    const auto daUF = [&](std::uint16_t i) {
        return sigla.empty() || sigla == SiglaDoMunicipio(MunicipioNaPosicao(i));
    };
    const auto primeiro = std::lower_bound(indice.begin(), indice.end(), chave,
                                           [](const auto& x, const std::string& c) { return x.first < c; });
    for (auto i = primeiro; i != indice.end() && i->first == chave; ++i)
        if (daUF(i->second))
            r.Candidatos.push_back(MunicipioNaPosicao(i->second));
    if (r.Candidatos.size() == 1) {
        r.Municipio = r.Candidatos.front();
        r.Candidatos.clear();
        return r;
    }
    if (!r.Candidatos.empty()) {
        r.Ambiguo = true;
        std::sort(r.Candidatos.begin(), r.Candidatos.end(),
                  [](const TMunicipio& a, const TMunicipio& b) { return a.Codigo < b.Codigo; });
        return r;
    }
    // None by that name: those whose names begin as it does.
    for (auto i = primeiro; i != indice.end() && i->first.compare(0, chave.size(), chave) == 0 && r.Candidatos.size() < 5;
         ++i)
        if (daUF(i->second))
            r.Candidatos.push_back(MunicipioNaPosicao(i->second));
    return r;
}

std::vector<TMunicipio> MunicipiosQueComecamCom(std::string_view texto, std::size_t maximo)
{
    std::vector<TMunicipio> r;
    const std::string chave = ChaveDoNome(texto);
    if (chave.empty())
        return r;
    const auto& indice = IndiceDeNomes();
    for (auto i = std::lower_bound(indice.begin(), indice.end(), chave,
                                   [](const auto& x, const std::string& c) { return x.first < c; });
         i != indice.end() && r.size() < maximo && i->first.compare(0, chave.size(), chave) == 0; ++i)
        r.push_back(MunicipioNaPosicao(i->second));
    return r;
}
