#include "trip/SugereRotas.h"

#include "catalog/uUFClass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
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
    std::vector<std::array<double, kN>> ACapital;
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
        ACapital.resize(Pontos.size());
        for (std::size_t i = 0; i < Pontos.size(); ++i) {
            for (std::size_t j = 0; j < Pontos.size(); ++j) {
                // Only points of one unit are ever joined.
                const std::size_t u = Lados[i][0] == Lados[j][0] || Lados[i][0] == Lados[j][1] ? Lados[i][0]
                                                                                              : Lados[i][1];
                EntrePontos[i][j] = Ate(i, u) + DistanciaKm(Via(i, u), Via(j, u)) + Ate(j, u);
            }
            for (std::size_t u = 0; u < kN; ++u)
                ACapital[i][u] = Ate(i, u) + DistanciaKm(Via(i, u), CapitalDaUF(u).Ponto);
        }
    }

    // Where the roads of unit u reach point i from, and how far that is.
    TPontoGeografico Via(std::size_t i, std::size_t u) const
    {
        return Lados[i][0] == u ? Vias[i][0] : Lados[i][1] == u ? Vias[i][1] : Pontos[i];
    }
    double Ate(std::size_t i, std::size_t u) const { return DistanciaKm(Pontos[i], Via(i, u)); }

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

// The shortest way from S's capital through a crossing point of each border
// in order to F's capital, in km of road: at each border the point that
// makes the whole shortest.
double Km(const std::vector<std::size_t>& unidades)
{
    const TMalha& m = Malha();
    std::vector<std::pair<std::size_t, double>> frente; // point, km to it
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        std::vector<std::pair<std::size_t, double>> nova;
        for (const std::size_t q : m.DaDivisa[unidades[i]][unidades[i + 1]]) {
            double c = kInfinito;
            if (i == 0)
                c = m.ACapital[q][unidades[0]];
            for (const auto& [p, custo] : frente)
                c = std::min(c, custo + m.EntrePontos[p][q]);
            nova.push_back({q, c});
        }
        frente = std::move(nova);
    }
    double melhor = kInfinito;
    for (const auto& [p, custo] : frente)
        melhor = std::min(melhor, custo + m.ACapital[p][unidades.back()]);
    return melhor * kFatorRodoviario;
}

TRota Rota(const std::vector<std::size_t>& unidades)
{
    const auto& siglas = SiglasDoCatalogo();
    TRota r;
    for (std::size_t i = 1; i + 1 < unidades.size(); ++i)
        r.Percurso.emplace_back(siglas[unidades[i]]);
    r.Km = static_cast<int>(std::lround(Km(unidades)));
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        const TDivisaRodoviaria* d = DivisaRodoviaria(unidades[i], unidades[i + 1]);
        if (Grupo(d->Ligacao) > Grupo(r.Pior) || (Grupo(d->Ligacao) == Grupo(r.Pior) && d->Ligacao > r.Pior))
            r.Pior = d->Ligacao;
        if (d->Ligacao != TLigacao::Rodovia)
            r.Avisos.push_back({d, Texto(*d)});
    }
    return r;
}

// For each point and the unit it enters, the fewest km of straight lines left
// to F's capital, over crossings of at most the group given (3: any): an
// exact bound for the search, and, from S, the best way of each group.
// Shortest ways ignore whether a unit repeats, so they never overstate.
std::vector<std::array<double, 2>> Restante(std::size_t fim, int grupoMaximo)
{
    const TMalha& m = Malha();
    std::vector<std::array<double, 2>> h(m.Pontos.size(), {kInfinito, kInfinito});
    using TEstado = std::pair<double, std::pair<std::size_t, std::size_t>>; // km; point, side
    std::priority_queue<TEstado, std::vector<TEstado>, std::greater<TEstado>> fila;
    const auto lado = [&](std::size_t p, std::size_t u) { return m.Lados[p][0] == u ? 0u : 1u; };
    for (std::size_t v = 0; v < kN; ++v)
        for (const std::size_t q : m.DaDivisa[fim][v])
            if (Grupo(DivisaRodoviaria(fim, v)->Ligacao) <= grupoMaximo && m.ACapital[q][fim] < h[q][lado(q, fim)]) {
                h[q][lado(q, fim)] = m.ACapital[q][fim];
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

// The same, worked out once per final unit and group, for every search after.
const std::vector<std::array<double, 2>>& RestanteAte(std::size_t fim, int grupoMaximo)
{
    static std::array<std::array<std::once_flag, 3>, kN> feitos;
    static std::array<std::array<std::vector<std::array<double, 2>>, 3>, kN> guardados;
    const auto g = static_cast<std::size_t>(grupoMaximo);
    std::call_once(feitos[fim][g], [&] { guardados[fim][g] = Restante(fim, grupoMaximo); });
    return guardados[fim][g];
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
    std::size_t Fim = 0;
    std::array<double, 3> Limites{};
    const std::vector<std::array<double, 2>>* Resto = nullptr; // RestanteAte(Fim, any group)
    std::vector<std::size_t> Caminho;
    std::array<bool, kN> Usada{};
    std::vector<TRota> Achadas;

    double Minimo(const std::vector<std::pair<std::size_t, double>>& frente, std::size_t unidade) const
    {
        const TMalha& m = Malha();
        double menor = kInfinito;
        for (const auto& [p, custo] : frente)
            menor = std::min(menor, custo + (unidade == Fim ? m.ACapital[p][Fim]
                                                            : (*Resto)[p][m.Lados[p][0] == unidade ? 0 : 1]));
        return menor * kFatorRodoviario;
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
        if (u == Fim) {
            TRota r = Rota(Caminho);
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
                    c = std::min(c, custo + (p == m.Pontos.size() ? m.ACapital[q][u] : m.EntrePontos[p][q]));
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

    // From S's capital (a point of no border, numbered past the last).
    void Comeca(std::size_t inicio)
    {
        Resto = &RestanteAte(Fim, 2);
        Caminho = {inicio};
        Usada[inicio] = true;
        Percorre({{Malha().Pontos.size(), 0.0}}, 0);
    }
};

// The best km from S of each group: the bounds of the search.
std::array<double, 3> MelhoresPorGrupo(std::size_t inicio, std::size_t fim)
{
    const TMalha& m = Malha();
    std::array<double, 3> melhores{kInfinito, kInfinito, kInfinito};
    for (int g = 0; g < 3; ++g) {
        const std::vector<std::array<double, 2>>& h = RestanteAte(fim, g);
        for (std::size_t v = 0; v < kN; ++v) {
            const TDivisaRodoviaria* d = DivisaRodoviaria(inicio, v);
            if (!d || Grupo(d->Ligacao) > g)
                continue;
            for (const std::size_t q : m.DaDivisa[inicio][v]) {
                const double resto = v == fim ? m.ACapital[q][fim] : h[q][m.Lados[q][0] == v ? 0 : 1];
                melhores[static_cast<std::size_t>(g)] =
                    std::min(melhores[static_cast<std::size_t>(g)], (m.ACapital[q][inicio] + resto) * kFatorRodoviario);
            }
        }
    }
    return melhores;
}


// The candidates of a search within `folga` of each group's best.
std::vector<TRota> Candidatas(std::size_t inicio, std::size_t fim, double folga, bool comGrupo3)
{
    TBusca busca;
    busca.Fim = fim;
    const std::array<double, 3> melhores = MelhoresPorGrupo(inicio, fim);
    // A route of a worse group never bounds one of a better group; the bound
    // is a little above the best, so that rounding never drops the best.
    double limite = -1.0;
    for (std::size_t g = 0; g < 3; ++g) {
        limite = std::max(limite, melhores[g] * folga + 0.5);
        busca.Limites[g] = g == 2 && !comGrupo3 ? -1.0 : limite;
    }
    busca.Comeca(inicio);
    return std::move(busca.Achadas);
}

// Neighbours with no road between them take no route by the rules; the
// truck crosses another unit by road, which is not informed. Searched once
// per pair, safely across threads: a batch asks the same few again and again.
const std::string& PorEstrada(std::size_t inicio, std::size_t fim)
{
    static std::array<std::array<std::once_flag, kN>, kN> feitos;
    static std::array<std::array<std::string, kN>, kN> guardados;
    std::call_once(feitos[inicio][fim], [&] {
        for (const TRota& r : Candidatas(inicio, fim, kFolga, false))
            if (!r.Percurso.empty()) {
                std::string por;
                for (std::size_t k = 0; k < r.Percurso.size(); ++k)
                    por += (k == 0 ? "" : k + 1 == r.Percurso.size() ? " e " : ", ") + r.Percurso[k];
                guardados[inicio][fim] = "; por estrada, o caminhão passa por " + por + ", que não se informa no percurso";
                break;
            }
    });
    return guardados[inicio][fim];
}

} // namespace

TRota AvaliaRota(const std::string& S, const std::string& F, const TPercurso& percurso)
{
    std::vector<std::size_t> unidades{*PosicaoNoCatalogo(S)};
    for (const std::string& u : percurso)
        unidades.push_back(*PosicaoNoCatalogo(u));
    unidades.push_back(*PosicaoNoCatalogo(F));
    if (unidades.front() == unidades.back() && percurso.empty())
        return {};
    return Rota(unidades);
}

std::vector<TRota> SugereRotas(const std::string& S, const std::string& F)
{
    const std::optional<std::size_t> inicio = PosicaoNoCatalogo(S), fim = PosicaoNoCatalogo(F);
    if (!inicio || !fim)
        return {};
    if (*inicio == *fim)
        return {TRota{}};
    if (DivisaRodoviaria(*inicio, *fim)) {
        TRota r = Rota({*inicio, *fim});
        r.Avisos = TravessiasSemEstrada(S, F, {});
        return {r};
    }
    std::vector<TRota> saida;
    std::set<TPercurso> dados;
    for (TRota& r : Candidatas(*inicio, *fim, kFolga, true))
        if (saida.size() < kMaximo && dados.insert(r.Percurso).second)
            saida.push_back(std::move(r));
    // What was offered before stays offered: the fewest units, after the rest.
    std::vector<TRota> curtas;
    for (const TPercurso& p : SugerePercursos(S, F))
        if (dados.insert(p).second)
            curtas.push_back(AvaliaRota(S, F, p));
    std::sort(curtas.begin(), curtas.end(), Antes);
    saida.insert(saida.end(), curtas.begin(), curtas.end());
    return saida;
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
        TAvisoDeTravessia a{d, Texto(*d)};
        if (percurso.empty())
            a.Texto += PorEstrada(unidades[0], unidades[1]);
        avisos.push_back(std::move(a));
    }
    return avisos;
}

std::string FraseDeAtencao(const std::vector<std::string>& avisos)
{
    std::string frase;
    for (const std::string& a : avisos)
        frase += (frase.empty() ? "Atenção: " : "; ") + a;
    return frase.empty() ? frase : frase + '.';
}
