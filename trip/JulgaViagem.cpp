#include "trip/JulgaViagem.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"
#include "trip/JulgaPercurso.h"
#include "window/VerificaPercurso.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>
#include <unordered_set>

namespace {

constexpr const char* kExterior = "EX";
constexpr const char* kMunicipioNoExterior = "9999999";

// A document may name a place abroad where a unit goes.
bool SiglaAceita(const std::string& s)
{
    return s == kExterior || SiglaConhecida(s);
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
    if (codigo.size() != 7 || !std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (codigo == kMunicipioNoExterior)
        return std::string_view("exterior");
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

// Problems in check order, each rule's list capped, the rest counted.
class TLista {
public:
    explicit TLista(TVeredito& v) : V(v) {}
    void Acrescenta(TRegra regra, TMensagem mensagem, int cStat = 0, const char* xMotivo = nullptr)
    {
        const auto r = static_cast<std::size_t>(regra);
        if (Listados[r] == kMaximoProblemasPorRegra) {
            ++V.Omitidos[r];
            return;
        }
        ++Listados[r];
        V.Problemas.push_back({regra, std::move(mensagem), cStat, xMotivo});
    }
    // For a problem put in the list by another hand.
    void Conta(TRegra regra, bool listado) { Listados[static_cast<std::size_t>(regra)] += listado ? 1 : 0; }

private:
    TVeredito& V;
    std::array<std::size_t, QuantidadeRegras> Listados{};
};

} // namespace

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

TVeredito JulgaViagem(const TViagem& v)
{
    // A sigla that names no unit makes every later answer meaningless.
    if (!SiglaAceita(v.UFIni))
        return NaoJulgado(UFDesconhecida(v.UFIni, "UFIni"));
    if (!SiglaAceita(v.UFFim))
        return NaoJulgado(UFDesconhecida(v.UFFim, "UFFim"));
    for (const std::string& uf : v.Percurso)
        if (!SiglaAceita(uf))
            return NaoJulgado(UFDesconhecida(uf, "UFPer"));
    const bool exterior = v.UFIni == kExterior || v.UFFim == kExterior;
    if (!exterior)
        for (const auto& [lista, campo] : {std::pair{&v.MunicipiosCarregamento, "cMunCarrega"},
                                           std::pair{&v.MunicipiosDescarregamento, "cMunDescarga"}})
            for (const std::string& codigo : *lista)
                if (!UFDoMunicipio(codigo))
                    return NaoJulgado(MunicipioInvalido(codigo, campo));

    TVeredito j;
    TLista problemas(j);
    std::optional<std::string> naoVerificado;
    // 1. The route, by road only, within the country, and only a route the
    // layout admits: the rules on part of a longer one would answer about
    // another trip.
    if (v.Modal != 1) {
        naoVerificado = "modal " + std::to_string(v.Modal) + " (" + NomeDoModal(v.Modal)
            + "): o percurso só é verificado no modal rodoviário (1)";
    } else if (exterior) {
        naoVerificado = "viagem de ou para o exterior (UF EX): não há divisas a verificar";
    } else if (v.InfPercurso <= kMaximoInfPercurso) {
        // Its one problem comes first, as the list is still empty.
        problemas.Conta(TRegra::Percurso, !AplicaRegrasDoPercurso(v.UFIni, v.UFFim, v.Percurso, j));
    }

    // 2. Layout of the route.
    if (v.InfPercurso > kMaximoInfPercurso)
        problemas.Acrescenta(TRegra::LeiautePercurso,
                             TMensagem("O percurso tem " + std::to_string(v.InfPercurso)
                                       + " infPercurso; o leiaute do MDF-e admite no máximo "
                                       + std::to_string(kMaximoInfPercurso) + "."));
    for (std::size_t i = 0; i < v.UFPerPorInfPercurso.size(); ++i)
        if (v.UFPerPorInfPercurso[i] != 1)
            problemas.Acrescenta(TRegra::LeiautePercurso,
                                 TMensagem("O " + std::to_string(i + 1) + "º infPercurso tem "
                                           + std::to_string(v.UFPerPorInfPercurso[i])
                                           + " UFPer; o leiaute do MDF-e exige exatamente um."));
    // 3. Layout of the municipalities: past the maxima nothing more was read.
    for (const auto& [quantos, maximo, grupo] :
         {std::tuple{v.InfMunCarrega, kMaximoInfMunCarrega, "infMunCarrega"},
          std::tuple{v.InfMunDescarga, kMaximoInfMunDescarga, "infMunDescarga"}})
        if (quantos > maximo)
            problemas.Acrescenta(TRegra::LeiauteMunicipios,
                                 TMensagem("O MDF-e tem " + std::to_string(quantos) + " " + grupo
                                           + "; o leiaute do MDF-e admite no máximo " + std::to_string(maximo) + "."));

    if (!exterior) {
        // 4. Loading municipalities lie in the starting unit.
        for (const std::string& codigo : v.MunicipiosCarregamento) {
            const std::string_view uf = *UFDoMunicipio(codigo);
            if (uf != v.UFIni)
                problemas.Acrescenta(TRegra::MunicipioCarregamento,
                                     TMensagem("O município de carregamento " + codigo + " (" + std::string(uf)
                                               + ") não fica na UF inicial (" + v.UFIni + ")."));
        }
        // 5. Unloading municipalities lie in the final unit.
        const std::vector<std::string>& descarga = v.MunicipiosDescarregamento;
        for (const std::string& codigo : descarga) {
            const std::string_view uf = *UFDoMunicipio(codigo);
            if (uf != v.UFFim)
                problemas.Acrescenta(TRegra::MunicipioDescarregamento,
                                     TMensagem("O município de descarregamento " + codigo + " (" + std::string(uf)
                                               + ") não fica na UF final (" + v.UFFim
                                               + "): emita um MDF-e para cada UF de descarregamento."));
        }
        // 6. No unloading municipality twice (each repeated code said once,
        // in the order of its second appearance).
        if (descarga.size() > 1) {
            std::unordered_set<std::string_view> vistos, repetidos;
            for (const std::string& codigo : descarga)
                if (!vistos.insert(codigo).second && repetidos.insert(codigo).second)
                    problemas.Acrescenta(TRegra::DescarregamentoDuplicado,
                                         TMensagem("O município de descarregamento " + codigo
                                                   + " aparece mais de uma vez."));
        }
    }

    if (!j.Problemas.empty()) {
        j.Resultado = TResultado::Invalido;
        j.Mensagem = j.Problemas.front().Mensagem;
    } else if (naoVerificado) {
        j.Resultado = TResultado::NaoVerificado;
        j.Mensagem = TMensagem(*naoVerificado);
    } else {
        j.Resultado = TResultado::Valido;
        j.Mensagem = TMensagem(kPercursoValido);
    }
    return j;
}
