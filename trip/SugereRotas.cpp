#include "trip/SugereRotas.h"

#include "print/Frases.h"

#include "catalog/uUFClass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <queue>
#include <set>
#include <utility>

namespace {

constexpr std::size_t kN = QuantidadeUF;
constexpr double kFolga = 1.25;    // how much longer than the best of its group a route may be
constexpr std::size_t kMaximo = 6; // routes offered, before the fewest-unit ones left out
constexpr double kInfinito = std::numeric_limits<double>::infinity();

int Grupo(TLigacao l)
{
    return l == TLigacao::Rodovia ? 0 : l == TLigacao::RodoviaRestrita ? 1 : 2;
}

std::string Texto(const TDivisaRodoviaria& d)
{
    return std::string(d.A) + "–" + d.B + ": " + d.Aviso;
}

// A border with no road, or only a barge, and between neighbours the units
// the road crosses instead.
TAvisoDeTravessia SemEstrada(const TDivisaRodoviaria& d, const std::vector<std::string>& porEstrada)
{
    TAvisoDeTravessia a{&d, Texto(d)};
    if (!porEstrada.empty())
        a.Texto += "; " + FraseDePorEstrada(porEstrada);
    return a;
}

// The crossing points of every border, numbered, with the distances between
// them and to the capitals worked out once, within the unit they share, and
// through the town a side's roads reach a point by, if any. A border with no
// road gets the middle of its capitals: the estimate of a detour nobody can
// drive.
struct TMalha {
    std::vector<TPontoGeografico> Pontos;
    std::vector<std::array<std::size_t, 2>> Lados; // the two units each point lies between
    std::vector<std::array<TPontoGeografico, 2>> Vias; // where each side's roads reach it from
    std::array<std::array<std::vector<std::size_t>, kN>, kN> DaDivisa; // points of each border
    std::vector<std::vector<double>> EntrePontos;
    std::array<std::vector<double>, kN> DaCapital; // km from each unit's capital to its crossing points
    std::array<std::vector<std::pair<std::size_t, const TDivisaRodoviaria*>>, kN> Vizinhas;

    TMalha()
    {
        for (std::size_t a = 0; a < kN; ++a)
            for (std::size_t b = a + 1; b < kN; ++b) {
                const TDivisaRodoviaria* d = DivisaRodoviaria(a, b);
                if (!d)
                    continue;
                std::vector<TPontoGeografico> p(d->Pontos, d->Pontos + d->QuantosPontos);
                if (p.empty()) {
                    const TPontoGeografico x = CapitalDaUF(a).Ponto, y = CapitalDaUF(b).Ponto;
                    p.push_back({(x.Lat + y.Lat) / 2, (x.Lon + y.Lon) / 2});
                }
                Vizinhas[a].push_back({b, d});
                Vizinhas[b].push_back({a, d});
                const std::string_view lado = d->LadoDoAcesso;
                for (const TPontoGeografico& q : p) {
                    DaDivisa[a][b].push_back(Pontos.size());
                    DaDivisa[b][a].push_back(Pontos.size());
                    Pontos.push_back(q);
                    Lados.push_back({a, b});
                    Vias.push_back({lado == SiglasDoCatalogo()[a] ? d->Acesso : q,
                                    lado == SiglasDoCatalogo()[b] ? d->Acesso : q});
                }
            }
        EntrePontos.assign(Pontos.size(), std::vector<double>(Pontos.size()));
        for (std::size_t i = 0; i < Pontos.size(); ++i)
            for (std::size_t j = 0; j < Pontos.size(); ++j) {
                // Only points of one unit are ever joined.
                const std::size_t u = Lados[i][0] == Lados[j][0] || Lados[i][0] == Lados[j][1] ? Lados[i][0]
                                                                                              : Lados[i][1];
                EntrePontos[i][j] =
                    (Ate(i, u) + DistanciaKm(Via(i, u), Via(j, u)) + Ate(j, u)) * FatorRodoviario(u);
            }
        for (std::size_t u = 0; u < kN; ++u)
            DaCapital[u] = AosPontos(u, CapitalDaUF(u).Ponto);
    }

    // Where the roads of unit u reach point i from, and how far that is.
    TPontoGeografico Via(std::size_t i, std::size_t u) const
    {
        return Lados[i][0] == u ? Vias[i][0] : Lados[i][1] == u ? Vias[i][1] : Pontos[i];
    }
    double Ate(std::size_t i, std::size_t u) const { return DistanciaKm(Pontos[i], Via(i, u)); }

    // Road km between point i and a place x in unit u.
    double AoPonto(std::size_t i, std::size_t u, TPontoGeografico x) const
    {
        return (Ate(i, u) + DistanciaKm(Via(i, u), x)) * FatorRodoviario(u);
    }

    // Road km from place x in unit u to each crossing point of u's borders;
    // infinite for the others.
    std::vector<double> AosPontos(std::size_t u, TPontoGeografico x) const
    {
        std::vector<double> km(Pontos.size(), kInfinito);
        for (std::size_t v = 0; v < kN; ++v)
            for (const std::size_t q : DaDivisa[u][v])
                km[q] = AoPonto(q, u, x);
        return km;
    }

    // The other unit of the border a point lies on.
    std::size_t Outro(std::size_t ponto, std::size_t unidade) const
    {
        return Lados[ponto][0] == unidade ? Lados[ponto][1] : Lados[ponto][0];
    }
};

const TMalha& Malha()
{
    static const TMalha malha; // built on first use, safely across threads
    return malha;
}

// For each point and the unit it enters, the fewest km left to the end,
// over crossings of at most the group given (2: any): an exact bound for
// the search, and, from the start, the best way of each group. Shortest
// ways ignore whether a unit repeats, so they never overstate.
using TResto = std::vector<std::array<double, 2>>;

TResto Restante(std::size_t fim, const std::vector<double>& aoFim, int grupoMaximo)
{
    const TMalha& m = Malha();
    TResto h(m.Pontos.size(), {kInfinito, kInfinito});
    using TEstado = std::pair<double, std::pair<std::size_t, std::size_t>>; // km; point, side
    std::priority_queue<TEstado, std::vector<TEstado>, std::greater<TEstado>> fila;
    const auto lado = [&](std::size_t p, std::size_t u) { return m.Lados[p][0] == u ? 0u : 1u; };
    for (std::size_t v = 0; v < kN; ++v)
        for (const std::size_t q : m.DaDivisa[fim][v])
            if (Grupo(DivisaRodoviaria(fim, v)->Ligacao) <= grupoMaximo && aoFim[q] < h[q][lado(q, fim)]) {
                h[q][lado(q, fim)] = aoFim[q];
                fila.push({h[q][lado(q, fim)], {q, fim}});
            }
    while (!fila.empty()) {
        const auto [custo, estado] = fila.top();
        fila.pop();
        const auto [r, w] = estado;
        if (custo > h[r][lado(r, w)])
            continue;
        // Before crossing r into w the truck was in v, having entered it by q.
        const std::size_t v = m.Outro(r, w);
        for (const auto& [x, d] : m.Vizinhas[v])
            for (const std::size_t q : m.DaDivisa[x][v]) {
                if (Grupo(d->Ligacao) > grupoMaximo)
                    continue;
                const double c = custo + m.EntrePontos[q][r];
                if (c < h[q][lado(q, v)]) {
                    h[q][lado(q, v)] = c;
                    fila.push({c, {q, v}});
                }
            }
    }
    return h;
}

// Where a trip begins and ends: two units and a place in each (their
// capitals, or the seats of two towns), with the km from the start to each
// crossing point of its unit, and from each of the end's to the end.
struct TExtremos {
    std::size_t Inicio = 0, Fim = 0;
    TPontoGeografico A{}, B{};
    std::vector<double> DoInicio, AoFim; // infinite off the unit's borders
    std::array<std::shared_ptr<const TResto>, 3> Resto;
};

// Between capitals the bounds are worked out once per final unit and group,
// for every search after: a batch asks the same few again and again.
std::shared_ptr<const TResto> RestanteAteACapital(std::size_t fim, int grupoMaximo)
{
    static std::array<std::array<std::once_flag, 3>, kN> feitos;
    static std::array<std::array<std::shared_ptr<const TResto>, 3>, kN> guardados;
    const auto g = static_cast<std::size_t>(grupoMaximo);
    std::call_once(feitos[fim][g], [&] {
        guardados[fim][g] = std::make_shared<const TResto>(Restante(fim, Malha().DaCapital[fim], grupoMaximo));
    });
    return guardados[fim][g];
}

TExtremos EntreCapitais(std::size_t inicio, std::size_t fim)
{
    const TMalha& m = Malha();
    TExtremos e{inicio, fim, CapitalDaUF(inicio).Ponto, CapitalDaUF(fim).Ponto, m.DaCapital[inicio], m.DaCapital[fim], {}};
    for (int g = 0; g < 3; ++g)
        e.Resto[static_cast<std::size_t>(g)] = RestanteAteACapital(fim, g);
    return e;
}

// The bounds only a search needs; the estimate of one route does without.
TExtremos EntreLugares(TPontoGeografico a, std::size_t inicio, TPontoGeografico b, std::size_t fim, bool paraBuscar)
{
    TExtremos e{inicio, fim, a, b, Malha().AosPontos(inicio, a), Malha().AosPontos(fim, b), {}};
    for (int g = 0; paraBuscar && g < 3; ++g)
        e.Resto[static_cast<std::size_t>(g)] = std::make_shared<const TResto>(Restante(fim, e.AoFim, g));
    return e;
}

// The shortest way from the start through a crossing point of each border
// in order to the end, in km of road: at each border the point that makes
// the whole shortest. Within one unit, the straight line times its factor.
double Km(const TExtremos& e, const std::vector<std::size_t>& unidades)
{
    const TMalha& m = Malha();
    if (unidades.size() == 1)
        return DistanciaKm(e.A, e.B) * FatorRodoviario(unidades[0]);
    std::vector<std::pair<std::size_t, double>> frente; // point, km to it
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        std::vector<std::pair<std::size_t, double>> nova;
        for (const std::size_t q : m.DaDivisa[unidades[i]][unidades[i + 1]]) {
            double c = kInfinito;
            if (i == 0)
                c = e.DoInicio[q];
            for (const auto& [p, custo] : frente)
                c = std::min(c, custo + m.EntrePontos[p][q]);
            nova.push_back({q, c});
        }
        frente = std::move(nova);
    }
    double melhor = kInfinito;
    for (const auto& [p, custo] : frente)
        melhor = std::min(melhor, custo + e.AoFim[p]);
    return melhor;
}

TRota Rota(const TExtremos& e, const std::vector<std::size_t>& unidades)
{
    const auto& siglas = SiglasDoCatalogo();
    TRota r;
    for (std::size_t i = 1; i + 1 < unidades.size(); ++i)
        r.Percurso.emplace_back(siglas[unidades[i]]);
    r.Km = static_cast<int>(std::lround(Km(e, unidades)));
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        const TDivisaRodoviaria* d = DivisaRodoviaria(unidades[i], unidades[i + 1]);
        if (Grupo(d->Ligacao) > Grupo(r.Pior) || (Grupo(d->Ligacao) == Grupo(r.Pior) && d->Ligacao > r.Pior))
            r.Pior = d->Ligacao;
        if (d->Ligacao != TLigacao::Rodovia)
            r.Avisos.push_back({d, Texto(*d)});
    }
    return r;
}

bool Antes(const TRota& a, const TRota& b)
{
    if (Grupo(a.Pior) != Grupo(b.Pior))
        return Grupo(a.Pior) < Grupo(b.Pior);
    if (a.Km != b.Km)
        return a.Km < b.Km;
    return a.Percurso.size() < b.Percurso.size();
}

struct TBusca {
    const TExtremos* Extremos = nullptr;
    std::array<double, 3> Limites{};
    std::vector<std::size_t> Caminho;
    std::array<bool, kN> Usada{};
    std::vector<TRota> Achadas;

    double Minimo(const std::vector<std::pair<std::size_t, double>>& frente, std::size_t unidade) const
    {
        const TMalha& m = Malha();
        const TResto& resto = *Extremos->Resto[2];
        double menor = kInfinito;
        for (const auto& [p, custo] : frente)
            menor = std::min(menor, custo + (unidade == Extremos->Fim ? Extremos->AoFim[p]
                                                                       : resto[p][m.Lados[p][0] == unidade ? 0 : 1]));
        return menor;
    }

    // The best routes found so far, at most kMaximo, in order: once there
    // are that many, a path that cannot beat the last of them is dropped.
    bool SemChance(std::size_t grupo, double minimo) const
    {
        if (Achadas.size() < kMaximo)
            return false;
        const TRota& ultima = Achadas.back();
        const auto g = static_cast<std::size_t>(Grupo(ultima.Pior));
        return grupo > g || (grupo == g && minimo > ultima.Km + 0.5);
    }

    // Every simple path on from the last unit, dropped as soon as what it
    // has run plus the least it still needs exceeds its group's bound or
    // cannot enter the best routes found; the most promising first.
    void Percorre(const std::vector<std::pair<std::size_t, double>>& frente, std::size_t grupo)
    {
        const TMalha& m = Malha();
        const std::size_t u = Caminho.back();
        if (u == Extremos->Fim) {
            TRota r = Rota(*Extremos, Caminho);
            Achadas.insert(std::upper_bound(Achadas.begin(), Achadas.end(), r, Antes), std::move(r));
            if (Achadas.size() > kMaximo)
                Achadas.pop_back();
            return;
        }
        struct TPasso {
            double Minimo;
            std::size_t Unidade, Grupo;
            std::vector<std::pair<std::size_t, double>> Frente;
        };
        std::vector<TPasso> passos;
        for (const auto& [v, d] : m.Vizinhas[u]) {
            if (Usada[v])
                continue;
            const std::size_t g = std::max(grupo, static_cast<std::size_t>(Grupo(d->Ligacao)));
            std::vector<std::pair<std::size_t, double>> nova;
            for (const std::size_t q : m.DaDivisa[u][v]) {
                double c = kInfinito;
                for (const auto& [p, custo] : frente)
                    c = std::min(c, custo + (p == m.Pontos.size() ? Extremos->DoInicio[q] : m.EntrePontos[p][q]));
                nova.push_back({q, c});
            }
            const double minimo = Minimo(nova, v);
            if (minimo <= Limites[g])
                passos.push_back({minimo, v, g, std::move(nova)});
        }
        std::sort(passos.begin(), passos.end(), [](const TPasso& a, const TPasso& b) {
            return a.Grupo != b.Grupo ? a.Grupo < b.Grupo : a.Minimo < b.Minimo;
        });
        for (const TPasso& passo : passos) {
            if (SemChance(passo.Grupo, passo.Minimo))
                continue;
            Usada[passo.Unidade] = true;
            Caminho.push_back(passo.Unidade);
            Percorre(passo.Frente, passo.Grupo);
            Caminho.pop_back();
            Usada[passo.Unidade] = false;
        }
    }

    // From the start (a point of no border, numbered past the last).
    void Comeca()
    {
        Caminho = {Extremos->Inicio};
        Usada[Extremos->Inicio] = true;
        Percorre({{Malha().Pontos.size(), 0.0}}, 0);
    }
};

// The best km from the start of each group whose bounds were worked out:
// the bounds of the search.
std::array<double, 3> MelhoresPorGrupo(const TExtremos& e)
{
    const TMalha& m = Malha();
    std::array<double, 3> melhores{kInfinito, kInfinito, kInfinito};
    for (int g = 0; g < 3; ++g) {
        if (!e.Resto[static_cast<std::size_t>(g)])
            continue;
        const TResto& h = *e.Resto[static_cast<std::size_t>(g)];
        for (std::size_t v = 0; v < kN; ++v) {
            const TDivisaRodoviaria* d = DivisaRodoviaria(e.Inicio, v);
            if (!d || Grupo(d->Ligacao) > g)
                continue;
            for (const std::size_t q : m.DaDivisa[e.Inicio][v]) {
                const double resto = v == e.Fim ? e.AoFim[q] : h[q][m.Lados[q][0] == v ? 0 : 1];
                melhores[static_cast<std::size_t>(g)] = std::min(melhores[static_cast<std::size_t>(g)], e.DoInicio[q] + resto);
            }
        }
    }
    return melhores;
}

// The candidates of a search within `folga` of each group's best.
std::vector<TRota> Candidatas(const TExtremos& e, double folga, bool comGrupo3)
{
    TBusca busca;
    busca.Extremos = &e;
    const std::array<double, 3> melhores = MelhoresPorGrupo(e);
    // A route of a worse group never bounds one of a better group; the bound
    // is a little above the best, so that rounding never drops the best.
    double limite = -1.0;
    for (std::size_t g = 0; g < 3; ++g) {
        limite = std::max(limite, melhores[g] * folga + 0.5);
        busca.Limites[g] = g == 2 && !comGrupo3 ? -1.0 : limite;
    }
    busca.Comeca();
    return std::move(busca.Achadas);
}

// Neighbours take no route by the rules, but the road between them may
// cross other units: when that way is clearly shorter (5 %, as for routes),
// or the border has no plain road, the truck takes it. The units it
// crosses, in order; empty for the direct crossing.
std::vector<std::string> PorOutrasUnidades(const TExtremos& e, const TRota& direta)
{
    for (const TRota& r : Candidatas(e, kFolga, false))
        if (!r.Percurso.empty()) {
            if (Grupo(r.Pior) < Grupo(direta.Pior) || (Grupo(r.Pior) == Grupo(direta.Pior) && r.Km <= 0.95 * direta.Km))
                return r.Percurso;
            break;
        }
    return {};
}

// Searched once per pair of capitals, safely across threads.
const std::vector<std::string>& PorEstrada(std::size_t inicio, std::size_t fim)
{
    static std::array<std::array<std::once_flag, kN>, kN> feitos;
    static std::array<std::array<std::vector<std::string>, kN>, kN> guardados;
    std::call_once(feitos[inicio][fim], [&] {
        const TExtremos e = EntreCapitais(inicio, fim);
        guardados[inicio][fim] = PorOutrasUnidades(e, Rota(e, {inicio, fim}));
    });
    return guardados[inicio][fim];
}

// Whether b crosses every unit of a, in the same order, and more.
bool Contem(const TPercurso& b, const TPercurso& a)
{
    if (b.size() <= a.size())
        return false;
    std::size_t i = 0;
    for (const std::string& u : b)
        if (i < a.size() && u == a[i])
            ++i;
    return i == a.size();
}

// Groups in order, and fewer units unless clearly shorter: a route that
// crosses every unit of another of its group, plus others, comes after it
// unless it is at least 5 % shorter. Otherwise the order stays.
std::vector<TRota> MenosUnidadesPrimeiro(std::vector<TRota> rotas)
{
    std::vector<TRota> saida;
    while (!rotas.empty()) {
        std::size_t k = 0;
        const auto espera = [&](std::size_t i) {
            for (std::size_t j = 0; j < rotas.size(); ++j) {
                const int gi = Grupo(rotas[i].Pior), gj = Grupo(rotas[j].Pior);
                if (j != i && (gj < gi || (gj == gi && Contem(rotas[i].Percurso, rotas[j].Percurso)
                                           && rotas[i].Km > 0.95 * rotas[j].Km)))
                    return true;
            }
            return false;
        };
        while (k + 1 < rotas.size() && espera(k))
            ++k;
        saida.push_back(std::move(rotas[k]));
        rotas.erase(rotas.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return saida;
}

std::vector<std::size_t> Unidades(const std::string& S, const std::string& F, const TPercurso& percurso)
{
    std::vector<std::size_t> unidades{*PosicaoNoCatalogo(S)};
    for (const std::string& u : percurso)
        unidades.push_back(*PosicaoNoCatalogo(u));
    unidades.push_back(*PosicaoNoCatalogo(F));
    return unidades;
}

// Neighbours: the empty route, with the km of the road the truck takes and
// the warning of a border with no plain road.
TRota Vizinhas(const TExtremos& e, const std::string& S, const std::string& F, bool entreCapitais)
{
    TRota r = Rota(e, {e.Inicio, e.Fim});
    r.PorEstrada = entreCapitais ? PorEstrada(e.Inicio, e.Fim) : PorOutrasUnidades(e, r);
    if (!r.PorEstrada.empty())
        r.Km = Rota(e, Unidades(S, F, r.PorEstrada)).Km;
    r.Avisos.clear();
    if (const TDivisaRodoviaria* d = DivisaRodoviaria(e.Inicio, e.Fim); Grupo(d->Ligacao) >= 2)
        r.Avisos.push_back(SemEstrada(*d, r.PorEstrada));
    return r;
}

TRota Avalia(const TExtremos& e, const std::string& S, const std::string& F, const TPercurso& percurso,
             bool entreCapitais)
{
    if (e.Inicio == e.Fim && percurso.empty())
        return TRota{{}, static_cast<int>(std::lround(Km(e, {e.Inicio}))), TLigacao::Rodovia, {}, {}};
    if (percurso.empty() && DivisaRodoviaria(e.Inicio, e.Fim))
        return Vizinhas(e, S, F, entreCapitais);
    return Rota(e, Unidades(S, F, percurso));
}

std::vector<TRota> Sugere(const TExtremos& e, const std::string& S, const std::string& F, bool entreCapitais)
{
    if (e.Inicio == e.Fim || DivisaRodoviaria(e.Inicio, e.Fim))
        return {Avalia(e, S, F, {}, entreCapitais)};
    std::vector<TRota> saida;
    std::set<TPercurso> dados;
    for (TRota& r : Candidatas(e, kFolga, true))
        if (saida.size() < kMaximo && dados.insert(r.Percurso).second)
            saida.push_back(std::move(r));
    // What was offered before stays offered: the fewest units, after the rest.
    std::vector<TRota> curtas;
    for (const TPercurso& p : SugerePercursos(S, F))
        if (dados.insert(p).second)
            curtas.push_back(Avalia(e, S, F, p, entreCapitais));
    std::sort(curtas.begin(), curtas.end(), Antes);
    saida.insert(saida.end(), curtas.begin(), curtas.end());
    return MenosUnidadesPrimeiro(std::move(saida));
}

// What a route between units outside the catalog is estimated at: nothing
// is known of its roads.
TRota SemEstimativa(const TPercurso& percurso)
{
    TRota r;
    r.Percurso = percurso;
    r.Pior = TLigacao::SemLigacao;
    return r;
}

} // namespace

TRota AvaliaRota(const std::string& S, const std::string& F, const TPercurso& percurso)
{
    const std::optional<std::size_t> inicio = PosicaoNoCatalogo(S), fim = PosicaoNoCatalogo(F);
    if (!inicio || !fim)
        return SemEstimativa(percurso);
    return Avalia(EntreCapitais(*inicio, *fim), S, F, percurso, true);
}

std::vector<TRota> SugereRotas(const std::string& S, const std::string& F)
{
    const std::optional<std::size_t> inicio = PosicaoNoCatalogo(S), fim = PosicaoNoCatalogo(F);
    if (!inicio || !fim)
        return {};
    if (*inicio == *fim)
        return {TRota{}};
    return Sugere(EntreCapitais(*inicio, *fim), S, F, true);
}

std::vector<TRota> SugereRotasEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F)
{
    const std::optional<std::size_t> inicio = PosicaoNoCatalogo(S), fim = PosicaoNoCatalogo(F);
    if (!inicio || !fim)
        return {};
    return Sugere(EntreLugares(a, *inicio, b, *fim, true), S, F, false);
}

TRota AvaliaRotaEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F,
                      const TPercurso& percurso)
{
    const std::optional<std::size_t> i = PosicaoNoCatalogo(S), f = PosicaoNoCatalogo(F);
    if (!i || !f)
        return SemEstimativa(percurso);
    const std::size_t inicio = *i, fim = *f;
    const bool vizinhas = percurso.empty() && DivisaRodoviaria(inicio, fim); // may search the road around
    return Avalia(EntreLugares(a, inicio, b, fim, vizinhas), S, F, percurso, false);
}

double MenorKmEntre(TPontoGeografico a, const std::string& S, TPontoGeografico b, const std::string& F, TLigacao pior)
{
    const std::optional<std::size_t> i = PosicaoNoCatalogo(S), f = PosicaoNoCatalogo(F);
    if (!i || !f)
        return 0; // a bound all the same
    const std::size_t inicio = *i, fim = *f;
    if (inicio == fim)
        return DistanciaKm(a, b) * FatorRodoviario(inicio);
    const int g = Grupo(pior);
    TExtremos e = EntreLugares(a, inicio, b, fim, false);
    e.Resto[static_cast<std::size_t>(g)] = std::make_shared<const TResto>(Restante(fim, e.AoFim, g));
    return MelhoresPorGrupo(e)[static_cast<std::size_t>(g)];
}

double KmDentroDaUF(const std::vector<TPontoGeografico>& lugares, const std::string& uf)
{
    double km = 0;
    for (std::size_t i = 1; i < lugares.size(); ++i)
        km += DistanciaKm(lugares[i - 1], lugares[i]);
    const std::optional<std::size_t> unidade = PosicaoNoCatalogo(uf);
    return unidade ? km * FatorRodoviario(*unidade) : km; // no unit's factor: straight lines
}

std::vector<TAvisoDeTravessia> TravessiasSemEstrada(const std::string& S, const std::string& F,
                                                    const TPercurso& percurso)
{
    std::vector<std::size_t> unidades{PosicaoNoCatalogo(S).value_or(kN)};
    for (const std::string& u : percurso)
        unidades.push_back(PosicaoNoCatalogo(u).value_or(kN));
    unidades.push_back(PosicaoNoCatalogo(F).value_or(kN));
    std::vector<TAvisoDeTravessia> avisos;
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        const TDivisaRodoviaria* d = DivisaRodoviaria(unidades[i], unidades[i + 1]);
        if (!d || Grupo(d->Ligacao) < 2)
            continue;
        avisos.push_back(SemEstrada(*d, percurso.empty() ? PorEstrada(unidades[0], unidades[1])
                                                         : std::vector<std::string>{}));
    }
    return avisos;
}
