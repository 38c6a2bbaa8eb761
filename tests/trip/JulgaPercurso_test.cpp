// The route rules as the front-ends ask them: the rule's number beside its
// sentence, the one sigla check before the rules, the suggestions computed
// with the verdict.

#include "trip/JulgaPercurso.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct CasoDePercurso {
    const char* nome;
    std::string S, F;
    std::vector<std::string> route;
    TResultado resultado;
    int regra;
    std::string mensagem;
};

void PrintTo(const CasoDePercurso& c, std::ostream* os) { *os << c.nome; }

class Julga : public testing::TestWithParam<CasoDePercurso> {};

TEST_P(Julga, RegraPeloNumeroAoLadoDaSentenca)
{
    const CasoDePercurso& c = GetParam();
    const TVeredito v = JulgaPercurso(c.S, c.F, c.route);
    EXPECT_EQ(v.Resultado, c.resultado);
    EXPECT_EQ(v.RegraDoPercurso, c.regra);
    EXPECT_EQ(v.Mensagem.Exata, c.mensagem);
    if (c.resultado == TResultado::Invalido) {
        ASSERT_EQ(v.Problemas.size(), 1u);
        EXPECT_EQ(v.Problemas[0].Regra, TRegra::Percurso);
        EXPECT_EQ(v.Problemas[0].CStat, 663);
        EXPECT_EQ(v.Sugestoes, SugerePercursos(c.S, c.F));
    } else {
        EXPECT_TRUE(v.Problemas.empty());
        EXPECT_TRUE(v.Sugestoes.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tabela, Julga,
    testing::Values(
        CasoDePercurso{"Valido", "RS", "SP", {"SC", "PR"}, TResultado::Valido, 0, "O Percurso informado é VÁLIDO !"},
        CasoDePercurso{"Regra1", "DF", "DF", {"GO"}, TResultado::Invalido, 1,
                       "Para viagem dentro da mesma UF não é necessária informação do Percurso."},
        CasoDePercurso{"Regra3", "RS", "AC", {}, TResultado::Invalido, 3,
                       "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o "
                       "Percurso."},
        CasoDePercurso{"Regra7", "RS", "MG", {"SC", "PR", "RJ"}, TResultado::Invalido, 7,
                       "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso."},
        CasoDePercurso{"Regra8", "RS", "MG", {"SC", "PR"}, TResultado::Invalido, 8,
                       "A UF final (MG) NÃO faz divisa com a última UF (PR) do Percurso."},
        // Siglas are checked before any rule, the ends first, exactly.
        CasoDePercurso{"InicialMinuscula", "rs", "rs", {}, TResultado::Erro, 0, "UF desconhecida: rs"},
        CasoDePercurso{"FinalAntesDoPercurso", "RS", "XX", {"YY"}, TResultado::Erro, 0, "UF desconhecida: XX"},
        CasoDePercurso{"ExteriorNaoEhUF", "RS", "SC", {"EX"}, TResultado::Erro, 0, "UF desconhecida: EX"},
        CasoDePercurso{"ControleMostradoComSeguranca", "RS", "SP", {"SC", "S\x1b[2J"}, TResultado::Erro, 0,
                       "UF desconhecida: S\\x1b[2J"}),
    [](const testing::TestParamInfo<CasoDePercurso>& i) { return std::string(i.param.nome); });

// Valid by the rules all the same; each border without a road, or only by
// barge, a notice beside the answer, in route order.
TEST(Julga, AvisoDaTravessiaSemEstrada)
{
    const struct {
        std::string S, F;
        std::vector<std::string> route;
        std::vector<std::string> avisos; // tipo|divisa|mensagem
    } casos[] = {
        {"RS", "AC", {"SC", "PR", "MS", "MT", "AM"}, {"travessia_sem_estrada|AM-MT|AM–MT: sem ligação por estrada"}},
        {"AP", "AM", {"PA"}, {"travessia_por_balsa|AP-PA|AP–PA: só por balsa (rio Jari)"}},
        {"PI", "TO", {}, {"travessia_sem_estrada|PI-TO|PI–TO: sem ligação por estrada; por estrada, o caminhão passa por MA, "
                          "que não se informa no percurso"}},
        {"RR", "AP", {"PA"}, {"travessia_sem_estrada|PA-RR|PA–RR: sem ligação por estrada",
                              "travessia_por_balsa|AP-PA|AP–PA: só por balsa (rio Jari)"}},
        {"RS", "AC", {"SC", "PR", "MS", "MT", "RO"}, {}}, // a restricted road is no notice here
        {"AP", "AM", {"MT"}, {}},                         // invalid: no notice
    };
    for (const auto& c : casos) {
        const TVeredito v = JulgaPercurso(c.S, c.F, c.route);
        std::vector<std::string> avisos;
        for (const TAviso& a : v.Avisos) {
            ASSERT_NE(a.Divisa, nullptr);
            avisos.push_back(std::string(a.Tipo) + "|" + a.Divisa->A + "-" + a.Divisa->B + "|" + a.Mensagem.Exata);
        }
        EXPECT_EQ(avisos, c.avisos) << c.S << c.F;
    }
}

} // namespace
