/*
 * Judges a trip in two stages. Siglas and, for a trip within the country, municipality codes are
 * resolved first, and the first one that cannot be read ends the judgement with Erro alone. After
 * that the rules run one after another and add to Problemas without stopping, so one trip can
 * collect several. The units found for the municipalities in the first stage are what the loading
 * and unloading rules later compare with the two ends of the trip.
 */
#include "trip/ChecaViagem.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"
#include "window/VerificaPercurso.h"

#include <algorithm>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace {

constexpr const char* kExterior = "EX";
constexpr const char* kMunicipioNoExterior = "9999999";

// EX passes here although the catalogue lookup is for units, so a trip abroad is not taken for an
// unknown sigla.
bool SiglaAceita(const std::string& s)
{
    return s == kExterior || PosicaoNoCatalogo(s).has_value();
}

TMensagem UFDesconhecida(const std::string& sigla, const char* campo)
{
    TMensagem m("UF desconhecida no documento: ");
    m.Citando(sigla);
    m += std::string(" em ") + campo;
    return m;
}

// The unit a municipality code lies in: its sigla, "exterior" for the code
// of a place abroad, or nothing when the code names no municipality.
std::optional<std::string_view> UFDoMunicipio(const std::string& codigo)
{
    // The length and digit tests come first because the arithmetic below reads the first two
    // characters as digits.
    if (codigo.size() != 7 || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // Tested before the prefix lookup, which would otherwise take this code as unit 99.
    if (codigo == kMunicipioNoExterior)
        return std::string_view("exterior");
    // Only the first two digits decide: "3550308" gives 3 * 10 + 5 = 35. The other five are not
    // looked up, so "3500000" is accepted just the same.
    const std::optional<std::size_t> uf = UFDoCodigoIbge((codigo[0] - '0') * 10 + (codigo[1] - '0'));
    if (!uf)
        return std::nullopt;
    return std::string_view(SiglasDoCatalogo()[*uf]);
}

TMensagem MunicipioInvalido(const std::string& codigo, const char* campo)
{
    TMensagem m("código de município inválido em ");
    m += campo;
    m += ": ";
    m.Citando(codigo);
    m += " (são 7 dígitos, os dois primeiros o código IBGE da UF)";
    return m;
}

} // namespace

const char* NomeDaRegra(TRegra regra)
{
    // A value without a case of its own falls out of the switch and gets the last name, so a new
    // rule needs its case here.
    switch (regra) {
    case TRegra::Percurso: return "percurso";
    case TRegra::LeiautePercurso: return "leiaute_percurso";
    case TRegra::MunicipioCarregamento: return "municipio_carregamento";
    case TRegra::MunicipioDescarregamento: return "municipio_descarregamento";
    case TRegra::DescarregamentoDuplicado: break;
    }
    return "descarregamento_duplicado";
}

const char* NomeDoModal(long modal)
{
    switch (modal) {
    case 1: return "rodoviário";
    case 2: return "aéreo";
    case 3: return "aquaviário";
    case 4: return "ferroviário";
    default: return "desconhecido";
    }
}

TJulgamento JulgaViagem(const TViagem& v)
{
    TJulgamento j;
    // A sigla that names no unit makes every later answer meaningless.
    if (!SiglaAceita(v.UFIni)) {
        j.Erro = UFDesconhecida(v.UFIni, "UFIni");
        return j;
    }
    if (!SiglaAceita(v.UFFim)) {
        j.Erro = UFDesconhecida(v.UFFim, "UFFim");
        return j;
    }
    // EX is accepted among the units on the way too, but there it does not make the trip a foreign
    // one.
    for (const std::string& uf : v.Percurso)
        if (!SiglaAceita(uf)) {
            j.Erro = UFDesconhecida(uf, "UFPer");
            return j;
        }
    const bool exterior = v.UFIni == kExterior || v.UFFim == kExterior;
    // The unit of each municipality, in the order of the codes.
    std::vector<std::string_view> ufCarga, ufDescarga;
    if (!exterior) {
        // One unit is pushed for each code, so index i means the same municipality in both lists;
        // the messages of rules 3 and 4 rely on this. The code for a place abroad is no error
        // here: it yields "exterior", which equals no sigla and so fails those rules.
        for (const auto& [lista, campo, saida] :
             {std::tuple{&v.MunicipiosCarregamento, "cMunCarrega", &ufCarga},
              std::tuple{&v.MunicipiosDescarregamento, "cMunDescarga", &ufDescarga}})
            for (const std::string& codigo : *lista) {
                const std::optional<std::string_view> uf = UFDoMunicipio(codigo);
                if (!uf) {
                    j.Erro = MunicipioInvalido(codigo, campo);
                    return j;
                }
                saida->push_back(*uf);
            }
    }

    // 1. The route, by road only and within the country.
    if (v.Modal != 1)
        j.PercursoNaoVerificado = "modal " + std::to_string(v.Modal) + " (" + NomeDoModal(v.Modal)
            + "): o percurso só é verificado no modal rodoviário (1)";
    else if (exterior)
        j.PercursoNaoVerificado = "viagem de ou para o exterior (UF EX): não há divisas a verificar";
    else
        try {
            // A bad route is reported by exception. Its text becomes a problem with rejection 663,
            // and the remaining rules still run.
            VerificaPercurso(v.UFIni, v.UFFim, v.Percurso);
        } catch (const Exception& e) {
            j.Problemas.push_back({TRegra::Percurso, TMensagem(e.what()), 663, "Rejeição: Percurso informado inválido"});
        }

    // 2. Layout of the route.
    if (v.UFPerPorInfPercurso.size() > kMaximoInfPercurso)
        j.Problemas.push_back({TRegra::LeiautePercurso,
                               TMensagem("O percurso tem " + std::to_string(v.UFPerPorInfPercurso.size())
                                         + " infPercurso; o leiaute do MDF-e admite no máximo "
                                         + std::to_string(kMaximoInfPercurso) + "."),
                               0, nullptr});
    // Independent of the limit above, and run for every modal and for trips abroad. Counts of 1, 0
    // and 2 give two problems, for the 2º and the 3º.
    for (std::size_t i = 0; i < v.UFPerPorInfPercurso.size(); ++i)
        if (v.UFPerPorInfPercurso[i] != 1)
            j.Problemas.push_back({TRegra::LeiautePercurso,
                                   TMensagem("O " + std::to_string(i + 1) + "º infPercurso tem "
                                             + std::to_string(v.UFPerPorInfPercurso[i])
                                             + " UFPer; o leiaute do MDF-e exige exatamente um."),
                                   0, nullptr});

    // For a trip abroad the municipality codes were never resolved, so the duplicate check is
    // skipped along with rules 3 and 4.
    if (exterior)
        return j;
    // 3. Loading municipalities lie in the starting unit.
    for (std::size_t i = 0; i < ufCarga.size(); ++i)
        if (ufCarga[i] != v.UFIni)
            j.Problemas.push_back({TRegra::MunicipioCarregamento,
                                   TMensagem("O município de carregamento " + v.MunicipiosCarregamento[i] + " ("
                                             + std::string(ufCarga[i]) + ") não fica na UF inicial (" + v.UFIni + ")."),
                                   0, nullptr});
    // 4. Unloading municipalities lie in the final unit.
    const std::vector<std::string>& descarga = v.MunicipiosDescarregamento;
    // A wrong code listed twice is reported twice here, and once more as a duplicate below.
    for (std::size_t i = 0; i < ufDescarga.size(); ++i)
        if (ufDescarga[i] != v.UFFim)
            j.Problemas.push_back({TRegra::MunicipioDescarregamento,
                                   TMensagem("O município de descarregamento " + descarga[i] + " ("
                                             + std::string(ufDescarga[i]) + ") não fica na UF final (" + v.UFFim
                                             + "): emita um MDF-e para cada UF de descarregamento."),
                                   0, nullptr});
    // 5. No unloading municipality twice (each repeated code said once, in
    // the order of its second appearance).
    if (descarga.size() > 1) {
        // The views point into the strings of v, which outlives both sets.
        std::unordered_set<std::string_view> vistos, repetidos;
        // The first insert fails from the second appearance on, and the other succeeds only once
        // per code. For A, B, B, A, A the problems are B, then A.
        for (const std::string& codigo : descarga)
            if (!vistos.insert(codigo).second && repetidos.insert(codigo).second)
                j.Problemas.push_back({TRegra::DescarregamentoDuplicado,
                                       TMensagem("O município de descarregamento " + codigo
                                                 + " aparece mais de uma vez."),
                                       0, nullptr});
    }
    return j;
}
