// The reader on its own, over the committed documents: the fields each one
// gives, or why it gives none. No rule is applied here.

#include "mdfe/LeMdfe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>

namespace {

// What a readable document must give. Towns are held by code alone; their names have a test of
// their own below. Strings are compared exactly, so order, repeats and stray spaces all count.
struct Campos {
    std::string ini, fim;
    std::vector<std::string> percurso;
    long modal;
    std::vector<std::string> carga, descarga;
};

// One document and its expected answer. An empty campos makes Confere look at falha; with campos
// filled, falha is not looked at and stays "".
struct CasoDeLeitura {
    const char* arquivo;
    std::optional<Campos> campos;  // when the document gives a trip
    std::string falha;             // otherwise, why not
    bool tambem100 = false;        // also read rewritten as the layout's 1.00: the same answer
};

// GoogleTest finds this overload through the parameter's namespace and prints the file name;
// without it a failing case would show the struct as raw bytes.
void PrintTo(const CasoDeLeitura& c, std::ostream* os) { *os << c.arquivo; }

// Keeps order and repeats, so a town listed twice in a document must appear twice in the expected
// list.
std::vector<std::string> Codigos(const std::vector<TMunicipioDoDocumento>& m)
{
    std::vector<std::string> c;
    for (const TMunicipioDoDocumento& x : m)
        c.push_back(x.Codigo);
    return c;
}

// Binary mode keeps line ends and Latin-1 bytes as they are on disk, which the crlf.xml and
// latin1.xml cases depend on. A file that cannot be opened gives an empty string, and the caller
// has to check for that.
std::string Le(const std::string& nome)
{
    std::ifstream f(std::string(FIXTURES_DIR) + "/" + nome, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// Fixture for the cases taken from files. The plain TEST(Leitura, ...) tests below do not use it:
// the parameterised ones run under the prefix Documentos/Leitura, so the shared name does not
// clash.
class Leitura : public testing::TestWithParam<CasoDeLeitura> {};

// Checks one reading against its case, either the failure text or the fields. A failed ASSERT here
// leaves this function but not the test that called it.
void Confere(const CasoDeLeitura& c, const std::string& bytes)
{
    const TLeituraMdfe lido = LeMdfe(bytes.data(), bytes.size());
    if (!c.campos) {
        ASSERT_TRUE(lido.Falha);
        EXPECT_EQ(lido.Falha->Exata, c.falha);
        return;
    }
    ASSERT_FALSE(lido.Falha) << lido.Falha->Exata;
    const TViagem& v = lido.Viagem;
    EXPECT_EQ(v.UFIni, c.campos->ini);
    EXPECT_EQ(v.UFFim, c.campos->fim);
    EXPECT_EQ(v.Percurso, c.campos->percurso);
    // One entry is kept for each infPercurso counted. This equality holds below the layout's
    // maximum; past it the counter goes on while the list stops, as NadaAlemDosMaximosDoLeiaute
    // shows.
    EXPECT_EQ(v.UFPerPorInfPercurso.size(), v.InfPercurso);
    EXPECT_EQ(v.Modal, c.campos->modal);
    EXPECT_EQ(Codigos(v.MunicipiosCarregamento), c.campos->carga);
    EXPECT_EQ(Codigos(v.MunicipiosDescarregamento), c.campos->descarga);
    // The key's length is checked, not its digits. A document without a key counts as length 0 and
    // fails here.
    EXPECT_EQ(lido.Chave.value_or("").size(), 44u);
}

TEST_P(Leitura, CamposOuOMotivo)
{
    const CasoDeLeitura& c = GetParam();
    std::string bytes = Le(c.arquivo);
    // Stops on a missing fixture, which would otherwise look like a reader failure.
    ASSERT_FALSE(bytes.empty());
    Confere(c, bytes);
    if (!c.tambem100)
        return;
    // Without this exact text the loop would change nothing, and the second check would pass by
    // reading the same 3.00 document again.
    ASSERT_NE(bytes.find("versao=\"3.00\""), std::string::npos);
    // Both strings have 13 characters, and the new one does not contain the old, so each turn
    // removes one match and the loop ends. The quote right after the equals sign matters: a
    // versaoModal attribute does not match and keeps its value.
    for (std::size_t i; (i = bytes.find("versao=\"3.00\"")) != std::string::npos;)
        bytes.replace(i, 13, "versao=\"1.00\"");
    // Tells a failure of the rewritten document from one of the original, since both go through
    // Confere.
    SCOPED_TRACE("versão 1.00");
    Confere(c, bytes);
}

// Shared by two cases: a document of another kind, and one whose namespace is missing.
const std::string kNaoEhMdfe = "não é um MDF-e: falta o elemento MDFe do namespace http://www.portalfiscal.inf.br/mdfe";

// Some expected values look odd on purpose. In espacos.xml the route entry is " SC", because the
// reader does not trim it, and the duplicated towns stay in the lists, because judging them is
// left to the rules. The cases ending in true are read a second time as version 1.00.
INSTANTIATE_TEST_SUITE_P(
    Documentos, Leitura,
    testing::Values(
        CasoDeLeitura{"valido-mdfeProc.xml", Campos{"RS", "SP", {"SC", "PR"}, 1, {"4314902"}, {"3550308"}}, ""},
        CasoDeLeitura{"versao1-enviMDFe.xml", Campos{"PR", "SC", {}, 1, {"4106902"}, {"4205407"}}, ""},
        CasoDeLeitura{"prefixo.xml", Campos{"DF", "BA", {"GO"}, 1, {"5300108"}, {"2927408"}}, ""},
        CasoDeLeitura{"bom.xml", Campos{"RS", "SC", {}, 1, {"4314902"}, {"4205407"}}, ""},
        CasoDeLeitura{"crlf.xml", Campos{"RS", "PR", {"SC"}, 1, {"4314902"}, {"4106902"}}, ""},
        CasoDeLeitura{"latin1.xml", Campos{"SP", "RS", {"PR", "SC"}, 1, {"3550308"}, {"4314902"}}, ""},
        CasoDeLeitura{"espacos.xml", Campos{"RS", "PR", {" SC"}, 1, {"4314902"}, {"4106902"}}, ""},
        CasoDeLeitura{"aereo.xml", Campos{"RS", "AM", {"BA"}, 2, {"4314902"}, {"1302603"}}, ""},
        CasoDeLeitura{"leiaute-dois-ufper.xml", Campos{"RS", "PR", {"SC"}, 1, {"4314902"}, {"4106902"}}, ""},
        CasoDeLeitura{"descarregamento-duplicado.xml",
                      Campos{"SP", "RJ", {}, 1, {"3550308"}, {"3304557", "3303302", "3304557"}}, ""},
        CasoDeLeitura{"nfe.xml", std::nullopt, kNaoEhMdfe},
        CasoDeLeitura{"sem-namespace.xml", std::nullopt, kNaoEhMdfe},
        CasoDeLeitura{"sem-uffim.xml", std::nullopt, "falta o elemento UFFim"},
        CasoDeLeitura{"modal-invalido.xml", std::nullopt, "modal inválido: \"9\" (o leiaute admite 1 a 4)", true},
        CasoDeLeitura{"sem-infmuncarrega.xml", std::nullopt,
                      "falta o elemento infMunCarrega: o leiaute exige ao menos um município de carregamento"},
        CasoDeLeitura{"sem-infmundescarga.xml", std::nullopt,
                      "falta o elemento infMunDescarga: o leiaute exige ao menos um município de descarregamento", true},
        CasoDeLeitura{"carregamento-duplicado.xml",
                      Campos{"RS", "PR", {"SC"}, 1, {"4314902", "4304606", "4314902"}, {"4106902"}}, "", true}),
    [](const testing::TestParamInfo<CasoDeLeitura>& i) {
        // GoogleTest takes letters, digits and underscores in a case name, so hyphens are replaced
        // and the name stops at the first dot: valido-mdfeProc.xml becomes valido_mdfeProc. Names
        // must be unique, so two files may not differ just after the first dot or by hyphen
        // against underscore.
        std::string nome;
        for (const char* c = i.param.arquivo; *c && *c != '.'; ++c)
            nome += *c == '-' ? '_' : *c;
        return nome;
    });

TEST(Leitura, NomesDosMunicipiosComoEscritos)
{
    const std::string bytes = Le("latin1.xml");
    const TLeituraMdfe lido = LeMdfe(bytes.data(), bytes.size());
    ASSERT_FALSE(lido.Falha);
    EXPECT_EQ(lido.Viagem.MunicipiosCarregamento.at(0).Nome, "SÃO PAULO"); // Latin-1 in the file
    EXPECT_EQ(lido.Viagem.MunicipiosDescarregamento.at(0).Nome, "PORTO ALEGRE");
}

TEST(Leitura, FalhaGuardaOQueFoiLidoAntes)
{
    // The bad modal stands before the units, yet both units must still be read: a bad value does
    // not end the reading. The document also has no towns, and the modal is still the failure
    // reported.
    const std::string xml = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>x</modal>"
                            "<UFIni>RS</UFIni><UFFim>SC</UFFim></ide></infMDFe></MDFe>";
    const TLeituraMdfe lido = LeMdfe(xml.data(), xml.size());
    ASSERT_TRUE(lido.Falha);
    EXPECT_EQ(lido.Falha->Exata, "modal inválido: \"x\" (o leiaute admite 1 a 4)");
    EXPECT_TRUE(lido.TemUFs);
    EXPECT_FALSE(lido.TemModal);
    EXPECT_EQ(lido.Viagem.UFFim, "SC");
}

// A hostile document of many thousand route entries and municipalities keeps
// no more than the layout admits, and counts the rest.
TEST(Leitura, NadaAlemDosMaximosDoLeiaute)
{
    // Route entries and loading towns alternate inside ide, 60000 of each, so both limits are
    // passed in the same stretch of the document; the unloading towns follow in infDoc.
    std::string xml = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal>"
                      "<UFIni>RS</UFIni><UFFim>PR</UFFim>";
    for (int i = 0; i < 60000; ++i)
        xml += "<infPercurso><UFPer>SC</UFPer></infPercurso><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>";
    xml += "</ide><infDoc>";
    for (int i = 0; i < 60000; ++i)
        xml += "<infMunDescarga><cMunDescarga>4106902</cMunDescarga></infMunDescarga>";
    xml += "</infDoc></infMDFe></MDFe>";
    const TLeituraMdfe lido = LeMdfe(xml.data(), xml.size());
    ASSERT_FALSE(lido.Falha);
    const TViagem& v = lido.Viagem;
    // The counters hold what the document has and the lists what was kept, so the true number is
    // still known after the cut.
    EXPECT_EQ(v.InfPercurso, 60000u);
    EXPECT_EQ(v.Percurso.size(), kMaximoInfPercurso);
    EXPECT_EQ(v.UFPerPorInfPercurso.size(), kMaximoInfPercurso);
    EXPECT_EQ(v.InfMunCarrega, 60000u);
    EXPECT_EQ(v.MunicipiosCarregamento.size(), kMaximoInfMunCarrega);
    EXPECT_EQ(v.InfMunDescarga, 60000u);
    EXPECT_EQ(v.MunicipiosDescarregamento.size(), kMaximoInfMunDescarga);
}

// The end of ide and the municipalities the layout requires.
const std::string kMunicipios = "<infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega></ide><infDoc>"
                                "<infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>";

TEST(Leitura, AtributosComoOParserConverteria)
{
    // Character references must be resolved before values are compared: &#58; is the colon of the
    // namespace and &#48; is the final 0 of the Id. The key is the Id without its "MDFe" prefix.
    const std::string xml = "<MDFe xmlns=\"http&#58;//www.portalfiscal.inf.br/mdfe\"><infMDFe Id=\"MDFe4326129999999900019158001000000001100000001&#48;\">"
                            "<ide><modal>1</modal><UFIni>RS</UFIni><UFFim>SC</UFFim>" + kMunicipios + "</infMDFe></MDFe>";
    const TLeituraMdfe lido = LeMdfe(xml.data(), xml.size());
    ASSERT_FALSE(lido.Falha) << lido.Falha->Exata;
    EXPECT_EQ(lido.Chave, "43261299999999000191580010000000011000000010");
    // XML turns a line break inside an attribute into a space, so this namespace ends in a space
    // and is a different one.
    const std::string comQuebra = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\r\n\"><infMDFe/></MDFe>";
    EXPECT_EQ(LeMdfe(comQuebra.data(), comQuebra.size()).Falha->Exata,
              "não é um MDF-e: falta o elemento MDFe do namespace http://www.portalfiscal.inf.br/mdfe");
}

} // namespace

// What the layout admits once, given twice, and values outside its
// patterns: an error naming the field, with both lines for the twice.
struct CasoDeLeiaute {
    const char* nome;
    std::string xml;
    std::string falha;
};

void PrintTo(const CasoDeLeiaute& c, std::ostream* os) { *os << c.nome; }

// A road manifest over three lines; `ide` and `resto` are spliced in.
std::string Manifesto(const std::string& ide, const std::string& resto = "", const std::string& versao = "3.00")
{
    return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"" + versao
        + "\">\n<ide><modal>1</modal><UFIni>RS</UFIni><UFFim>SC</UFFim>" + ide
        + "<infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega></ide>\n<infDoc><infMunDescarga>"
          "<cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>"
        + resto + "</infMDFe></MDFe>";
}

class Leiaute : public testing::TestWithParam<CasoDeLeiaute> {};

TEST_P(Leiaute, ErroQueNomeiaOCampo)
{
    const CasoDeLeiaute& c = GetParam();
    const TLeituraMdfe lido = LeMdfe(c.xml.data(), c.xml.size());
    ASSERT_TRUE(lido.Falha);
    EXPECT_EQ(lido.Falha->Exata, c.falha);
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, Leiaute,
    testing::Values(
        CasoDeLeiaute{"UFIniDuasVezes", Manifesto("\n<UFIni>PR</UFIni>"),
                      "o elemento UFIni aparece mais de uma vez (linhas 2 e 3); o leiaute admite um"},
        CasoDeLeiaute{"UFFimDuasVezes", Manifesto("\n<UFFim>PR</UFFim>"),
                      "o elemento UFFim aparece mais de uma vez (linhas 2 e 3); o leiaute admite um"},
        CasoDeLeiaute{"ModalDuasVezes", Manifesto("<modal>2</modal>"),
                      "o elemento modal aparece mais de uma vez (linhas 2 e 2); o leiaute admite um"},
        CasoDeLeiaute{"IdeDuasVezes", Manifesto("", "\n<ide/>"),
                      "o elemento ide aparece mais de uma vez (linhas 2 e 4); o leiaute admite um"},
        CasoDeLeiaute{"InfDocDuasVezes", Manifesto("", "<infDoc/>"),
                      "o elemento infDoc aparece mais de uma vez (linhas 3 e 3); o leiaute admite um"},
        CasoDeLeiaute{"InfMDFeDuasVezes",
                      "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe/>\n<infMDFe/></MDFe>",
                      "o elemento infMDFe aparece mais de uma vez (linhas 1 e 2); o leiaute admite um"},
        CasoDeLeiaute{"CodigoDuasVezesNoMunicipio",
                      Manifesto("<infMunCarrega><cMunCarrega>4314902</cMunCarrega>\n<cMunCarrega>4304606</cMunCarrega>"
                                "</infMunCarrega>"),
                      "o elemento cMunCarrega aparece mais de uma vez (linhas 2 e 3); o leiaute admite um"},
        CasoDeLeiaute{"DoisManifestosNoEnvelope",
                      "<enviMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">" + Manifesto("") + "\n"
                          + Manifesto("") + "</enviMDFe>",
                      "o elemento MDFe aparece mais de uma vez (linhas 1 e 4); o leiaute admite um"},
        CasoDeLeiaute{"ElementoDentroDaSigla", Manifesto("").replace(Manifesto("").find("<UFIni>RS"), 9, "<UFIni>R<b>X</b>S"),
                      "o elemento UFIni só admite texto, e contém o elemento \"b\""},
        CasoDeLeiaute{"VersaoDesconhecida", Manifesto("", "", "9.99"),
                      "versão do leiaute não suportada: 9.99 (são 1.00 e 3.00)"},
        CasoDeLeiaute{"VersaoQueNaoEhNumero", Manifesto("", "", "xyz"),
                      "versão do leiaute não suportada: xyz (são 1.00 e 3.00)"},
        CasoDeLeiaute{"CarregamentoPosteriorDuasVezes",
                      Manifesto("<indCarregaPosterior>1</indCarregaPosterior>\n<indCarregaPosterior>1</indCarregaPosterior>"),
                      "o elemento indCarregaPosterior aparece mais de uma vez (linhas 2 e 3); o leiaute admite um"},
        CasoDeLeiaute{"DoisVeiculosDeTracao",
                      Manifesto("", "<infModal><rodo><veicTracao><placa>ABC1234</placa></veicTracao>\n<veicTracao>"
                                    "<placa>DEF5678</placa></veicTracao></rodo></infModal>"),
                      "o elemento veicTracao aparece mais de uma vez (linhas 3 e 4); o leiaute admite um"},
        CasoDeLeiaute{"ModalComZeroAEsquerda", Manifesto("").replace(Manifesto("").find("<modal>1"), 8, "<modal>01"),
                      "modal inválido: \"01\" (o leiaute admite 1 a 4)"}),
    [](const testing::TestParamInfo<CasoDeLeiaute>& i) { return std::string(i.param.nome); });

// What the rules of one document alone read: the traction vehicle's plate
// first wherever it stands, and the documents of every unloading town, those
// of another namespace left out.
TEST(Leitura, CamposDasRegrasDoDocumento)
{
    // The tractor stands between two trailers, so its plate comes first only if the reader moves
    // it there. The documents counted are infNFe, infCTe and infMDFeTransp, which makes 3;
    // o:infNFe belongs to another namespace. infMDFeTransp counts a second time as a referenced
    // manifest.
    const std::string xml =
        "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\" xmlns:o=\"urn:outro\"><infMDFe versao=\"3.00\">"
        "<ide><tpEmit>2</tpEmit><modal>1</modal><UFIni>RS</UFIni><UFFim>RS</UFFim>"
        "<infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>"
        "<indCarregaPosterior>1</indCarregaPosterior></ide>"
        "<infModal versaoModal=\"3.00\"><rodo><veicReboque><placa>REB1A23</placa></veicReboque>"
        "<veicTracao><cInt>1</cInt><placa>TRA1234</placa></veicTracao>"
        "<veicReboque><placa>REB4567</placa></veicReboque></rodo></infModal>"
        "<infDoc><infMunDescarga><cMunDescarga>4314902</cMunDescarga><infNFe/><infCTe/><o:infNFe/></infMunDescarga>"
        "<infMunDescarga><cMunDescarga>4304606</cMunDescarga><infMDFeTransp/></infMunDescarga></infDoc>"
        "</infMDFe></MDFe>";
    const TLeituraMdfe lido = LeMdfe(xml.data(), xml.size());
    ASSERT_FALSE(lido.Falha) << lido.Falha->Exata;
    const TViagem& v = lido.Viagem;
    EXPECT_EQ(v.TpEmit, "2");
    EXPECT_TRUE(v.CarregamentoPosterior);
    EXPECT_EQ(v.Placas, (std::vector<std::string>{"TRA1234", "REB1A23", "REB4567"}));
    EXPECT_EQ(lido.Identificacao.PlacaDeTracao, "TRA1234");
    EXPECT_EQ(v.DocumentosNoInfDoc, 3u);
    EXPECT_EQ(v.MdfeReferenciados, 1u);
    EXPECT_EQ(v.MunicipiosDescarregamento.size(), 2u);

    // The element's value decides, not its presence: 0 means no later loading.
    const std::string zero = Manifesto("<indCarregaPosterior>0</indCarregaPosterior>");
    EXPECT_FALSE(LeMdfe(zero.data(), zero.size()).Viagem.CarregamentoPosterior);
}

// A field of any length costs what a short one does and is quoted bounded.
TEST(Leitura, CampoLongoGuardadoCortado)
{
    // 16776816 bytes. The 400 left out are more than the markup around the field takes, so the
    // whole document stays under 16 MiB.
    const std::string longo(16 * 1024 * 1024 - 400, 'X');
    const std::string xml = Manifesto("").replace(Manifesto("").find("<UFIni>RS"), 9, "<UFIni>" + longo);
    const TLeituraMdfe lido = LeMdfe(xml.data(), xml.size());
    ASSERT_FALSE(lido.Falha);
    // The first 200 bytes are kept, followed by the field's full size. The reading still succeeds,
    // although no unit has such a name, because the reader does not judge units.
    EXPECT_EQ(lido.Viagem.UFIni, std::string(200, 'X') + "… (" + std::to_string(longo.size()) + " bytes)");
}
