// The checks of a trip's units beyond the route, on tables of trips, and the
// IBGE codes beside the catalog.

#include "trip/ChecaViagem.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Esperado {
    TRegra regra;
    std::string mensagem;
    int cStat;
};

struct CasoDeViagem {
    const char* nome;
    TViagem viagem;
    std::vector<Esperado> problemas;
    std::optional<std::string> naoVerificado;
};

void PrintTo(const CasoDeViagem& c, std::ostream* os) { *os << c.nome; }

TViagem Viagem(long modal, std::string ini, std::string fim, std::vector<std::string> percurso,
               std::vector<std::string> carga, std::vector<std::string> descarga)
{
    TViagem v;
    v.Modal = modal;
    v.UFIni = std::move(ini);
    v.UFFim = std::move(fim);
    v.Percurso = std::move(percurso);
    v.UFPerPorInfPercurso.assign(v.Percurso.size(), 1);
    v.MunicipiosCarregamento = std::move(carga);
    v.MunicipiosDescarregamento = std::move(descarga);
    return v;
}

const std::string kRodoviario = "";
const std::string kAereo = "modal 2 (aéreo): o percurso só é verificado no modal rodoviário (1)";
const std::string kExterior = "viagem de ou para o exterior (UF EX): não há divisas a verificar";

TViagem ComLeiaute(TViagem v, std::vector<std::size_t> ufPer)
{
    v.UFPerPorInfPercurso = std::move(ufPer);
    return v;
}

class Viagem_ : public testing::TestWithParam<CasoDeViagem> {};

TEST_P(Viagem_, ProblemasNaOrdemDasVerificacoes)
{
    const CasoDeViagem& c = GetParam();
    const TJulgamento j = JulgaViagem(c.viagem);
    ASSERT_FALSE(j.Erro) << j.Erro->Exata;
    ASSERT_EQ(j.Problemas.size(), c.problemas.size());
    for (std::size_t i = 0; i < c.problemas.size(); ++i) {
        EXPECT_EQ(j.Problemas[i].Regra, c.problemas[i].regra) << i;
        EXPECT_EQ(j.Problemas[i].Mensagem.Exata, c.problemas[i].mensagem) << i;
        EXPECT_EQ(j.Problemas[i].Mensagem.Exibida, c.problemas[i].mensagem) << i;
        EXPECT_EQ(j.Problemas[i].CStat, c.problemas[i].cStat) << i;
        EXPECT_EQ(j.Problemas[i].XMotivo != nullptr, c.problemas[i].cStat != 0) << i;
    }
    EXPECT_EQ(j.PercursoNaoVerificado, c.naoVerificado);
}

const std::string kDescargaRJ = "O município de descarregamento 3550308 (SP) não fica na UF final (RJ): emita um "
                                "MDF-e para cada UF de descarregamento.";

INSTANTIATE_TEST_SUITE_P(
    Tabela, Viagem_,
    testing::Values(
        CasoDeViagem{"TudoCerto", Viagem(1, "RS", "SP", {"SC", "PR"}, {"4314902", "4304606"}, {"3550308", "3509502"}), {}, std::nullopt},
        CasoDeViagem{"PercursoQuebrado", Viagem(1, "RS", "MG", {"SC", "PR", "RJ"}, {"4314902"}, {"3106200"}),
                     {{TRegra::Percurso, "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.", 663}}, std::nullopt},
        CasoDeViagem{"CarregamentoForaDaUFInicial", Viagem(1, "RS", "SC", {}, {"4314902", "4205407"}, {"4205407"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 4205407 (SC) não fica na UF inicial (RS).", 0}},
                     std::nullopt},
        CasoDeViagem{"DescarregamentoEmDuasUFs", Viagem(1, "SP", "RJ", {}, {"3550308"}, {"3304557", "3550308"}),
                     {{TRegra::MunicipioDescarregamento, kDescargaRJ, 0}}, std::nullopt},
        CasoDeViagem{"DescarregamentoDuplicadoUmaVezPorCodigo",
                     Viagem(1, "SP", "RJ", {}, {"3550308"}, {"3304557", "3303302", "3304557", "3304557"}),
                     {{TRegra::DescarregamentoDuplicado,
                       "O município de descarregamento 3304557 aparece mais de uma vez.", 0}},
                     std::nullopt},
        CasoDeViagem{"MunicipioNoExteriorNumaViagemNacional", Viagem(1, "RS", "SC", {}, {"9999999"}, {"4205407"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 9999999 (exterior) não fica na UF inicial (RS).", 0}},
                     std::nullopt},
        CasoDeViagem{"LeiauteVinteESeisInfPercurso",
                     ComLeiaute(Viagem(1, "RS", "SC", {}, {}, {}), std::vector<std::size_t>(26, 1)),
                     {{TRegra::LeiautePercurso,
                       "O percurso tem 26 infPercurso; o leiaute do MDF-e admite no máximo 25.", 0}},
                     std::nullopt},
        CasoDeViagem{"LeiauteDoisUFPerEmUmInfPercurso",
                     ComLeiaute(Viagem(1, "RS", "PR", {"SC"}, {}, {}), {2}),
                     {{TRegra::LeiautePercurso,
                       "O 1º infPercurso tem 2 UFPer; o leiaute do MDF-e exige exatamente um.", 0}},
                     std::nullopt},
        CasoDeViagem{"TodasAsRegrasNaOrdem",
                     ComLeiaute(Viagem(1, "RS", "RJ", {"SC"}, {"3550308"}, {"3550308", "3550308"}), {1, 0}),
                     {{TRegra::Percurso,
                       "A UF final (RJ) NÃO faz divisa com a última UF (SC) do Percurso.", 663},
                      {TRegra::LeiautePercurso,
                       "O 2º infPercurso tem 0 UFPer; o leiaute do MDF-e exige exatamente um.", 0},
                      {TRegra::MunicipioCarregamento,
                       "O município de carregamento 3550308 (SP) não fica na UF inicial (RS).", 0},
                      {TRegra::MunicipioDescarregamento, kDescargaRJ, 0},
                      {TRegra::MunicipioDescarregamento, kDescargaRJ, 0},
                      {TRegra::DescarregamentoDuplicado,
                       "O município de descarregamento 3550308 aparece mais de uma vez.", 0}},
                     std::nullopt},
        CasoDeViagem{"AereoComMunicipioErrado", Viagem(2, "RS", "AM", {"BA"}, {"4314902"}, {"3550308"}),
                     {{TRegra::MunicipioDescarregamento,
                       "O município de descarregamento 3550308 (SP) não fica na UF final (AM): emita um MDF-e "
                       "para cada UF de descarregamento.",
                       0}},
                     kAereo},
        CasoDeViagem{"AereoSemProblemas", Viagem(2, "RS", "AM", {"BA"}, {"4314902"}, {"1302603"}), {}, kAereo},
        CasoDeViagem{"ExteriorNaoConfereMunicipios", Viagem(1, "RS", "EX", {}, {"3550308", "123"}, {"9999999", "9999999"}),
                     {}, kExterior},
        CasoDeViagem{"ExteriorAindaConfereLeiaute", ComLeiaute(Viagem(1, "EX", "RS", {}, {}, {}), {0}),
                     {{TRegra::LeiautePercurso,
                       "O 1º infPercurso tem 0 UFPer; o leiaute do MDF-e exige exatamente um.", 0}},
                     kExterior}),
    [](const testing::TestParamInfo<CasoDeViagem>& i) { return std::string(i.param.nome); });

struct CasoDeErro {
    const char* nome;
    TViagem viagem;
    std::string exata;
    std::string exibida;
};

void PrintTo(const CasoDeErro& c, std::ostream* os) { *os << c.nome; }

class ViagemComErro : public testing::TestWithParam<CasoDeErro> {};

TEST_P(ViagemComErro, ErroDoDocumentoSemProblemas)
{
    const CasoDeErro& c = GetParam();
    const TJulgamento j = JulgaViagem(c.viagem);
    ASSERT_TRUE(j.Erro);
    EXPECT_EQ(j.Erro->Exata, c.exata);
    EXPECT_EQ(j.Erro->Exibida, c.exibida);
    EXPECT_TRUE(j.Problemas.empty());
}

const std::string kCodigoInvalido = " (são 7 dígitos, os dois primeiros o código IBGE da UF)";

INSTANTIATE_TEST_SUITE_P(
    Tabela, ViagemComErro,
    testing::Values(
        CasoDeErro{"UFIniVazia", Viagem(1, "", "", {}, {}, {}), "UF desconhecida no documento: \"\" em UFIni",
                   "UF desconhecida no documento: \"\" em UFIni"},
        CasoDeErro{"UFIniEUFFimIguaisForaDoCatalogo", Viagem(1, "ZZ", "ZZ", {}, {}, {}),
                   "UF desconhecida no documento: \"ZZ\" em UFIni", "UF desconhecida no documento: \"ZZ\" em UFIni"},
        CasoDeErro{"UFFimMinuscula", Viagem(1, "RS", "sc", {}, {}, {}),
                   "UF desconhecida no documento: \"sc\" em UFFim", "UF desconhecida no documento: \"sc\" em UFFim"},
        CasoDeErro{"UFPerComControle", Viagem(2, "RS", "PR", {"S\nC\x1b[2J"}, {}, {}),
                   "UF desconhecida no documento: \"S\nC\x1b[2J\" em UFPer",
                   "UF desconhecida no documento: \"S\\nC\\x1b[2J\" em UFPer"},
        CasoDeErro{"CodigoCurto", Viagem(1, "RS", "SC", {}, {"431490"}, {}),
                   "código de município inválido em cMunCarrega: \"431490\"" + kCodigoInvalido,
                   "código de município inválido em cMunCarrega: \"431490\"" + kCodigoInvalido},
        CasoDeErro{"CodigoDeUFInexistente", Viagem(1, "RS", "SC", {}, {"4314902"}, {"1912345"}),
                   "código de município inválido em cMunDescarga: \"1912345\"" + kCodigoInvalido,
                   "código de município inválido em cMunDescarga: \"1912345\"" + kCodigoInvalido},
        CasoDeErro{"CodigoLongoCortadoNaTela", Viagem(1, "RS", "SC", {}, {std::string(100, '4')}, {}),
                   "código de município inválido em cMunCarrega: \"" + std::string(100, '4') + "\"" + kCodigoInvalido,
                   "código de município inválido em cMunCarrega: \"" + std::string(80, '4') + "…\"" + kCodigoInvalido}),
    [](const testing::TestParamInfo<CasoDeErro>& i) { return std::string(i.param.nome); });

TEST(CodigosIbge, UmPorUFNaOrdemDoCatalogo)
{
    const auto& siglas = SiglasDoCatalogo();
    const std::pair<const char*, int> amostra[] = {{"RO", 11}, {"AC", 12}, {"RS", 43}, {"SP", 35}, {"DF", 53}, {"TO", 17}};
    for (const auto& [sigla, codigo] : amostra)
        EXPECT_EQ(CodigoIbgeDaUF(*PosicaoNoCatalogo(sigla)), codigo) << sigla;
    for (std::size_t i = 0; i < QuantidadeUF; ++i)
        EXPECT_EQ(UFDoCodigoIbge(CodigoIbgeDaUF(i)), i) << siglas[i];
    for (int codigo : {0, 10, 18, 19, 20, 30, 34, 36, 40, 44, 54, 99})
        EXPECT_FALSE(UFDoCodigoIbge(codigo)) << codigo;
}

TEST(Exibicao, ControlesEscapadosUtf8MantidoCorteComReticencias)
{
    EXPECT_EQ(ParaExibir("São Paulo"), "São Paulo");
    EXPECT_EQ(ParaExibir("a\tb\r\n\x7f"), "a\\tb\\r\\n\\x7f");
    EXPECT_EQ(ParaExibir("\xc2\x9b" "31m"), "\\xc2\\x9b31m"); // C1 control sequence introducer
    EXPECT_EQ(ParaExibir("a\xff" "b\xe3\x81"), "a\\xffb\\xe3\\x81");
    EXPECT_EQ(ParaExibir("\xed\xa0\x80"), "\\xed\\xa0\\x80"); // a surrogate is not UTF-8
    EXPECT_EQ(ParaExibir("ééé", 2), "éé…");
    EXPECT_EQ(ParaExibir("éé", 2), "éé");
    EXPECT_TRUE(EhUtf8Valido("Março"));
    EXPECT_FALSE(EhUtf8Valido("Mar\xe7o"));
    EXPECT_FALSE(EhUtf8Valido("\xc0\xaf")); // overlong
}

} // namespace
