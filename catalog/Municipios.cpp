#include "catalog/Municipios.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"

#include <algorithm>
#include <string>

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

// The letters of Portuguese names, lower case and without accents; any
// other byte as it is. Two bytes of UTF-8 in, one ASCII letter out.
std::string Simplificado(std::string_view nome)
{
    static const struct {
        const char* Com;
        char Sem;
    } kAcentos[] = {
        {"á", 'a'}, {"à", 'a'}, {"â", 'a'}, {"ã", 'a'}, {"ä", 'a'}, {"Á", 'a'}, {"À", 'a'}, {"Â", 'a'}, {"Ã", 'a'},
        {"Ä", 'a'}, {"é", 'e'}, {"è", 'e'}, {"ê", 'e'}, {"ë", 'e'}, {"É", 'e'}, {"È", 'e'}, {"Ê", 'e'}, {"Ë", 'e'},
        {"í", 'i'}, {"ì", 'i'}, {"î", 'i'}, {"ï", 'i'}, {"Í", 'i'}, {"Ì", 'i'}, {"Î", 'i'}, {"Ï", 'i'}, {"ó", 'o'},
        {"ò", 'o'}, {"ô", 'o'}, {"õ", 'o'}, {"ö", 'o'}, {"Ó", 'o'}, {"Ò", 'o'}, {"Ô", 'o'}, {"Õ", 'o'}, {"Ö", 'o'},
        {"ú", 'u'}, {"ù", 'u'}, {"û", 'u'}, {"ü", 'u'}, {"Ú", 'u'}, {"Ù", 'u'}, {"Û", 'u'}, {"Ü", 'u'}, {"ç", 'c'},
        {"Ç", 'c'}, {"ñ", 'n'}, {"Ñ", 'n'},
    };
    std::string s;
    bool espaco = false;
    for (std::size_t i = 0; i < nome.size();) {
        const char c = nome[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            espaco = !s.empty();
            ++i;
            continue;
        }
        if (espaco) {
            s += ' ';
            espaco = false;
        }
        bool trocado = false;
        if (static_cast<unsigned char>(c) >= 0x80)
            for (const auto& a : kAcentos)
                if (nome.compare(i, 2, a.Com) == 0) {
                    s += a.Sem;
                    i += 2;
                    trocado = true;
                    break;
                }
        if (trocado)
            continue;
        s += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        ++i;
    }
    return s;
}

} // namespace

bool MesmoNomeDeMunicipio(std::string_view a, std::string_view b)
{
    return Simplificado(a) == Simplificado(b);
}
