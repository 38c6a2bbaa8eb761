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

// The authority's codes and texts for the checks of the municipalities
// (rules F08 to F13 of the manual's validation of the MDF-e; K06 to K09 in
// its event of including documents). Sources: the MOC's table of rules as
// quoted in public code (F08 456, F09 405, F10 685, F11 612, F12 406, F13
// 680), a public enumeration of the MDF-e return codes, and vendors' help
// pages (612: suporte.senior.com.br, article 4408644317588; 663:
// ajuda.omie.com.br, article 10703317). One source writes 456's text with
// "MDF-e" where the MOC's table has "MDFe".
struct TCodigoDaSefaz {
    int CStat;
    const char* XMotivo;
};
constexpr TCodigoDaSefaz kCarregamentoForaDaUF{456, "Rejeição: Código de Município diverge da UF de Carregamento do MDFe"};
constexpr TCodigoDaSefaz kCarregamentoInexistente{405, "Rejeição: Município de Carregamento inexistente"};
constexpr TCodigoDaSefaz kCarregamentoDuplicado{685, "Rejeição: Município de carregamento duplicado no MDF-e"};
constexpr TCodigoDaSefaz kDescarregamentoForaDaUF{612, "Rejeição: Código de Município diverge da UF de descarregamento do MDF-e"};
constexpr TCodigoDaSefaz kDescarregamentoInexistente{406, "Rejeição: Município de Descarregamento inexistente"};
constexpr TCodigoDaSefaz kDescarregamentoDuplicado{680, "Rejeição: Município de descarregamento duplicado no MDF-e"};

bool CodigoBemFormado(const std::string& codigo)
{
    return codigo.size() == 7 && std::all_of(codigo.begin(), codigo.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The unit a well-formed code's first two digits name: a sigla, "exterior"
// for the code of a place abroad, or nothing.
std::optional<std::string_view> UFDoCodigo(const std::string& codigo)
{
    if (codigo == kMunicipioNoExterior)
        return std::string_view("exterior");
    const std::optional<std::size_t> uf = UFDoCodigoIbge((codigo[0] - '0') * 10 + (codigo[1] - '0'));
    if (!uf)
        return std::nullopt;
    return std::string_view(SiglasDoCatalogo()[*uf]);
}

TMunicipioCitado Cita(const std::string& codigo)
{
    return {codigo, BuscaMunicipio(std::string_view(codigo))};
}

// "3550308 São Paulo (SP)", "3599999 (SP)", "9999999 (exterior)" or "1912345".
std::string Lugar(const std::string& codigo)
{
    if (const std::optional<TMunicipio> m = BuscaMunicipio(std::string_view(codigo)))
        return codigo + " " + m->Nome + " (" + SiglaDoMunicipio(*m) + ")";
    if (const std::optional<std::string_view> uf = UFDoCodigo(codigo))
        return codigo + " (" + std::string(*uf) + ")";
    return codigo;
}

TMensagem MunicipioInvalido(const std::string& codigo, const char* campo)
{
    TMensagem m("código de município inválido em ");
    m += campo;
    m += ": ";
    m.Citando(codigo);
    m += " (são 7 dígitos)";
    return m;
}

// Problems in check order, each rule's list capped, the rest counted.
class TLista {
public:
    explicit TLista(TVeredito& v) : V(v) {}
    void Acrescenta(TRegra regra, TMensagem mensagem, int cStat = 0, const char* xMotivo = nullptr,
                    std::optional<TMunicipioCitado> municipio = std::nullopt)
    {
        const auto r = static_cast<std::size_t>(regra);
        if (Listados[r] == kMaximoProblemasPorRegra) {
            ++V.Omitidos[r];
            return;
        }
        ++Listados[r];
        V.Problemas.push_back({regra, std::move(mensagem), cStat, xMotivo, std::move(municipio)});
    }
    void Acrescenta(TRegra regra, TMensagem mensagem, const TCodigoDaSefaz& codigo, const std::string& municipio)
    {
        Acrescenta(regra, std::move(mensagem), codigo.CStat, codigo.XMotivo, Cita(municipio));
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

namespace {

// One end of the trip: its municipalities, its unit, and how its rules and
// sentences say it.
struct TLado {
    const std::vector<TMunicipioDoDocumento>& Municipios;
    const std::string& UF;
    const char* Tipo;        // "carregamento"
    const char* NaUFDaFrase; // " não fica na UF inicial ("
    const char* FimDaFrase;  // ")."
    TRegra ForaDaUF, Inexistente, Duplicado;
    const TCodigoDaSefaz &CodigoForaDaUF, &CodigoInexistente, &CodigoDuplicado;
};

TLado Carregamento(const TViagem& v)
{
    return {v.MunicipiosCarregamento, v.UFIni, "carregamento", " não fica na UF inicial (", ").",
            TRegra::MunicipioCarregamento, TRegra::MunicipioCarregamentoInexistente, TRegra::CarregamentoDuplicado,
            kCarregamentoForaDaUF, kCarregamentoInexistente, kCarregamentoDuplicado};
}

TLado Descarregamento(const TViagem& v)
{
    return {v.MunicipiosDescarregamento, v.UFFim, "descarregamento", " não fica na UF final (",
            "): emita um MDF-e para cada UF de descarregamento.", TRegra::MunicipioDescarregamento,
            TRegra::MunicipioDescarregamentoInexistente, TRegra::DescarregamentoDuplicado, kDescarregamentoForaDaUF,
            kDescarregamentoInexistente, kDescarregamentoDuplicado};
}

// What makes a document no trip to judge: a sigla that names no unit (every
// later answer would be meaningless), or a code of the wrong form.
std::optional<TMensagem> SemViagem(const TViagem& v)
{
    if (!SiglaAceita(v.UFIni))
        return UFDesconhecida(v.UFIni, "UFIni");
    if (!SiglaAceita(v.UFFim))
        return UFDesconhecida(v.UFFim, "UFFim");
    for (const std::string& uf : v.Percurso)
        if (!SiglaAceita(uf))
            return UFDesconhecida(uf, "UFPer");
    for (const auto& [lista, campo] : {std::pair{&v.MunicipiosCarregamento, "cMunCarrega"},
                                       std::pair{&v.MunicipiosDescarregamento, "cMunDescarga"}})
        for (const TMunicipioDoDocumento& m : *lista)
            if (!CodigoBemFormado(m.Codigo))
                return MunicipioInvalido(m.Codigo, campo);
    return std::nullopt;
}

// The route, by road only, within the country, and only a route the layout
// admits: the rules on part of a longer one would answer about another
// trip. Why it was not checked, when it was not.
std::optional<std::string> Percurso(const TViagem& v, TVeredito& j, TLista& problemas)
{
    if (v.Modal != 1)
        return "modal " + std::to_string(v.Modal) + " (" + NomeDoModal(v.Modal)
            + "): o percurso só é verificado no modal rodoviário (1)";
    if (v.UFIni == kExterior || v.UFFim == kExterior)
        return std::string("viagem de ou para o exterior (UF EX): não há divisas a verificar");
    // Its one problem comes first, as the list is still empty.
    if (v.InfPercurso <= kMaximoInfPercurso)
        problemas.Conta(TRegra::Percurso, !AplicaRegrasDoPercurso(v.UFIni, v.UFFim, v.Percurso, j));
    return std::nullopt;
}

void LeiauteDoPercurso(const TViagem& v, TLista& problemas)
{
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
}

// Past the maxima nothing more was read.
void LeiauteDosMunicipios(const TViagem& v, TLista& problemas)
{
    for (const auto& [quantos, maximo, grupo] :
         {std::tuple{v.InfMunCarrega, kMaximoInfMunCarrega, "infMunCarrega"},
          std::tuple{v.InfMunDescarga, kMaximoInfMunDescarga, "infMunDescarga"}})
        if (quantos > maximo)
            problemas.Acrescenta(TRegra::LeiauteMunicipios,
                                 TMensagem("O MDF-e tem " + std::to_string(quantos) + " " + grupo
                                           + "; o leiaute do MDF-e admite no máximo " + std::to_string(maximo) + "."));
}

// Each municipality lies in its end's unit (unless that end is abroad).
void NaUF(const TLado& lado, TLista& problemas)
{
    if (lado.UF == kExterior)
        return;
    for (const TMunicipioDoDocumento& m : lado.Municipios) {
        const std::optional<std::string_view> daUF = UFDoCodigo(m.Codigo);
        if (daUF && *daUF != lado.UF)
            problemas.Acrescenta(lado.ForaDaUF,
                                 TMensagem("O município de " + std::string(lado.Tipo) + " " + Lugar(m.Codigo)
                                           + lado.NaUFDaFrase + lado.UF + lado.FimDaFrase),
                                 lado.CodigoForaDaUF, m.Codigo);
    }
}

// Each municipality exists in the IBGE table (unless its end is abroad; the
// code of a place abroad always does).
void Existem(const TLado& lado, TLista& problemas)
{
    if (lado.UF == kExterior)
        return;
    for (const TMunicipioDoDocumento& m : lado.Municipios)
        if (m.Codigo != kMunicipioNoExterior && !BuscaMunicipio(std::string_view(m.Codigo)))
            problemas.Acrescenta(lado.Inexistente,
                                 TMensagem("O município de " + std::string(lado.Tipo) + " " + m.Codigo
                                           + " não existe na tabela de municípios do IBGE."),
                                 lado.CodigoInexistente, m.Codigo);
}

// None is given twice, but the code of a place abroad: each repeated code
// said once, in the order of its second appearance.
void UmaVez(const TLado& lado, TLista& problemas)
{
    if (lado.Municipios.size() < 2)
        return;
    std::unordered_set<std::string_view> vistos, repetidos;
    for (const TMunicipioDoDocumento& m : lado.Municipios)
        if (m.Codigo != kMunicipioNoExterior && !vistos.insert(m.Codigo).second && repetidos.insert(m.Codigo).second)
            problemas.Acrescenta(lado.Duplicado,
                                 TMensagem("O município de " + std::string(lado.Tipo) + " " + Lugar(m.Codigo)
                                           + " aparece mais de uma vez."),
                                 lado.CodigoDuplicado, m.Codigo);
}

// A name that is not its code's is a notice: the authority checks the code
// only.
void NomesDosMunicipios(const TLado& lado, TVeredito& j)
{
    for (const TMunicipioDoDocumento& m : lado.Municipios) {
        const std::optional<TMunicipio> daTabela = BuscaMunicipio(std::string_view(m.Codigo));
        if (!daTabela || m.Nome.empty() || MesmoNomeDeMunicipio(m.Nome, daTabela->Nome))
            continue;
        TMensagem aviso(std::string("O nome do município de ") + lado.Tipo + ", ");
        aviso.Citando(m.Nome);
        aviso += ", não é o do código " + Lugar(m.Codigo) + ".";
        j.Avisos.push_back({"nome_do_municipio", std::move(aviso), Cita(m.Codigo)});
    }
}

} // namespace

TVeredito JulgaViagem(const TViagem& v)
{
    if (std::optional<TMensagem> motivo = SemViagem(v))
        return NaoJulgado(std::move(*motivo));

    // The checks in the authority's order: the route, the layout of the
    // route and of the municipalities, then each end's municipalities (the
    // manual's F08 to F13: in the unit, existing, once).
    TVeredito j;
    TLista problemas(j);
    const std::optional<std::string> naoVerificado = Percurso(v, j, problemas);
    LeiauteDoPercurso(v, problemas);
    LeiauteDosMunicipios(v, problemas);
    const TLado lados[] = {Carregamento(v), Descarregamento(v)};
    for (const TLado& lado : lados) {
        NaUF(lado, problemas);
        Existem(lado, problemas);
        UmaVez(lado, problemas);
    }
    for (const TLado& lado : lados)
        NomesDosMunicipios(lado, j);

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
