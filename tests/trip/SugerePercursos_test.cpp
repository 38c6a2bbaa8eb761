#include "trip/SugerePercursos.h"

#include "catalog/uUFClass.h"
#include "window/VerificaPercurso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

namespace {

struct CasoDeSugestao {
    const char* nome;
    std::string S;
    std::string F;
    std::vector<TPercurso> esperado;
};

void PrintTo(const CasoDeSugestao& c, std::ostream* os) { *os << c.nome; }

class Sugestao : public testing::TestWithParam<CasoDeSugestao> {};

TEST_P(Sugestao, RotasMaisCurtasNaOrdemDoCatalogo)
{
    const CasoDeSugestao& c = GetParam();
    EXPECT_EQ(SugerePercursos(c.S, c.F), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Pares, Sugestao,
    testing::Values(
        CasoDeSugestao{"UmaRotaRSparaSP", "RS", "SP", {{"SC", "PR"}}},
        CasoDeSugestao{"UmaRotaPelaUnicaVizinhaDF", "DF", "BA", {{"GO"}}},
        CasoDeSugestao{"DuasRotasRSparaAC", "RS", "AC", {{"SC", "PR", "MS", "MT", "AM"}, {"SC", "PR", "MS", "MT", "RO"}}},
        CasoDeSugestao{"DuasRotasRSparaMG_MSantesDeSP", "RS", "MG", {{"SC", "PR", "MS"}, {"SC", "PR", "SP"}}},
        CasoDeSugestao{"SentidoInversoACparaRS", "AC", "RS", {{"AM", "MT", "MS", "PR", "SC"}, {"RO", "MT", "MS", "PR", "SC"}}},
        CasoDeSugestao{"VizinhasNaoPrecisam", "RS", "SC", {{}}},
        CasoDeSugestao{"MesmaUFNaoPrecisa", "DF", "DF", {{}}},
        CasoDeSugestao{"InicialMinusculaDesconhecida", "rs", "AC", {}},
        CasoDeSugestao{"FinalDesconhecida", "RS", "XX", {}},
        CasoDeSugestao{"MesmaSiglaDesconhecida", "EX", "EX", {}},
        CasoDeSugestao{"SiglaVazia", "", "SC", {}},
        CasoDeSugestao{"SiglaComBranco", "RS", "AC ", {}}),
    [](const testing::TestParamInfo<CasoDeSugestao>& i) { return std::string(i.param.nome); });

// An oracle of its own: hop counts by Floyd-Warshall and the number of
// shortest routes by counting, both straight from the border questions.
struct Oraculo {
    static constexpr std::size_t N = QuantidadeUF;
    static constexpr int kLonge = 1000;
    int dist[N][N];
    long long quantas[N][N] = {};

    Oraculo()
    {
        const auto& s = SiglasDoCatalogo();
        for (std::size_t a = 0; a < N; ++a)
            for (std::size_t b = 0; b < N; ++b)
                dist[a][b] = a == b ? 0 : TUF(s[a]).FazDivisaCom(s[b]) ? 1 : kLonge;
        for (std::size_t k = 0; k < N; ++k)
            for (std::size_t a = 0; a < N; ++a)
                for (std::size_t b = 0; b < N; ++b)
                    dist[a][b] = std::min(dist[a][b], dist[a][k] + dist[k][b]);
        // Shortest routes from a to b = sum over neighbours v of a one step
        // closer to b of the routes from v, counted in order of distance.
        for (int d = 0; d < kLonge; ++d) {
            bool algum = false;
            for (std::size_t a = 0; a < N; ++a)
                for (std::size_t b = 0; b < N; ++b) {
                    if (dist[a][b] != d)
                        continue;
                    algum = true;
                    if (d <= 1) {
                        quantas[a][b] = 1;
                        continue;
                    }
                    for (std::size_t v = 0; v < N; ++v)
                        if (dist[a][v] == 1 && dist[v][b] == d - 1)
                            quantas[a][b] += quantas[v][b];
                }
            if (!algum)
                break;
        }
    }
};

TEST(SugestaoTodosOsPares, CadaRotaValidaMaisCurtaEOrdenada)
{
    const Oraculo o;
    const auto& siglas = SiglasDoCatalogo();
    std::vector<std::string> ordem(siglas.begin(), siglas.end());
    const auto posicao = [&](const std::string& s) {
        return std::find(ordem.begin(), ordem.end(), s) - ordem.begin();
    };
    const auto antes = [&](const TPercurso& x, const TPercurso& y) {
        return std::lexicographical_compare(x.begin(), x.end(), y.begin(), y.end(),
                                            [&](const std::string& p, const std::string& q) {
                                                return posicao(p) < posicao(q);
                                            });
    };
    for (std::size_t a = 0; a < Oraculo::N; ++a)
        for (std::size_t b = 0; b < Oraculo::N; ++b) {
            const std::string S = siglas[a], F = siglas[b];
            SCOPED_TRACE(S + " -> " + F);
            const std::vector<TPercurso> rotas = SugerePercursos(S, F);
            ASSERT_FALSE(rotas.empty());
            const std::size_t unidadesNoMeio = o.dist[a][b] <= 1 ? 0 : std::size_t(o.dist[a][b] - 1);
            EXPECT_EQ(rotas.size(), std::size_t(o.quantas[a][b])) << "every shortest route, once";
            EXPECT_EQ(std::set<TPercurso>(rotas.begin(), rotas.end()).size(), rotas.size());
            EXPECT_TRUE(std::is_sorted(rotas.begin(), rotas.end(), antes));
            for (const TPercurso& r : rotas) {
                EXPECT_EQ(r.size(), unidadesNoMeio);
                EXPECT_NO_THROW(VerificaPercurso(S, F, r));
            }
        }
}

} // namespace
