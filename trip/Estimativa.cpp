#include "trip/Estimativa.h"

#include "print/Frases.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <mutex>
#include <queue>

namespace rotas_interno {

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

TMalha::TMalha()
{
    for (std::size_t a = 0; a < kN; ++a)
        for (std::size_t b = a + 1; b < kN; ++b) {
            const TDivisaRodoviaria* d = DivisaRodoviaria(a, b);
            if (!d)
                continue;
            std::vector<std::pair<TPontoGeografico, const TTravessia*>> p;
            for (std::size_t i = 0; i < d->QuantasTravessias; ++i)
                if (!*d->Travessias[i].NaoUsada)
                    p.push_back({d->Travessias[i].Ponto, &d->Travessias[i]});
            if (p.empty()) {
                const TPontoGeografico x = CapitalDaUF(a).Ponto, y = CapitalDaUF(b).Ponto;
                p.push_back({{(x.Lat + y.Lat) / 2, (x.Lon + y.Lon) / 2}, nullptr});
            }
            Vizinhas[a].push_back({b, d});
            Vizinhas[b].push_back({a, d});
            const std::string_view lado = d->LadoDoAcesso;
            for (const auto& [q, travessia] : p) {
                DaDivisa[a][b].push_back(Pontos.size());
                DaDivisa[b][a].push_back(Pontos.size());
                Pontos.push_back(q);
                Travessias.push_back(travessia);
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

TPontoGeografico TMalha::Via(std::size_t i, std::size_t u) const
{
    return Lados[i][0] == u ? Vias[i][0] : Lados[i][1] == u ? Vias[i][1] : Pontos[i];
}

double TMalha::Ate(std::size_t i, std::size_t u) const
{
    return DistanciaKm(Pontos[i], Via(i, u));
}

double TMalha::AoPonto(std::size_t i, std::size_t u, TPontoGeografico x) const
{
    return (Ate(i, u) + DistanciaKm(Via(i, u), x)) * FatorRodoviario(u);
}

std::vector<double> TMalha::AosPontos(std::size_t u, TPontoGeografico x) const
{
    std::vector<double> km(Pontos.size(), kInfinito);
    for (std::size_t v = 0; v < kN; ++v)
        for (const std::size_t q : DaDivisa[u][v])
            km[q] = AoPonto(q, u, x);
    return km;
}

std::size_t TMalha::Outro(std::size_t ponto, std::size_t unidade) const
{
    return Lados[ponto][0] == unidade ? Lados[ponto][1] : Lados[ponto][0];
}

const TMalha& Malha()
{
    static const TMalha malha; // built on first use, safely across threads
    return malha;
}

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

namespace {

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

} // namespace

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
double Km(const TExtremos& e, const std::vector<std::size_t>& unidades, std::vector<std::size_t>* pontos)
{
    const TMalha& m = Malha();
    if (pontos)
        pontos->clear();
    if (unidades.size() == 1)
        return DistanciaKm(e.A, e.B) * FatorRodoviario(unidades[0]);
    // Each border's points with the km to them and the point before.
    std::vector<std::vector<std::pair<std::size_t, double>>> frentes;
    std::vector<std::vector<std::size_t>> antes;
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        std::vector<std::pair<std::size_t, double>> nova;
        std::vector<std::size_t> de;
        for (const std::size_t q : m.DaDivisa[unidades[i]][unidades[i + 1]]) {
            double c = kInfinito;
            std::size_t melhor = 0;
            if (i == 0)
                c = e.DoInicio[q];
            else
                for (std::size_t k = 0; k < frentes.back().size(); ++k) {
                    const auto& [p, custo] = frentes.back()[k];
                    if (custo + m.EntrePontos[p][q] < c) {
                        c = custo + m.EntrePontos[p][q];
                        melhor = k;
                    }
                }
            nova.push_back({q, c});
            de.push_back(melhor);
        }
        frentes.push_back(std::move(nova));
        antes.push_back(std::move(de));
    }
    double total = kInfinito;
    std::size_t ultimo = 0;
    for (std::size_t k = 0; k < frentes.back().size(); ++k) {
        const auto& [p, custo] = frentes.back()[k];
        if (custo + e.AoFim[p] < total) {
            total = custo + e.AoFim[p];
            ultimo = k;
        }
    }
    if (pontos) {
        pontos->resize(frentes.size());
        for (std::size_t i = frentes.size(); i-- > 0;) {
            (*pontos)[i] = frentes[i][ultimo].first;
            ultimo = antes[i][ultimo];
        }
    }
    return total;
}

TRota Rota(const TExtremos& e, const std::vector<std::size_t>& unidades)
{
    const auto& siglas = SiglasDoCatalogo();
    TRota r;
    for (std::size_t i = 1; i + 1 < unidades.size(); ++i)
        r.Percurso.emplace_back(siglas[unidades[i]]);
    std::vector<std::size_t> pontos;
    r.Km = static_cast<int>(std::lround(Km(e, unidades, &pontos)));
    for (const std::size_t p : pontos)
        if (const TTravessia* t = Malha().Travessias[p])
            r.Travessias.push_back(t);
    for (std::size_t i = 0; i + 1 < unidades.size(); ++i) {
        const TDivisaRodoviaria* d = DivisaRodoviaria(unidades[i], unidades[i + 1]);
        if (Grupo(d->Ligacao) > Grupo(r.Pior) || (Grupo(d->Ligacao) == Grupo(r.Pior) && d->Ligacao > r.Pior))
            r.Pior = d->Ligacao;
        if (d->Ligacao != TLigacao::Rodovia)
            r.Avisos.push_back({d, Texto(*d)});
    }
    return r;
}

} // namespace rotas_interno
