// The judge of a document's trip, on tables of trips: every check, in the
// authority's order, and what cannot be judged.

#include "trip/JulgaViagem.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    int regraDoPercurso = 0;
    std::array<std::size_t, QuantidadeRegras> omitidos{};
};

void PrintTo(const CasoDeViagem& c, std::ostream* os) { *os << c.nome; }

std::vector<TMunicipioDoDocumento> Municipios(const std::vector<std::string>& codigos)
{
    std::vector<TMunicipioDoDocumento> m;
    for (const std::string& c : codigos)
        m.push_back({c, ""});
    return m;
}

TViagem Viagem(long modal, std::string ini, std::string fim, std::vector<std::string> percurso,
               std::vector<std::string> carga, std::vector<std::string> descarga)
{
    TViagem v;
    v.Modal = modal;
    v.UFIni = std::move(ini);
    v.UFFim = std::move(fim);
    v.Percurso = std::move(percurso);
    v.UFPerPorInfPercurso.assign(v.Percurso.size(), 1);
    v.InfPercurso = v.Percurso.size();
    v.MunicipiosCarregamento = Municipios(carga);
    v.InfMunCarrega = v.MunicipiosCarregamento.size();
    v.MunicipiosDescarregamento = Municipios(descarga);
    v.InfMunDescarga = v.MunicipiosDescarregamento.size();
    return v;
}

const std::string kRodoviario = "";
const std::string kAereo = "modal 2 (aéreo): o percurso só é verificado no modal rodoviário (1)";
const std::string kExterior = "viagem de ou para o exterior (UF EX): não há divisas a verificar";

// As a reader gives a document of `infPercurso` elements, of which the
// first ones hold these many UFPer.
TViagem ComLeiaute(TViagem v, std::vector<std::size_t> ufPer, std::size_t infPercurso = 0)
{
    v.UFPerPorInfPercurso = std::move(ufPer);
    v.InfPercurso = std::max(infPercurso, v.UFPerPorInfPercurso.size());
    return v;
}

TViagem ComMunicipios(TViagem v, std::size_t carga, std::size_t descarga)
{
    v.InfMunCarrega = carga;
    v.InfMunDescarga = descarga;
    return v;
}

TViagem Posterior(TViagem v, std::string tpEmit, std::size_t documentos = 0)
{
    v.CarregamentoPosterior = true;
    v.TpEmit = std::move(tpEmit);
    v.DocumentosNoInfDoc = documentos;
    return v;
}

TViagem ComPlacas(TViagem v, std::vector<std::string> placas)
{
    v.Placas = std::move(placas);
    return v;
}

TViagem Referenciando(TViagem v, std::size_t mdfe)
{
    v.MdfeReferenciados = mdfe;
    v.DocumentosNoInfDoc = mdfe;
    return v;
}

bool DeMunicipio(TRegra r)
{
    return r != TRegra::Percurso && r != TRegra::LeiautePercurso && r != TRegra::LeiauteMunicipios
        && r != TRegra::CarregamentoPosterior && r != TRegra::Placa && r != TRegra::MdfeReferenciado;
}

class Viagem_ : public testing::TestWithParam<CasoDeViagem> {};

TEST_P(Viagem_, ProblemasNaOrdemDasVerificacoes)
{
    const CasoDeViagem& c = GetParam();
    const TVeredito j = JulgaViagem(c.viagem);
    ASSERT_NE(j.Resultado, TResultado::Erro) << j.Mensagem.Exata;
    ASSERT_EQ(j.Problemas.size(), c.problemas.size());
    for (std::size_t i = 0; i < c.problemas.size(); ++i) {
        EXPECT_EQ(j.Problemas[i].Regra, c.problemas[i].regra) << i;
        EXPECT_EQ(j.Problemas[i].Mensagem.Exata, c.problemas[i].mensagem) << i;
        EXPECT_EQ(j.Problemas[i].Mensagem.Exibida(), c.problemas[i].mensagem) << i;
        EXPECT_EQ(j.Problemas[i].CStat, c.problemas[i].cStat) << i;
        EXPECT_EQ(j.Problemas[i].XMotivo != nullptr, c.problemas[i].cStat != 0) << i;
        // A problem of a municipality names it: the code the sentence gives.
        const bool deMunicipio = DeMunicipio(c.problemas[i].regra);
        ASSERT_EQ(j.Problemas[i].Municipio.has_value(), deMunicipio) << i;
        if (deMunicipio) {
            EXPECT_NE(c.problemas[i].mensagem.find(" " + j.Problemas[i].Municipio->Codigo + " "), std::string::npos) << i;
        }
    }
    // The text line's one sentence: the first problem, else why the route
    // was not checked, else the valid answer.
    if (!c.problemas.empty()) {
        EXPECT_EQ(j.Resultado, TResultado::Invalido);
        EXPECT_EQ(j.Mensagem.Exata, c.problemas.front().mensagem);
    } else if (c.naoVerificado) {
        EXPECT_EQ(j.Resultado, TResultado::NaoVerificado);
        EXPECT_EQ(j.Mensagem.Exata, *c.naoVerificado);
    } else {
        EXPECT_EQ(j.Resultado, TResultado::Valido);
        EXPECT_EQ(j.Mensagem.Exata, "O Percurso informado é VÁLIDO !");
    }
    EXPECT_EQ(j.RegraDoPercurso, c.regraDoPercurso);
    EXPECT_EQ(!j.Sugestoes.empty(), c.regraDoPercurso != 0);
    EXPECT_EQ(j.Omitidos, c.omitidos);
}

const std::string kPosterior = "Com carregamento posterior (indCarregaPosterior 1), ";
const std::string kPlaca = " não está num formato nacional (AAA9999 ou, no Mercosul, AAA9A99).";

const std::string kDescargaRJ = "O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (RJ): emita "
                                "um MDF-e para cada UF de descarregamento.";

INSTANTIATE_TEST_SUITE_P(
    Tabela, Viagem_,
    testing::Values(
        CasoDeViagem{"TudoCerto", Viagem(1, "RS", "SP", {"SC", "PR"}, {"4314902", "4304606"}, {"3550308", "3509502"}), {}, std::nullopt},
        CasoDeViagem{"PercursoQuebrado", Viagem(1, "RS", "MG", {"SC", "PR", "RJ"}, {"4314902"}, {"3106200"}),
                     {{TRegra::Percurso, "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.", 663}}, std::nullopt, 7},
        CasoDeViagem{"CarregamentoForaDaUFInicial", Viagem(1, "RS", "SC", {}, {"4314902", "4205407"}, {"4205407"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 4205407 Florianópolis (SC) não fica na UF inicial (RS).", 456}},
                     std::nullopt},
        CasoDeViagem{"DescarregamentoEmDuasUFs", Viagem(1, "SP", "RJ", {}, {"3550308"}, {"3304557", "3550308"}),
                     {{TRegra::MunicipioDescarregamento, kDescargaRJ, 612}}, std::nullopt},
        CasoDeViagem{"DescarregamentoDuplicadoUmaVezPorCodigo",
                     Viagem(1, "SP", "RJ", {}, {"3550308"}, {"3304557", "3303302", "3304557", "3304557"}),
                     {{TRegra::DescarregamentoDuplicado,
                       "O município de descarregamento 3304557 Rio de Janeiro (RJ) aparece mais de uma vez.", 680}},
                     std::nullopt},
        CasoDeViagem{"CarregamentoDuplicado", Viagem(1, "RS", "SC", {}, {"4314902", "4304606", "4314902"}, {"4205407"}),
                     {{TRegra::CarregamentoDuplicado,
                       "O município de carregamento 4314902 Porto Alegre (RS) aparece mais de uma vez.", 685}},
                     std::nullopt},
        // A code of seven digits that names no municipality is a problem of
        // its own; when its first digits name another unit, that one too.
        CasoDeViagem{"CarregamentoInexistenteNaUF", Viagem(1, "SP", "RJ", {}, {"3500000"}, {"3304557"}),
                     {{TRegra::MunicipioCarregamentoInexistente,
                       "O município de carregamento 3500000 não existe na tabela de municípios do IBGE.", 405}},
                     std::nullopt},
        CasoDeViagem{"CarregamentoInexistenteDeOutraUF", Viagem(1, "RS", "SC", {}, {"3500000"}, {"4205407"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 3500000 (SP) não fica na UF inicial (RS).", 456},
                      {TRegra::MunicipioCarregamentoInexistente,
                       "O município de carregamento 3500000 não existe na tabela de municípios do IBGE.", 405}},
                     std::nullopt},
        CasoDeViagem{"DescarregamentoInexistenteSemUF", Viagem(1, "RS", "SC", {}, {"4314902"}, {"1912345"}),
                     {{TRegra::MunicipioDescarregamentoInexistente,
                       "O município de descarregamento 1912345 não existe na tabela de municípios do IBGE.", 406}},
                     std::nullopt},
        CasoDeViagem{"MunicipioNoExteriorNumaViagemNacional", Viagem(1, "RS", "SC", {}, {"9999999"}, {"4205407"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 9999999 (exterior) não fica na UF inicial (RS).", 456}},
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
        // Every check, in the manual's order: route, layout, then F08 to F13.
        CasoDeViagem{"TodasAsRegrasNaOrdem",
                     ComLeiaute(Viagem(1, "RS", "RJ", {"SC"}, {"3550308", "4399999", "4314902", "4314902"},
                                       {"3550308", "3550308", "3399999"}),
                                {1, 0}),
                     {{TRegra::Percurso,
                       "A UF final (RJ) NÃO faz divisa com a última UF (SC) do Percurso.", 663},
                      {TRegra::LeiautePercurso,
                       "O 2º infPercurso tem 0 UFPer; o leiaute do MDF-e exige exatamente um.", 0},
                      {TRegra::MunicipioCarregamento,
                       "O município de carregamento 3550308 São Paulo (SP) não fica na UF inicial (RS).", 456},
                      {TRegra::MunicipioCarregamentoInexistente,
                       "O município de carregamento 4399999 não existe na tabela de municípios do IBGE.", 405},
                      {TRegra::CarregamentoDuplicado,
                       "O município de carregamento 4314902 Porto Alegre (RS) aparece mais de uma vez.", 685},
                      {TRegra::MunicipioDescarregamento, kDescargaRJ, 612},
                      {TRegra::MunicipioDescarregamento, kDescargaRJ, 612},
                      {TRegra::MunicipioDescarregamentoInexistente,
                       "O município de descarregamento 3399999 não existe na tabela de municípios do IBGE.", 406},
                      {TRegra::DescarregamentoDuplicado,
                       "O município de descarregamento 3550308 São Paulo (SP) aparece mais de uma vez.", 680}},
                     std::nullopt, 8},
        CasoDeViagem{"AereoComMunicipioErrado", Viagem(2, "RS", "AM", {"BA"}, {"4314902"}, {"3550308"}),
                     {{TRegra::MunicipioDescarregamento,
                       "O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (AM): emita um "
                       "MDF-e para cada UF de descarregamento.",
                       612}},
                     kAereo},
        CasoDeViagem{"AereoSemProblemas", Viagem(2, "RS", "AM", {"BA"}, {"4314902"}, {"1302603"}), {}, kAereo},
        // Abroad: the Brazilian end is still checked; the other end, only
        // for codes given twice, and 9999999 may repeat.
        CasoDeViagem{"ExteriorConfereOLadoBrasileiro",
                     Viagem(1, "RS", "EX", {}, {"4314902", "3550308", "4399999"}, {"9999999", "9999999"}),
                     {{TRegra::MunicipioCarregamento,
                       "O município de carregamento 3550308 São Paulo (SP) não fica na UF inicial (RS).", 456},
                      {TRegra::MunicipioCarregamentoInexistente,
                       "O município de carregamento 4399999 não existe na tabela de municípios do IBGE.", 405}},
                     kExterior},
        CasoDeViagem{"ExteriorNaOrigemDuplicadoNoDestino",
                     Viagem(1, "EX", "PR", {}, {"9999999", "1912345", "1912345"}, {"4106902"}),
                     {{TRegra::CarregamentoDuplicado,
                       "O município de carregamento 1912345 aparece mais de uma vez.", 685}},
                     kExterior},
        CasoDeViagem{"ExteriorSemProblemas", Viagem(1, "RS", "EX", {}, {"4314902"}, {"9999999"}), {}, kExterior},
        CasoDeViagem{"ExteriorAindaConfereLeiaute", ComLeiaute(Viagem(1, "EX", "RS", {}, {}, {}), {0}),
                     {{TRegra::LeiautePercurso,
                       "O 1º infPercurso tem 0 UFPer; o leiaute do MDF-e exige exatamente um.", 0}},
                     kExterior},
        // Past the layout's maxima: the route rules on part of a route would
        // answer about another trip, so only the layout speaks.
        CasoDeViagem{"LeiauteAlemDoMaximoNaoAplicaAsRegrasAParte",
                     ComLeiaute(Viagem(1, "RS", "SP", std::vector<std::string>(25, "SC"), {}, {}),
                                std::vector<std::size_t>(25, 1), 1200000),
                     {{TRegra::LeiautePercurso,
                       "O percurso tem 1200000 infPercurso; o leiaute do MDF-e admite no máximo 25.", 0}},
                     std::nullopt},
        CasoDeViagem{"MunicipiosAlemDoMaximo", ComMunicipios(Viagem(1, "RS", "SC", {}, {"4314902"}, {"4205407"}), 51, 1001),
                     {{TRegra::LeiauteMunicipios,
                       "O MDF-e tem 51 infMunCarrega; o leiaute do MDF-e admite no máximo 50.", 0},
                      {TRegra::LeiauteMunicipios,
                       "O MDF-e tem 1001 infMunDescarga; o leiaute do MDF-e admite no máximo 1000.", 0}},
                     std::nullopt},
        // Later loading: one town, one unit, by road, the emitter's own
        // cargo, no documents yet.
        CasoDeViagem{"PosteriorCerto", Posterior(Viagem(1, "RS", "RS", {}, {"4314902"}, {"4314902"}), "2"), {},
                     std::nullopt},
        CasoDeViagem{"PosteriorQuebraTodasNaOrdem",
                     Posterior(Viagem(2, "RS", "SC", {}, {"4314902"}, {"4205407"}), "1", 3),
                     {{TRegra::CarregamentoPosterior,
                       kPosterior + "o MDF-e deve ter um só município de carregamento e um só de descarregamento, o "
                                    "mesmo (tem 1 de carregamento e 1 de descarregamento, diferentes).",
                       703},
                      {TRegra::CarregamentoPosterior,
                       kPosterior + "o MDF-e deve começar e terminar na mesma UF, fora do exterior (UF inicial RS, "
                                    "final SC).",
                       704},
                      {TRegra::CarregamentoPosterior,
                       kPosterior + "o modal deve ser o rodoviário (1), não o 2 (aéreo).", 705},
                      {TRegra::CarregamentoPosterior,
                       kPosterior + "o tipo de emitente deve ser 2 (transporte próprio), não \"1\".", 707},
                      {TRegra::CarregamentoPosterior,
                       kPosterior + "não informe documentos em infDoc (há 3): inclua-os depois, pelo evento de "
                                    "inclusão de DF-e.",
                       706}},
                     kAereo},
        CasoDeViagem{"PosteriorDoisCarregamentosSemTpEmit",
                     Posterior(Viagem(1, "RS", "RS", {}, {"4314902", "4304606"}, {"4314902"}), ""),
                     {{TRegra::CarregamentoPosterior,
                       kPosterior + "o MDF-e deve ter um só município de carregamento e um só de descarregamento, o "
                                    "mesmo (tem 2 de carregamento e 1 de descarregamento).",
                       703},
                      {TRegra::CarregamentoPosterior,
                       kPosterior + "o tipo de emitente deve ser 2 (transporte próprio), e o MDF-e não informa tpEmit.",
                       707}},
                     std::nullopt},
        CasoDeViagem{"PosteriorNoExterior", Posterior(Viagem(1, "EX", "EX", {}, {"9999999"}, {"9999999"}), "2"),
                     {{TRegra::CarregamentoPosterior,
                       kPosterior + "o MDF-e deve começar e terminar na mesma UF, fora do exterior (UF inicial EX, "
                                    "final EX).",
                       704}},
                     kExterior},
        // Plates: the old and the Mercosul national formats pass; abroad or
        // off the road, no plate is judged.
        CasoDeViagem{"PlacasForaDoFormato",
                     ComPlacas(Viagem(1, "RS", "SC", {}, {"4314902"}, {"4205407"}),
                               {"ABC1234", "ABC1D23", "abc1234", "AB12345", "ABC-123", "ABC1DE3"}),
                     {{TRegra::Placa, "A placa \"abc1234\"" + kPlaca, 646},
                      {TRegra::Placa, "A placa \"AB12345\"" + kPlaca, 646},
                      {TRegra::Placa, "A placa \"ABC-123\"" + kPlaca, 646},
                      {TRegra::Placa, "A placa \"ABC1DE3\"" + kPlaca, 646}},
                     std::nullopt},
        CasoDeViagem{"PlacaEstrangeiraNoExterior",
                     ComPlacas(Viagem(1, "RS", "EX", {}, {"4314902"}, {"9999999"}), {"AB123CD"}), {}, kExterior},
        CasoDeViagem{"PlacaForaDaEstrada", ComPlacas(Viagem(2, "RS", "AM", {}, {"4314902"}, {"1302603"}), {"X"}), {},
                     kAereo},
        // Referenced manifests: only by waterway, to or from AM or AP.
        CasoDeViagem{"ReferenciadosNoAquaviarioDoAmazonas",
                     Referenciando(Viagem(3, "PA", "AM", {}, {"1501402"}, {"1302603"}), 2), {},
                     "modal 3 (aquaviário): o percurso só é verificado no modal rodoviário (1)"},
        CasoDeViagem{"ReferenciadoNaEstradaDoSul", Referenciando(Viagem(1, "RS", "SC", {}, {"4314902"}, {"4205407"}), 1),
                     {{TRegra::MdfeReferenciado,
                       "O MDF-e referencia 1 MDF-e (infMDFeTransp), o que só o modal aquaviário (3) pode; este é do "
                       "modal 1 (rodoviário).",
                       647},
                      {TRegra::MdfeReferenciado,
                       "O MDF-e referencia 1 MDF-e (infMDFeTransp), o que só pode quando a UF inicial ou a final é AM "
                       "ou AP (aqui RS e SC).",
                       648}},
                     std::nullopt}),
    [](const testing::TestParamInfo<CasoDeViagem>& i) { return std::string(i.param.nome); });

// The names a document gives are compared with the table's; a difference is
// a notice, never a problem, since the authority checks the code only.
TEST(Viagem, NomeDiferenteDoCodigoEhAvisoNaoProblema)
{
    TViagem v = Viagem(1, "SP", "RJ", {}, {"3550308"}, {"3304557", "3303302"});
    v.MunicipiosCarregamento[0].Nome = "  SAO   PAULO ";
    v.MunicipiosDescarregamento[0].Nome = "RIO DE JANEIRO";
    v.MunicipiosDescarregamento[1].Nome = "NITEROI\x1b";
    const TVeredito j = JulgaViagem(v);
    EXPECT_EQ(j.Resultado, TResultado::Valido);
    ASSERT_EQ(j.Avisos.size(), 1u);
    EXPECT_STREQ(j.Avisos[0].Tipo, "nome_do_municipio");
    EXPECT_EQ(j.Avisos[0].Mensagem.Exata,
              "O nome do município de descarregamento, \"NITEROI\x1b\", não é o do código 3303302 Niterói (RJ).");
    EXPECT_EQ(j.Avisos[0].Mensagem.Exibida(),
              "O nome do município de descarregamento, \"NITEROI\\x1b\", não é o do código 3303302 Niterói (RJ).");
    ASSERT_TRUE(j.Avisos[0].Municipio);
    EXPECT_EQ(j.Avisos[0].Municipio->Municipio, BuscaMunicipio(3303302));
}

// A route the borders accept but that runs far from the road between the
// document's own towns is a notice; the answer itself never changes.
TEST(Viagem, PercursoLongoEhAvisoNaoProblema)
{
    const struct {
        const char* nome;
        TViagem viagem;
        const char* aviso; // nullptr: none
    } casos[] = {
        {"PortoAlegreACampoGrandePorMinasEGoias",
         Viagem(1, "RS", "MS", {"SC", "PR", "SP", "MG", "GO"}, {"4314902"}, {"5002704"}),
         "O percurso informado (SC PR SP MG GO) soma ≈ 2.248 km; pelo melhor caminho (SC PR) ≈ 1.419 km."},
        {"PeloParana", Viagem(1, "RS", "MS", {"SC", "PR"}, {"4314902"}, {"5002704"}), nullptr},
        {"PorSaoPauloPoucoMaisLongo", Viagem(1, "RS", "MS", {"SC", "PR", "SP"}, {"4314902"}, {"5002704"}), nullptr},
        // A third longer, but not 300 km more: too short a trip to matter.
        {"CurtoDemaisParaAvisar", Viagem(1, "GO", "SP", {"MG"}, {"5212253"}, {"3528205"}), nullptr},
        // The towns outside their units say nothing about the road.
        {"MunicipioForaDaUF", Viagem(1, "RS", "MS", {"SC", "PR", "SP", "MG", "GO"}, {"3550308"}, {"5002704"}), nullptr},
    };
    // Twice: the second time answered from what the first kept, which the
    // same towns on another route must not reach.
    for (int vez = 0; vez < 2; ++vez)
        for (const auto& c : casos) {
            const TVeredito j = JulgaViagem(c.viagem);
            std::vector<std::string> longos;
            for (const TAviso& a : j.Avisos)
                if (std::string(a.Tipo) == "percurso_longo")
                    longos.push_back(a.Mensagem.Exata);
            EXPECT_EQ(longos, c.aviso ? std::vector<std::string>{c.aviso} : std::vector<std::string>{})
                << c.nome << ", vez " << vez;
            if (std::string(c.nome) != "MunicipioForaDaUF") {
                EXPECT_EQ(j.Resultado, TResultado::Valido) << c.nome;
            }
        }
}

TEST(Viagem, CadaRegraListaNoMaximoVinteECincoEContaORestante)
{
    // 40 unloading municipalities of SP for a trip to RJ, each given twice.
    std::vector<std::string> descarga;
    for (std::size_t i = 0; descarga.size() < 40; ++i)
        if (MunicipioNaPosicao(i).Codigo / 100000 == 35)
            descarga.push_back(std::to_string(MunicipioNaPosicao(i).Codigo));
    const std::vector<std::string> uma = descarga;
    descarga.insert(descarga.end(), uma.begin(), uma.end());
    const TVeredito j = JulgaViagem(Viagem(1, "SP", "RJ", {}, {"3550308"}, descarga));
    std::array<std::size_t, QuantidadeRegras> listados{};
    for (const TProblema& p : j.Problemas)
        ++listados[static_cast<std::size_t>(p.Regra)];
    EXPECT_EQ(listados[static_cast<std::size_t>(TRegra::MunicipioDescarregamento)], 25u);
    EXPECT_EQ(j.Omitidos[static_cast<std::size_t>(TRegra::MunicipioDescarregamento)], 55u);
    EXPECT_EQ(listados[static_cast<std::size_t>(TRegra::DescarregamentoDuplicado)], 25u);
    EXPECT_EQ(j.Omitidos[static_cast<std::size_t>(TRegra::DescarregamentoDuplicado)], 15u);
    EXPECT_EQ(j.Problemas.front().Mensagem.Exata, "O município de descarregamento 3500105 Adamantina (SP) não fica "
                                                  "na UF final (RJ): emita um MDF-e para cada UF de descarregamento.");
}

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
    const TVeredito j = JulgaViagem(c.viagem);
    ASSERT_EQ(j.Resultado, TResultado::Erro);
    EXPECT_EQ(j.Mensagem.Exata, c.exata);
    EXPECT_EQ(j.Mensagem.Exibida(), c.exibida);
    EXPECT_TRUE(j.Problemas.empty());
}

const std::string kCodigoInvalido = " (são 7 dígitos)";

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
        CasoDeErro{"CodigoMalformadoNumaViagemAoExterior", Viagem(1, "RS", "EX", {}, {"4314902"}, {"abc"}),
                   "código de município inválido em cMunDescarga: \"abc\"" + kCodigoInvalido,
                   "código de município inválido em cMunDescarga: \"abc\"" + kCodigoInvalido},
        CasoDeErro{"CodigoLongoCortadoNaTela", Viagem(1, "RS", "SC", {}, {std::string(100, '4')}, {}),
                   "código de município inválido em cMunCarrega: \"" + std::string(100, '4') + "\"" + kCodigoInvalido,
                   "código de município inválido em cMunCarrega: \"" + std::string(80, '4') + "…\"" + kCodigoInvalido}),
    [](const testing::TestParamInfo<CasoDeErro>& i) { return std::string(i.param.nome); });

} // namespace
