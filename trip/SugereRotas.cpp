#include "trip/SugereRotas.h"

#include "print/Frases.h"
#include "trip/Estimativa.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <optional>
#include <set>
#include <utility>

using namespace rotas_interno;

namespace {

constexpr double kFolga = 1.25;    // how much longer than the best of its group a route may be
constexpr std::size_t kMaximo = 6; // routes offered, before the fewest-unit ones left out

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

    // One step on from a unit: the next unit, the km to each of its points
    // and the least the whole can still be.
    struct TPasso {
        double Minimo = 0;
        std::size_t Unidade = 0, Grupo = 0;
        std::vector<std::pair<std::size_t, double>> Frente;
    };
    // The steps of each depth, kept between calls: the search runs through
    // thousands of paths and would otherwise allocate at each.
    std::array<std::vector<TPasso>, kN + 1> Passos;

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
        std::vector<TPasso>& passos = Passos[Caminho.size()];
        std::size_t n = 0;
        for (const auto& [v, d] : m.Vizinhas[u]) {
            if (Usada[v])
                continue;
            if (n == passos.size())
                passos.emplace_back();
            TPasso& passo = passos[n];
            passo.Unidade = v;
            passo.Grupo = std::max(grupo, static_cast<std::size_t>(Grupo(d->Ligacao)));
            passo.Frente.clear();
            for (const std::size_t q : m.DaDivisa[u][v]) {
                double c = kInfinito;
                for (const auto& [p, custo] : frente)
                    c = std::min(c, custo + (p == m.Pontos.size() ? Extremos->DoInicio[q] : m.EntrePontos[p][q]));
                passo.Frente.push_back({q, c});
            }
            passo.Minimo = Minimo(passo.Frente, v);
            if (passo.Minimo <= Limites[passo.Grupo])
                ++n;
        }
        std::sort(passos.begin(), passos.begin() + static_cast<std::ptrdiff_t>(n), [](const TPasso& a, const TPasso& b) {
            return a.Grupo != b.Grupo ? a.Grupo < b.Grupo : a.Minimo < b.Minimo;
        });
        for (std::size_t i = 0; i < n; ++i) {
            const TPasso& passo = passos[i];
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

// The units of a route the estimate can follow: every sigla in the catalog
// and each unit bordering the next; none otherwise (a route the rules
// refuse has no road to estimate).
std::optional<std::vector<std::size_t>> Unidades(const std::string& S, const std::string& F, const TPercurso& percurso)
{
    std::vector<std::size_t> unidades;
    for (const std::string* u : [&] {
             std::vector<const std::string*> todas{&S};
             for (const std::string& x : percurso)
                 todas.push_back(&x);
             todas.push_back(&F);
             return todas;
         }()) {
        const std::optional<std::size_t> i = PosicaoNoCatalogo(*u);
        if (!i || (!unidades.empty() && !DivisaRodoviaria(unidades.back(), *i)))
            return std::nullopt;
        unidades.push_back(*i);
    }
    return unidades;
}

// Neighbours: the empty route, with the km of the road the truck takes and
// the warning of a border with no plain road.
TRota Vizinhas(const TExtremos& e, const std::string& S, const std::string& F, bool entreCapitais)
{
    TRota r = Rota(e, {e.Inicio, e.Fim});
    r.PorEstrada = entreCapitais ? PorEstrada(e.Inicio, e.Fim) : PorOutrasUnidades(e, r);
    if (!r.PorEstrada.empty()) {
        const TRota porEstrada = Rota(e, *Unidades(S, F, r.PorEstrada)); // a road the search found
        r.Km = porEstrada.Km;
        r.Travessias = porEstrada.Travessias;
    }
    r.Avisos.clear();
    if (const TDivisaRodoviaria* d = DivisaRodoviaria(e.Inicio, e.Fim); Grupo(d->Ligacao) >= 2)
        r.Avisos.push_back(SemEstrada(*d, r.PorEstrada));
    return r;
}

// What a route the estimate cannot follow is estimated at: no km, in the
// worst group.
TRota SemEstimativa(const TPercurso& percurso)
{
    TRota r;
    r.Percurso = percurso;
    r.Pior = TLigacao::SemLigacao;
    return r;
}

TRota Avalia(const TExtremos& e, const std::string& S, const std::string& F, const TPercurso& percurso,
             bool entreCapitais)
{
    if (e.Inicio == e.Fim && percurso.empty())
        return TRota{{}, static_cast<int>(std::lround(Km(e, {e.Inicio}))), TLigacao::Rodovia, {}, {}, {}};
    if (percurso.empty() && DivisaRodoviaria(e.Inicio, e.Fim))
        return Vizinhas(e, S, F, entreCapitais);
    const std::optional<std::vector<std::size_t>> unidades = Unidades(S, F, percurso);
    return unidades ? Rota(e, *unidades) : SemEstimativa(percurso);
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
