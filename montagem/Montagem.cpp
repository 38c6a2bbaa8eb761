/*
 * Turns the loading and unloading towns a user typed into manifests, one for each pair of a
 * loading unit and an unloading unit. Monta resolves each text to a town, drops repeats, groups
 * the towns by unit, checks each group against the layout's limit and only then builds the
 * manifests with their route, distance and warnings. The first error ends the work and is returned
 * in Erro, with no manifest beside it. The order typed is kept throughout, because the first town
 * of a group serves as an end of the route.
 */
#include "montagem/Montagem.h"

#include "print/Frases.h"
#include "trip/JulgaPercurso.h"

#include "montagem/LimitesDoLeiaute.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// Bounds both the candidates quoted in a message and those returned with the error.
constexpr std::size_t kCandidatosMostrados = 5;

// Seven candidates give the first five and then "; e mais 2". The count needs the whole list, so
// this must run before the list is cut.
std::string ListaDeCandidatos(const std::vector<TMunicipio>& candidatos)
{
    std::string s;
    for (std::size_t i = 0; i < candidatos.size() && i < kCandidatosMostrados; ++i)
        s += (i ? "; " : "") + std::to_string(candidatos[i].Codigo) + " " + candidatos[i].Nome + " ("
            + SiglaDoMunicipio(candidatos[i]) + ")";
    if (candidatos.size() > kCandidatosMostrados)
        s += "; e mais " + std::to_string(candidatos.size() - kCandidatosMostrados);
    return s;
}

// The comparison is made on the key from ChaveDoNome, so the names here must be written in the
// form that function returns.
bool NoExterior(const std::string& texto)
{
    const std::string chave = ChaveDoNome(texto);
    return chave == std::to_string(kCodigoDoExterior) || chave == "exterior" || chave == "exterior/ex";
}

// What was typed, quoted back: escaped where shown, cut where long.
TMensagem Citado(std::string inicio, const std::string& digitado, const std::string& fim)
{
    TMensagem m(std::move(inicio));
    m.Citando(Limitado(digitado));
    m += fim;
    return m;
}

// One town, or the error that names it.
std::optional<TLocalDaMontagem> Resolve(const std::string& texto, bool carregamento, std::optional<TErroDaMontagem>& erro)
{
    // Abroad is settled before the search by name, as it is accepted for unloading and refused for
    // loading.
    const char* papel = carregamento ? "carregamento" : "descarregamento";
    if (NoExterior(texto)) {
        if (carregamento) {
            erro = TErroDaMontagem{Citado("O carregamento não pode ser no exterior (", texto,
                                          "): o MDF-e começa numa UF."),
                                   {}};
            return std::nullopt;
        }
        // The seat is left at its default: Manifesto returns before any route is computed when the
        // final unit is EX.
        return TLocalDaMontagem{kCodigoDoExterior, "EXTERIOR", "EX", {}};
    }
    TBuscaPorNome busca = BuscaMunicipioPorNome(texto);
    if (!busca.Municipio) {
        const std::string inicio = std::string("Município de ") + papel;
        TMensagem m;
        if (busca.Ambiguo)
            m = Citado(inicio + " ambíguo: ", texto,
                       "; informe \"Nome/UF\" ou o código IBGE. Candidatos: " + ListaDeCandidatos(busca.Candidatos) + ".");
        else if (!busca.Candidatos.empty())
            m = Citado(inicio + " desconhecido: ", texto, ". Candidatos: " + ListaDeCandidatos(busca.Candidatos) + ".");
        else
            m = Citado(inicio + " desconhecido: ", texto,
                       "; informe o código IBGE de sete dígitos, \"Nome/UF\" ou o nome.");
        // Cut after the message is built, so that the sentence still tells how many candidates
        // were found in all.
        if (busca.Candidatos.size() > kCandidatosMostrados)
            busca.Candidatos.resize(kCandidatosMostrados);
        erro = TErroDaMontagem{std::move(m), busca.Candidatos};
        return std::nullopt;
    }
    const TCoordenada sede = SedeDoMunicipio(busca.Municipio->Codigo).value_or(TCoordenada{});
    return TLocalDaMontagem{busca.Municipio->Codigo, busca.Municipio->Nome, SiglaDoMunicipio(*busca.Municipio),
                            {sede.Latitude, sede.Longitude}};
}

// `n` towns of one unit in one manifest, when the layout admits fewer.
std::optional<TErroDaMontagem> AlemDoLeiaute(std::size_t n, const std::string& uf, bool carregamento)
{
    // The limit itself is admitted; one more town is the error. The type Leiaute lets a caller
    // tell this error from one about a town that could not be resolved.
    const std::size_t teto = carregamento ? kMaisCarregamentos : kMaisDescarregamentos;
    if (n <= teto)
        return std::nullopt;
    return TErroDaMontagem{
        TMensagem(std::string("O leiaute do MDF-e admite no máximo ") + std::to_string(teto) + " municípios de "
                  + (carregamento ? "carregamento (infMunCarrega)" : "descarregamento (infMunDescarga)")
                  + " por manifesto; foram dados " + std::to_string(n) + " em " + uf
                  + ". Outro MDF-e da mesma placa para a mesma UF de descarregamento seria rejeitado (611) enquanto "
                    "o primeiro estiver aberto: divida a carga entre veículos ou viagens."),
        {},
        TErroDaMontagem::TTipo::Leiaute};
}

// Units come in the order of their first town: SP, MG, SP gives SP, MG. This sets the order of the
// manifests.
std::vector<std::string> UnidadesEmOrdem(const std::vector<TLocalDaMontagem>& locais)
{
    std::vector<std::string> unidades;
    for (const TLocalDaMontagem& l : locais)
        if (std::find(unidades.begin(), unidades.end(), l.Uf) == unidades.end())
            unidades.push_back(l.Uf);
    return unidades;
}

// Keeps the order of the towns, so the front of the result is the first one typed for that unit.
std::vector<TLocalDaMontagem> DaUnidade(const std::vector<TLocalDaMontagem>& locais, const std::string& uf)
{
    std::vector<TLocalDaMontagem> saida;
    for (const TLocalDaMontagem& l : locais)
        if (l.Uf == uf)
            saida.push_back(l);
    return saida;
}

// Both lists must hold at least one town, and the towns of each list must share one unit, since
// the unit is read from the first alone.
TManifestoMontado Manifesto(std::vector<TLocalDaMontagem> carregamento, std::vector<TLocalDaMontagem> descarregamento)
{
    TManifestoMontado m;
    // The units are read before the lists are moved from; after the moves below, front() on the
    // parameters would no longer be valid.
    m.UFIni = carregamento.front().Uf;
    m.UFFim = descarregamento.front().Uf;
    m.Carregamento = std::move(carregamento);
    m.Descarregamento = std::move(descarregamento);
    if (m.UFFim == "EX") {
        m.Avisos.push_back(TAviso{"exterior", TMensagem("descarregamento no exterior (UF final EX): não há percurso a montar"),
                                  std::nullopt, nullptr});
        // Rota and Km keep their initial values here, so a caller must not read them as a computed
        // route.
        return m;
    }
    // These refer to the towns now held in m, not to the emptied parameters. The first town on
    // each side stands for its whole list as an end of the route.
    const TLocalDaMontagem &origem = m.Carregamento.front(), &destino = m.Descarregamento.front();
    const std::vector<TRota> rotas = SugereRotasEntre(origem.Sede, m.UFIni, destino.Sede, m.UFFim);
    // The first suggestion is the one used; the list must not be empty.
    m.Rota = rotas.front();
    std::vector<TPontoGeografico> descargas;
    for (const TLocalDaMontagem& l : m.Descarregamento)
        descargas.push_back(l.Sede);
    // The distance among the unloading towns is added to the route's, and the sum is rounded once:
    // 10.4 and 10.4 give 21, where rounding each part first would give 20.
    m.Km = static_cast<int>(std::lround(m.Rota.Km + KmDentroDaUF(descargas, m.UFFim)));
    for (const TAvisoDeTravessia& a : m.Rota.Avisos)
        m.Avisos.push_back(AvisoDaTravessia(a));
    // The road notice is added only when the route has no crossing warning.
    if (!m.Rota.PorEstrada.empty() && m.Rota.Avisos.empty())
        m.Avisos.push_back(TAviso{"por_estrada",
                                  TMensagem(m.UFIni + "–" + m.UFFim + ": " + FraseDePorEstrada(m.Rota.PorEstrada)),
                                  std::nullopt, nullptr});
    return m;
}

} // namespace

// Callers should test Erro first: it is set on every early return, and Manifestos is then empty.
TMontagem Monta(const std::vector<std::string>& carregamento, const std::vector<std::string>& descarregamento)
{
    TMontagem r;
    if (carregamento.empty() || descarregamento.empty()) {
        r.Erro = TErroDaMontagem{TMensagem("Informe ao menos um município de carregamento e um de descarregamento."), {}};
        return r;
    }
    // A town given twice is one town: the manifest lists each once (the
    // authority rejects a repeated one, 685 and 680).
    std::vector<TLocalDaMontagem> cargas, descargas;
    // One loop serves both sides; the tuples hold pointers so that the towns land in cargas and
    // descargas rather than in copies.
    for (const auto& [textos, locais, carga] : {std::tuple{&carregamento, &cargas, true},
                                                std::tuple{&descarregamento, &descargas, false}})
        for (const std::string& t : *textos) {
            // Resolve has already put the reason in r.Erro when it gives no town.
            const std::optional<TLocalDaMontagem> l = Resolve(t, carga, r.Erro);
            if (!l)
                return r;
            // Compared by code, not by the text typed, so a name and the code of the same town
            // count once. Places abroad share one code and become a single entry.
            if (std::none_of(locais->begin(), locais->end(),
                             [&](const TLocalDaMontagem& x) { return x.Codigo == l->Codigo; }))
                locais->push_back(*l);
        }
    // Vectors of pairs rather than a map, which would sort the units and lose the order typed.
    std::vector<std::pair<std::string, std::vector<TLocalDaMontagem>>> inicios, fins;
    for (const auto& [locais, porUnidade, carga] :
         {std::tuple{&cargas, &inicios, true}, std::tuple{&descargas, &fins, false}})
        for (const std::string& uf : UnidadesEmOrdem(*locais)) {
            porUnidade->emplace_back(uf, DaUnidade(*locais, uf));
            // The assignment inside the condition is intended: it leaves Erro empty when the group
            // fits. The check follows the removal of repeats, so a town typed twice does not count
            // twice towards the limit.
            if ((r.Erro = AlemDoLeiaute(porUnidade->back().second.size(), uf, carga)))
                return r;
        }
    // Loading in SP and MG with unloading in RJ and BA gives four manifests: SP–RJ, SP–BA, MG–RJ,
    // MG–BA. Each group is copied into Manifesto, as it may be needed again for another pair.
    for (const auto& [ini, carregamento] : inicios)
        for (const auto& [fim, descarregamento] : fins)
            r.Manifestos.push_back(Manifesto(carregamento, descarregamento));
    return r;
}
