// A manifest's own fields against each other: each rule broken by one
// change to the model and kept by the change just inside it.

#include "documento/RegrasDoDocumento.h"
#include "xml/Documento.h"

#include "tests/ModeloMdfe.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// One row of the table: the model manifest is changed by trocas, and the rules must then report
// exactly codigos. It stays an aggregate because the rows are brace-initialised by position, so
// reordering the fields would shift the values of the rows.
struct CasoDoDocumento {
    // Becomes the test's name through the lambda that closes the table, so it must be unique and
    // keep to ASCII letters, digits and underscores.
    const char* nome;
    std::vector<std::pair<std::string, std::string>> trocas; // applied in order
    // In the order the rules report them; empty means the changed manifest is accepted with no
    // problem.
    std::vector<int> codigos;
    std::string frase; // the last problem's sentence: the rule the row is about
    // Compared for the last problem alone, as frase is.
    bool provavel = false;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const CasoDoDocumento& c, std::ostream* os) { *os << c.nome; }

// The rows run under the suite name Modelo/Documento, so the plain TEST(Documento, ...) at the end
// does not mix two fixture classes in one suite.
class Documento : public testing::TestWithParam<CasoDoDocumento> {};

TEST_P(Documento, CodigoEFrase)
{
    const CasoDoDocumento& c = GetParam();
    std::string xml = ModeloMdfe();
    // Each search starts again from the top of the XML as the earlier pairs left it, and only the
    // first match is replaced. A text that occurs more than once therefore needs enough context in
    // the row to pick the right place.
    for (const auto& [de, para] : c.trocas) {
        const std::size_t i = xml.find(de);
        // A text the model no longer holds must stop the row here: the manifest would otherwise go
        // on unchanged, and a row that expects no problem would pass without testing its change.
        ASSERT_NE(i, std::string::npos) << de;
        xml.replace(i, de.size(), para);
    }
    const TAnaliseXml a = AnalisaXml(xml.data(), xml.size());
    ASSERT_FALSE(a.Falha) << a.Falha->Exata;
    // The root node belongs to the tree held by a, so a must outlive this call.
    const std::vector<TProblema> f = RegrasDoDocumento(xmlDocGetRootElement(a.Arvore.get()));
    std::vector<int> codigos;
    for (const TProblema& x : f)
        codigos.push_back(x.CStat);
    // Compares order and count as well as values, so an extra, repeated or reordered problem fails
    // the row.
    EXPECT_EQ(codigos, c.codigos);
    // EXPECT_EQ does not stop the test, so back() needs this guard when nothing was reported.
    if (!f.empty()) {
        EXPECT_EQ(f.back().Mensagem.Exata, c.frase);
        EXPECT_EQ(f.back().Provavel, c.provavel);
    }
}

// Also used as a search text, so it must match the model's XML character for character.
const std::string kNfe = "<infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe>";
// The same key with 57 in place of 55, which moves the check digit from 0 to 7.
const std::string kCte = "<infCTe><chCTe>43261299999999000191570010000000011000000017</chCTe></infCTe>";

// A row often changes a second field so that only its own rule speaks. ChaveDuasVezes raises qNFe
// to 2, or 667 would join 669. DigitoErrado puts 7 in both the Id and cDV, so they still agree and
// 253 comes without 227. PessoaFisicaNaSerieDaEmpresa writes the CPF into the Id, padded with
// three zeros to 14 digits, but leaves the digit stale, hence 253 before 233.
INSTANTIATE_TEST_SUITE_P(
    Modelo, Documento,
    testing::Values(
        CasoDoDocumento{"ModeloSemFalhas", {}, {}, ""},
        CasoDoDocumento{"IdDeOutraSerie", {{"<serie>1<", "<serie>2<"}}, {227},
                        "O Id de infMDFe, \"MDFe43261299999999000191580010000000011000000010\", não é a chave composta "
                        "dos campos do MDF-e: MDFe43261299999999000191580020000000011000000010 (cUF, ano e mês de dhEmi, "
                        "CNPJ ou CPF do emitente, mod, serie, nMDF, tpEmis, cMDF, cDV)."},
        CasoDoDocumento{"IdComMesDeOutraEmissao", {{"2026-12-15", "2026-11-15"}}, {227},
                        "O Id de infMDFe, \"MDFe43261299999999000191580010000000011000000010\", não é a chave composta "
                        "dos campos do MDF-e: MDFe43261199999999000191580010000000011000000010 (cUF, ano e mês de dhEmi, "
                        "CNPJ ou CPF do emitente, mod, serie, nMDF, tpEmis, cMDF, cDV)."},
        CasoDoDocumento{"DigitoErrado", {{"000000010\"", "000000017\""}, {"<cDV>0<", "<cDV>7<"}}, {253},
                        "O dígito verificador da chave (cDV) é \"7\", e o módulo 11 dos 43 primeiros dígitos da chave dá "
                        "0."},
        CasoDoDocumento{"TotalQueNaoConfere", {{"<qNFe>1<", "<qNFe>2<"}}, {667},
                        "O total qNFe de tot \"2\", e o MDF-e relaciona 1 infNFe."},
        CasoDoDocumento{"TotalComZeroAEsquerda", {{"<qNFe>1<", "<qNFe>01<"}}, {}, ""},
        CasoDoDocumento{"TotalQueFalta", {{"<qNFe>1</qNFe>", ""}}, {667},
                        "O total qNFe de tot falta, e o MDF-e relaciona 1 infNFe.", true},
        CasoDoDocumento{"ChaveDuasVezes", {{kNfe, kNfe + kNfe}, {"<qNFe>1<", "<qNFe>2<"}}, {669},
                        "A chave chNFe \"43261299999999000191550010000000011000000010\" aparece mais de uma vez em "
                        "infDoc.", true},
        CasoDoDocumento{"MunicipioSemDocumentos", {{kNfe, ""}, {"<qNFe>1</qNFe>", ""}}, {616},
                        "O município de descarregamento \"4106902\" não tem nenhum documento (infCTe, infNFe ou "
                        "infMDFeTransp)."},
        CasoDoDocumento{"SemDocumentosComCarregamentoPosterior",
                        {{kNfe, ""}, {"<qNFe>1</qNFe>", ""}, {"<UFIni>", "<indCarregaPosterior>1</indCarregaPosterior><UFIni>"}},
                        {}, ""},
        CasoDoDocumento{"TransportadoraComNfe", {{"<tpEmit>2<", "<tpEmit>1<"}}, {638},
                        "Um prestador de serviço de transporte (tpEmit 1) relaciona CT-e, não NF-e (infNFe)."},
        CasoDoDocumento{"CargaPropriaComCte", {{kNfe, kCte}, {"<qNFe>1<", "<qCTe>1<"}, {"</qNFe>", "</qCTe>"}}, {639},
                        "Quem transporta carga própria (tpEmit 2) relaciona NF-e, não CT-e (infCTe)."},
        // Each of these changes a field of the key too: 227 or 253 comes first.
        CasoDoDocumento{"CnpjComDigitoErrado", {{"<CNPJ>99999999000191<", "<CNPJ>99999999000192<"}}, {227, 207},
                        "O CNPJ do emitente, \"99999999000192\", não tem os dígitos verificadores certos."},
        CasoDoDocumento{"PessoaFisicaNaSerieDaEmpresa",
                        {{"<CNPJ>99999999000191</CNPJ>", "<CPF>12345678909</CPF>"},
                         {"MDFe43261299999999000191", "MDFe43261200012345678909"}},
                        {253, 233}, "O emitente com CPF usa as séries 920 a 969; esta é 1."},
        CasoDoDocumento{"PessoaFisicaNaSuaSerieComCpfErrado",
                        {{"<CNPJ>99999999000191</CNPJ>", "<CPF>12345678900</CPF>"}, {"<serie>1<", "<serie>920<"}},
                        {227, 210}, "O CPF do emitente, \"12345678900\", não tem os dígitos verificadores certos.", true},
        CasoDoDocumento{"EmpresaNaSerieDaPessoaFisica", {{"<serie>1<", "<serie>969<"}}, {227, 232},
                        "As séries 920 a 969 são dos emitentes com CPF; o emitente tem CNPJ e usa a 969.", true},
        CasoDoDocumento{"PessoaFisicaTransportadora",
                        {{"<CNPJ>99999999000191</CNPJ>", "<CPF>12345678909</CPF>"}, {"<serie>1<", "<serie>920<"},
                         {"<tpEmit>2<", "<tpEmit>1<"}},
                        {227, 234, 638}, "Um prestador de serviço de transporte (tpEmit 1) relaciona CT-e, não NF-e (infNFe)."},
        CasoDoDocumento{"MunicipioDeOutraUF", {{"<cMun>4314902<", "<cMun>4106902<"}}, {407},
                        "O município do endereço do emitente, 4106902, não fica na UF do endereço, \"RS\"."},
        CasoDoDocumento{"ChaveDeNfeComDigitoErrado", {{"000000010</chNFe>", "000000019</chNFe>"}}, {604},
                        "A chave de NF-e \"43261299999999000191550010000000011000000019\" não pode ser de um documento: "
                        "DV inválido."},
        CasoDoDocumento{"ChaveDeNfeComModeloDeCte", {{"000191550010000000011000000010</chNFe>",
                                                       "000191570010000000011000000017</chNFe>"}},
                        {604}, "A chave de NF-e \"43261299999999000191570010000000011000000017\" não pode ser de um "
                        "documento: Modelo diferente de 55."},
        CasoDoDocumento{"ChaveDeNfeDoMes13", {{"<chNFe>432612", "<chNFe>432613"}}, {604},
                        "A chave de NF-e \"43261399999999000191550010000000011000000010\" não pode ser de um documento: "
                        "Mês inválido (0 ou > 12)."},
        CasoDoDocumento{"TransportadoraComCte",
                        {{kNfe, kCte}, {"<qNFe>1<", "<qCTe>1<"}, {"</qNFe>", "</qCTe>"}, {"<tpEmit>2<", "<tpEmit>1<"}},
                        {}, ""}),
    [](const testing::TestParamInfo<CasoDoDocumento>& i) { return std::string(i.param.nome); });

// The digit as the layout computes it, over keys of our own.
TEST(Documento, DigitoModulo11)
{
    // Weights 2 to 9 repeat from the right; the sum is 638, or 58 times 11, and remainder 0 gives
    // digit 0.
    EXPECT_EQ(DigitoDaChave("4326129999999900019158001000000001100000001"), 0);
    // Model 57 lowers a digit of weight 7 by one: 631 leaves 4, and 11 - 4 is 7.
    EXPECT_EQ(DigitoDaChave("4326129999999900019157001000000001100000001"), 7);
    EXPECT_EQ(DigitoDaChave("0000000000000000000000000000000000000000001"), 9);  // 2: 11 - 2
    // 6 times 2 is 12, which leaves 1; 11 - 1 would need two digits, so the result is 0.
    EXPECT_EQ(DigitoDaChave("0000000000000000000000000000000000000000006"), 0);  // remainder 1
    // 5 times 2 is 10, and 11 - 10 is 1.
    EXPECT_EQ(DigitoDaChave("0000000000000000000000000000000000000000005"), 1);  // remainder 10
}

} // namespace
