#include "trip/JulgaViagem.h"

#include "print/Frases.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"
#include "catalog/Municipios.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugereRotas.h"
#include "window/VerificaPercurso.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>
#include <mutex>
#include <tuple>
#include <unordered_map>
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

// Later loading (the MOC 3.00a's G022 to G025; 706's rule number is not
// confirmed, its text is), the plate's format (G081) and the referenced
// manifests (G049, G050). Texts: the MOC's table and a public enumeration of
// the return codes, which agree.
constexpr TCodigoDaSefaz kPosteriorMunicipios{
    703, "Rejeição: Carregamento e Descarregamento inválidos para MDF-e com indicação de carregamento posterior"};
constexpr TCodigoDaSefaz kPosteriorInterestadual{704, "Rejeição: MDF-e com indicação de carregamento posterior não "
                                                      "permitido para operações interestaduais ou com o exterior"};
constexpr TCodigoDaSefaz kPosteriorModal{
    705, "Rejeição: Modal inválido para MDF-e com indicação de carregamento posterior (apenas modal rodoviário)"};
constexpr TCodigoDaSefaz kPosteriorDocumentos{706, "Rejeição: Não informar documentos transportados para MDF-e com "
                                                   "indicação de carregamento posterior (usar evento inclusão de DF-e)"};
constexpr TCodigoDaSefaz kPosteriorEmitente{707, "Rejeição: MDF-e com indicação de carregamento posterior com tipo "
                                                 "de emitente diferente de transporte próprio"};
constexpr TCodigoDaSefaz kPlaca{646, "Rejeição: Placa de veículo formato inválido (UF Carregamento e "
                                     "Descarregamento <> ‘EX’)"};
constexpr TCodigoDaSefaz kReferenciadoModal{647, "Rejeição: MDF-e só pode ser referenciado por manifesto do modal "
                                                 "aquaviário"};
constexpr TCodigoDaSefaz kReferenciadoUF{648, "Rejeição: MDF-e só pode ser referenciado quando UF de "
                                              "Carregamento/Descarregamento for igual a AM ou AP"};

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
        V.Problemas.push_back({regra, std::move(mensagem), cStat, xMotivo, std::move(municipio), {}});
    }
    void Acrescenta(TRegra regra, TMensagem mensagem, const TCodigoDaSefaz& codigo, const std::string& municipio)
    {
        Acrescenta(regra, std::move(mensagem), codigo.CStat, codigo.XMotivo, Cita(municipio));
    }
    void Acrescenta(TRegra regra, TMensagem mensagem, const TCodigoDaSefaz& codigo)
    {
        Acrescenta(regra, std::move(mensagem), codigo.CStat, codigo.XMotivo);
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

// The seat of a municipality the document names, when it lies in that unit.
std::optional<TPontoGeografico> SedeNaUF(const TMunicipioDoDocumento& m, const std::string& uf)
{
    const std::optional<TMunicipio> municipio = BuscaMunicipio(m.Codigo);
    if (!municipio || uf != SiglaDoMunicipio(*municipio))
        return std::nullopt;
    const std::optional<TCoordenada> sede = SedeDoMunicipio(municipio->Codigo);
    return sede ? std::optional<TPontoGeografico>({sede->Latitude, sede->Longitude}) : std::nullopt;
}

std::string Siglas(const TPercurso& percurso)
{
    std::string s;
    for (const std::string& uf : percurso)
        s += (s.empty() ? "" : " ") + uf;
    return s.empty() ? "nenhuma UF" : s;
}

// A route the borders accept that runs far from the road between the
// document's own towns (its first loading town, then each unloading town):
// a notice, never a problem. Most documents are settled by a bound from
// the straight line, without a search.
// The notice's text, or nothing: the roads' search behind it, for the towns
// and route of one document.
std::optional<std::string> AvisoDePercursoLongo(const TViagem& v)
{
    constexpr double kVezes = 1.3, kKmAMais = 300;
    const std::optional<TPontoGeografico> origem = SedeNaUF(v.MunicipiosCarregamento.front(), v.UFIni);
    std::vector<TPontoGeografico> destinos;
    for (const TMunicipioDoDocumento& m : v.MunicipiosDescarregamento)
        if (const std::optional<TPontoGeografico> p = SedeNaUF(m, v.UFFim))
            destinos.push_back(*p);
    if (!origem || destinos.empty())
        return std::nullopt;
    const double entreDescargas = KmDentroDaUF(destinos, v.UFFim);
    const TRota declarada = AvaliaRotaEntre(*origem, v.UFIni, destinos[0], v.UFFim, v.Percurso);
    const double km = declarada.Km + entreDescargas;
    const auto longo = [&](double melhor) { return km > kVezes * melhor && km - melhor > kKmAMais; };
    // The best route ranks in the declared one's group or a better one.
    if (!longo(DistanciaKm(*origem, destinos[0]) * MenorFatorRodoviario() + entreDescargas)
        || !longo(MenorKmEntre(*origem, v.UFIni, destinos[0], v.UFFim, declarada.Pior) + entreDescargas))
        return std::nullopt;
    const TRota melhor = SugereRotasEntre(*origem, v.UFIni, destinos[0], v.UFFim).front();
    const double kmMelhor = melhor.Km + entreDescargas;
    if (!longo(kmMelhor))
        return std::nullopt;
    return "O percurso informado (" + Siglas(v.Percurso) + ") soma ≈ " + KmPorExtenso(static_cast<int>(std::lround(km)))
        + " km; pelo melhor caminho (" + Siglas(melhor.Percurso) + ") ≈ "
        + KmPorExtenso(static_cast<int>(std::lround(kmMelhor))) + " km.";
}

// A carrier's documents repeat the same towns and route, batch after batch:
// the search is kept per towns and route, shared by the batch's threads,
// within a plain bound on the entries (past it, the store starts again).
class TAvisosDePercursoLongo {
public:
    std::optional<std::string> Para(const TViagem& v)
    {
        std::string chave = v.MunicipiosCarregamento.front().Codigo + '|' + v.UFIni + '|' + v.UFFim + '|'
            + Siglas(v.Percurso) + '|';
        for (const TMunicipioDoDocumento& m : v.MunicipiosDescarregamento)
            chave += m.Codigo + ' ';
        {
            const std::lock_guard<std::mutex> trava(Trava);
            if (const auto achado = Guardados.find(chave); achado != Guardados.end())
                return achado->second;
        }
        std::optional<std::string> aviso = AvisoDePercursoLongo(v);
        const std::lock_guard<std::mutex> trava(Trava);
        if (Guardados.size() >= kMaximo)
            Guardados.clear();
        Guardados.emplace(std::move(chave), aviso);
        return aviso;
    }

private:
    static constexpr std::size_t kMaximo = 4096;
    std::mutex Trava;
    std::unordered_map<std::string, std::optional<std::string>> Guardados;
};

void PercursoLongo(const TViagem& v, TVeredito& j)
{
    // With no route (one unit, or neighbours) the rules leave no other.
    if (v.Percurso.empty() || v.MunicipiosCarregamento.empty())
        return;
    static TAvisosDePercursoLongo avisos;
    if (std::optional<std::string> texto = avisos.Para(v))
        j.Avisos.push_back({"percurso_longo", TMensagem(std::move(*texto)), std::nullopt, nullptr});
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
    if (v.InfPercurso <= kMaximoInfPercurso) {
        const bool valido = AplicaRegrasDoPercurso(v.UFIni, v.UFFim, v.Percurso, j);
        problemas.Conta(TRegra::Percurso, !valido);
        if (valido)
            PercursoLongo(v, j);
    }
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

constexpr const char* kComPosterior = "Com carregamento posterior (indCarregaPosterior 1), ";

// A manifest whose cargo is loaded after it is authorised: one town, within
// one unit, by road, with no documents yet, of the emitter's own cargo.
void CarregamentoPosterior(const TViagem& v, TLista& problemas)
{
    if (!v.CarregamentoPosterior)
        return;
    const auto fala = [&](std::string frase, const TCodigoDaSefaz& codigo) {
        problemas.Acrescenta(TRegra::CarregamentoPosterior, TMensagem(kComPosterior + std::move(frase)), codigo);
    };
    if (v.InfMunCarrega != 1 || v.InfMunDescarga != 1 || v.MunicipiosCarregamento.size() != 1
        || v.MunicipiosDescarregamento.size() != 1 || v.MunicipiosCarregamento.front().Codigo != v.MunicipiosDescarregamento.front().Codigo)
        fala("o MDF-e deve ter um só município de carregamento e um só de descarregamento, o mesmo (tem "
                 + std::to_string(v.InfMunCarrega) + " de carregamento e " + std::to_string(v.InfMunDescarga)
                 + " de descarregamento"
                 + (v.InfMunCarrega == 1 && v.InfMunDescarga == 1 ? ", diferentes)." : ")."),
             kPosteriorMunicipios);
    if (v.UFIni != v.UFFim || v.UFIni == kExterior)
        fala("o MDF-e deve começar e terminar na mesma UF, fora do exterior (UF inicial " + v.UFIni + ", final "
                 + v.UFFim + ").",
             kPosteriorInterestadual);
    if (v.Modal != 1)
        fala("o modal deve ser o rodoviário (1), não o " + std::to_string(v.Modal) + " (" + NomeDoModal(v.Modal)
                 + ").",
             kPosteriorModal);
    if (v.TpEmit != "2") {
        TMensagem m(std::string(kComPosterior) + "o tipo de emitente deve ser 2 (transporte próprio), ");
        if (v.TpEmit.empty())
            m += "e o MDF-e não informa tpEmit.";
        else {
            m += "não ";
            m.Citando(v.TpEmit);
            m += ".";
        }
        problemas.Acrescenta(TRegra::CarregamentoPosterior, std::move(m), kPosteriorEmitente);
    }
    if (v.DocumentosNoInfDoc > 0)
        fala("não informe documentos em infDoc (há " + std::to_string(v.DocumentosNoInfDoc)
                 + "): inclua-os depois, pelo evento de inclusão de DF-e.",
             kPosteriorDocumentos);
}

// The national formats: the old AAA9999 and the Mercosul AAA9A99.
bool PlacaNacional(const std::string& p)
{
    const auto letra = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    return p.size() == 7 && letra(p[0]) && letra(p[1]) && letra(p[2]) && digito(p[3]) && (letra(p[4]) || digito(p[4]))
        && digito(p[5]) && digito(p[6]);
}

// Road vehicles of a trip within the country carry national plates.
void Placas(const TViagem& v, TLista& problemas)
{
    if (v.Modal != 1 || v.UFIni == kExterior || v.UFFim == kExterior)
        return;
    for (const std::string& placa : v.Placas)
        if (!PlacaNacional(placa)) {
            TMensagem m("A placa ");
            m.Citando(placa);
            m += " não está num formato nacional (AAA9999 ou, no Mercosul, AAA9A99).";
            problemas.Acrescenta(TRegra::Placa, std::move(m), kPlaca);
        }
}

// Only a waterway manifest to or from Amazonas or Amapá lists the road
// manifests it carries.
void MdfeReferenciados(const TViagem& v, TLista& problemas)
{
    if (v.MdfeReferenciados == 0)
        return;
    const std::string quantos = std::to_string(v.MdfeReferenciados);
    if (v.Modal != 3)
        problemas.Acrescenta(TRegra::MdfeReferenciado,
                             TMensagem("O MDF-e referencia " + quantos
                                       + " MDF-e (infMDFeTransp), o que só o modal aquaviário (3) pode; este é do modal "
                                       + std::to_string(v.Modal) + " (" + NomeDoModal(v.Modal) + ")."),
                             kReferenciadoModal);
    const auto amazonia = [](const std::string& uf) { return uf == "AM" || uf == "AP"; };
    if (!amazonia(v.UFIni) && !amazonia(v.UFFim))
        problemas.Acrescenta(TRegra::MdfeReferenciado,
                             TMensagem("O MDF-e referencia " + quantos
                                       + " MDF-e (infMDFeTransp), o que só pode quando a UF inicial ou a final é AM ou "
                                         "AP (aqui "
                                       + v.UFIni + " e " + v.UFFim + ")."),
                             kReferenciadoUF);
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
    // The rules on the rest of the document, after the ones on its trip.
    CarregamentoPosterior(v, problemas);
    Placas(v, problemas);
    MdfeReferenciados(v, problemas);
    for (const TLado& lado : lados)
        NomesDosMunicipios(lado, j);

    Conclui(j, naoVerificado ? TResultado::NaoVerificado : TResultado::Valido,
            TMensagem(naoVerificado ? *naoVerificado : kPercursoValido));
    return j;
}
