// Routes a truck can drive: the ranked suggestions for the pairs that showed
// what was wrong, a property over all 729 pairs, and the estimate in km
// against road distances that have a source.

#include "trip/SugereRotas.h"

#include "catalog/uUFClass.h"
#include "window/VerificaPercurso.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

int Grupo(TLigacao l)
{
    return l == TLigacao::Rodovia ? 0 : l == TLigacao::RodoviaRestrita ? 1 : 2;
}

bool Tem(const TRota& r, const std::string& aviso)
{
    for (const TAvisoDeTravessia& a : r.Avisos)
        if (a.Texto.find(aviso) != std::string::npos)
            return true;
    return false;
}

std::size_t Posicao(const std::vector<TRota>& rotas, const TPercurso& p)
{
    for (std::size_t i = 0; i < rotas.size(); ++i)
        if (rotas[i].Percurso == p)
            return i;
    return rotas.size();
}

// No truck drives from Mato Grosso into Amazonas: to Acre it goes through
// Rondônia, and the route through Amazonas comes after, with its warning.
TEST(SugereRotas, RSparaACPorRondonia)
{
    const std::vector<TRota> r = SugereRotas("RS", "AC");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().Percurso.back(), "RO");
    EXPECT_TRUE(r.front().Avisos.empty());
    const std::size_t am = Posicao(r, {"SC", "PR", "MS", "MT", "AM"});
    ASSERT_LT(am, r.size());
    EXPECT_GT(am, Posicao(r, {"SC", "PR", "MS", "MT", "RO"}));
    EXPECT_TRUE(Tem(r[am], "AM–MT: sem ligação por estrada"));
}

// The realistic way from Paraná to Goiás crosses two units, not one.
TEST(SugereRotas, PRparaGOPorSaoPauloEMinas)
{
    const std::vector<TRota> r = SugereRotas("PR", "GO");
    ASSERT_FALSE(r.empty());
    EXPECT_EQ(r.front().Percurso, (TPercurso{"SP", "MG"}));
    EXPECT_LT(Posicao(r, {"MS"}), r.size()) << "the route with the fewest units is still offered";
}

TEST(SugereRotas, DoAmapaSempreABalsa)
{
    for (const char* fim : SiglasDoCatalogo()) {
        if (std::string(fim) == "AP")
            continue;
        for (const TRota& r : SugereRotas("AP", fim))
            EXPECT_TRUE(Tem(r, "AP–PA: só por balsa (rio Jari)")) << fim;
    }
}

// Neighbours with no road between them take no route by the rules; the
// note says which unit the truck crosses instead.
TEST(SugereRotas, VizinhasSemEstradaNenhumPercursoComANota)
{
    const struct {
        const char *ini, *fim, *por;
    } casos[] = {{"MT", "TO", "GO"}, {"PI", "TO", "MA"}, {"AM", "MT", "RO"}, {"PA", "RR", "AM"}};
    for (const auto& c : casos) {
        const std::vector<TRota> r = SugereRotas(c.ini, c.fim);
        ASSERT_EQ(r.size(), 1u) << c.ini << c.fim;
        EXPECT_TRUE(r[0].Percurso.empty());
        ASSERT_EQ(r[0].Avisos.size(), 1u);
        EXPECT_NE(r[0].Avisos[0].Texto.find(std::string("o caminhão passa por ") + c.por + ", que não se informa no percurso"),
                  std::string::npos)
            << r[0].Avisos[0].Texto;
    }
    EXPECT_EQ(SugereRotas("SP", "RJ").at(0).Avisos.size(), 0u);
    EXPECT_TRUE(SugereRotas("RS", "xx").empty());
}

// Over every pair: valid by the rules, each once, groups in order and km
// growing within each group of the ranked part; the fewest-unit routes all
// there.
TEST(SugereRotas, TodosOsParesOrdenadosValidosSemRepeticao)
{
    const auto& siglas = SiglasDoCatalogo();
    for (const char* a : siglas)
        for (const char* b : siglas) {
            SCOPED_TRACE(std::string(a) + " -> " + b);
            const std::vector<TRota> r = SugereRotas(a, b);
            ASSERT_FALSE(r.empty());
            std::set<TPercurso> vistos;
            for (const TRota& x : r) {
                EXPECT_NO_THROW(VerificaPercurso(a, b, x.Percurso));
                EXPECT_TRUE(vistos.insert(x.Percurso).second);
                EXPECT_GE(x.Km, 0);
            }
            for (const TPercurso& p : SugerePercursos(a, b))
                EXPECT_TRUE(vistos.count(p));
            // The ranked part ends where the fewest-unit routes that it left
            // out begin; each part is in order.
            const std::size_t curtas = r.size() > 6 ? r.size() - 6 : 0;
            const auto emOrdem = [&](std::size_t de, std::size_t ate) {
                for (std::size_t i = de + 1; i < ate; ++i) {
                    const int g0 = Grupo(r[i - 1].Pior), g1 = Grupo(r[i].Pior);
                    EXPECT_TRUE(g0 < g1 || (g0 == g1 && r[i - 1].Km <= r[i].Km)) << i;
                }
            };
            emOrdem(0, r.size() - curtas);
            emOrdem(r.size() - curtas, r.size());
        }
}

// Road distances between capitals that have a source, against the
// estimate of the best route.
TEST(SugereRotas, EstimativaPertoDasDistanciasConhecidas)
{
    const struct {
        const char *ini, *fim;
        double km;
    } conhecidas[] = {
        {"DF", "PA", 1960}, // BR-010, Brasília–Belém (Agência Brasil, 19/04/2020)
        {"GO", "DF", 209},  // Goiânia–Brasília (UFG, enapet.prograd.ufg.br, "A Cidade")
        {"RS", "SC", 465.5}, // Porto Alegre–Florianópolis (distanciacidade.com.br)
        {"RS", "PR", 744.6}, // Porto Alegre–Curitiba (distanciacidade.com.br)
        {"SP", "RJ", 402},  // Via Dutra, São Paulo–Rio (shared/data/estradas/notas.md)
    };
    for (const auto& c : conhecidas) {
        const int km = SugereRotas(c.ini, c.fim).at(0).Km;
        EXPECT_LT(std::abs(km - c.km) / c.km, 0.15) << c.ini << "-" << c.fim << ": " << km << " km";
    }
}

TEST(SugereRotas, TodaDivisaTemSuaTravessiaENadaMais)
{
    const auto& siglas = SiglasDoCatalogo();
    std::size_t pares = 0;
    for (std::size_t a = 0; a < QuantidadeUF; ++a)
        for (std::size_t b = 0; b < QuantidadeUF; ++b) {
            const bool divisa = TUF(siglas[a]).FazDivisaCom(siglas[b]);
            EXPECT_EQ(DivisaRodoviaria(a, b) != nullptr, divisa) << siglas[a] << siglas[b];
            if (const TDivisaRodoviaria* d = DivisaRodoviaria(a, b)) {
                EXPECT_EQ(d->QuantosPontos == 0, d->Ligacao == TLigacao::SemLigacao);
                EXPECT_EQ(std::string(d->Aviso).empty(), d->Ligacao == TLigacao::Rodovia);
                pares += a < b;
            }
        }
    EXPECT_EQ(pares, 50u);
    EXPECT_STREQ(DataDasEstradas(), "2026-02-25");
}

} // namespace
