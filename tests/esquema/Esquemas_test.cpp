// The authority's schemas as the checks use them: the model passes, each
// variant fails at its field with words a dispatcher understands, the
// modal and the events by their own schemas, the draft without signature.

#include "esquema/Esquemas.h"
#include "xml/Documento.h"

#include "tests/ModeloMdfe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

constexpr const char* kMdfe = "http://www.portalfiscal.inf.br/mdfe";

// The first element of namespace MDF-e named `nome`, depth first.
const xmlNode* Busca(const xmlNode* n, std::string_view nome)
{
    // Walks the siblings here and goes down by recursion, so a null start, as in an element
    // without children, simply ends the loop.
    for (; n; n = n->next) {
        // The type is tested first because text and comments stand in the same sibling list as
        // elements.
        if (n->type == XML_ELEMENT_NODE && LocalEm(n, kMdfe) == nome)
            return n;
        // An element's whole subtree is searched before its next sibling, which makes the result
        // the first match in document order.
        if (const xmlNode* d = Busca(n->children, nome))
            return d;
    }
    return nullptr;
}

// Keeps the parsed tree together with the search in it. The nodes that Elemento returns belong to
// Analise, so they must not be used once this object is gone.
struct TLido {
    TAnaliseXml Analise;
    const xmlNode* Elemento(std::string_view nome) const { return Busca(Analise.Arvore->children, nome); }
};

TLido Le(const std::string& xml)
{
    TLido l{AnalisaXml(xml.data(), xml.size())};
    // Ends the test with the parser's own message, so a malformed sample is not mistaken for a
    // schema error.
    if (l.Analise.Falha)
        throw std::logic_error(l.Analise.Falha->Exata);
    return l;
}

TEST(Esquema, ModeloSemAssinaturaEhRascunho)
{
    // The manifest is tried bare and inside its mdfeProc envelope. The text before the MDFe tag is
    // cut off because an XML declaration may not stand in the middle of a document.
    for (const std::string& xml :
         {ModeloMdfe(), "<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\">"
                            + ModeloMdfe().substr(ModeloMdfe().find("<MDFe")) + "</mdfeProc>"}) {
        const TLido l = Le(xml);
        const TValidacao v = Valida(TEsquema::Mdfe, l.Elemento("MDFe"));
        EXPECT_TRUE(v.Erros.empty()) << v.Erros[0].Biblioteca;
        // The missing signature is told apart from the errors: the list stays empty and this flag
        // is raised.
        EXPECT_TRUE(v.SemAssinatura);
        // The modal's group needs a check of its own, since the manifest's schema accepts unknown
        // content inside rodo, as the row QualquerCoisaNoRodo shows.
        const TValidacao modal = Valida(TEsquema::Rodoviario, l.Elemento("rodo"));
        EXPECT_TRUE(modal.Erros.empty()) << modal.Erros[0].Biblioteca;
    }
}

struct CasoDeEsquema {
    const char* nome;
    std::string de, para;
    std::string caminho; // "" where the schema accepts the change
    // Counted in the text after the change; it is not compared where caminho is empty.
    std::size_t linha;
    std::string explicacao;
};

void PrintTo(const CasoDeEsquema& c, std::ostream* os) { *os << c.nome; }

class VarianteDoModelo : public testing::TestWithParam<CasoDeEsquema> {};

TEST_P(VarianteDoModelo, NoCampoComAExplicacao)
{
    const CasoDeEsquema& c = GetParam();
    const TLido l = Le(ModeloCom(c.de, c.para));
    const TValidacao v = Valida(TEsquema::Mdfe, l.Elemento("MDFe"));
    if (c.caminho.empty()) {
        EXPECT_TRUE(v.Erros.empty()) << v.Erros[0].Biblioteca;
        return;
    }
    // Exactly one error, so a change must not drag others along; the ASSERT also guards the reads
    // of Erros[0] below.
    ASSERT_EQ(v.Erros.size(), 1u);
    EXPECT_EQ(v.Erros[0].Caminho, c.caminho);
    EXPECT_EQ(v.Erros[0].Linha, c.linha);
    EXPECT_EQ(v.Erros[0].Explicacao, c.explicacao) << v.Erros[0].Biblioteca;
    // The library's own text is kept beside the explanation, with the element's name qualified by
    // its namespace.
    EXPECT_NE(v.Erros[0].Biblioteca.find("Element '{http://www.portalfiscal.inf.br/mdfe}"), std::string::npos);
}

// Where an element is missing decides who is blamed. Without tpEmit the error falls on mod, the
// next element, found in its place; without tot and what follows it, nothing is left to blame but
// the parent, infMDFe. In the first row \x30 is the digit 0, so the value begins with NFe0.
INSTANTIATE_TEST_SUITE_P(
    Modelo, VarianteDoModelo,
    testing::Values(
        CasoDeEsquema{"IdDeNFe", "Id=\"MDFe", "Id=\"NFe\x30", "/MDFe/infMDFe/@Id", 2,
                      "o valor \"NFe043261299999999000191580010000000011000000010\" no atributo Id não segue o formato "
                      "que o leiaute exige (MDFe[0-9]{44})"},
        CasoDeEsquema{"Modelo57", "<mod>58", "<mod>57", "/MDFe/infMDFe/ide/mod", 3,
                      "o valor \"57\" não é um dos que o leiaute admite: '58'"},
        CasoDeEsquema{"SerieComZeros", "<serie>1<", "<serie>001<", "/MDFe/infMDFe/ide/serie", 3,
                      "o valor \"001\" não segue o formato que o leiaute exige (0|[1-9]{1}[0-9]{0,2})"},
        CasoDeEsquema{"DhEmiEmUtc", "08:00:00-03:00", "11:00:00Z", "/MDFe/infMDFe/ide/dhEmi", 3,
                      "o valor \"2026-12-15T11:00:00Z\" não segue o formato que o leiaute exige "
                      "((((20(([02468][048])|([13579][26]))-02-29))|(20[0-9][0-9])-((((0[1-9])|(1[0-2]))-((0[1-9])|"
                      "(1\\d)|(2[0-8])))|((((0[13578])|(1[02]))-31)|(((0[1,3-9])|(1[0-2]))-(29|30)))))T(20|21|22|23|[0-1]"
                      "\\d):[0-5]\\d:[0-5]\\d([\\-,\\+](0[0-9]|10|11):00|([\\+](12):00)))"},
        CasoDeEsquema{"NomeComEspacoNoFim", "FICTICIO</xNome>", "FICTICIO </xNome>", "/MDFe/infMDFe/emit/xNome", 6,
                      "o valor \"EMITENTE FICTICIO \" não segue o formato que o leiaute exige "
                      "([!-ÿ]{1}[ -ÿ]{0,}[!-ÿ]{1}|[!-ÿ]{1})"},
        CasoDeEsquema{"UnidadeTres", "<cUnid>01", "<cUnid>03", "/MDFe/infMDFe/tot/cUnid", 9,
                      "o valor \"03\" não é um dos que o leiaute admite: '01', '02'"},
        CasoDeEsquema{"ElementoForaDeLugar", "<tpEmit>2</tpEmit>", "", "/MDFe/infMDFe/ide/mod", 3,
                      "o elemento não é esperado aqui: o leiaute espera tpEmit nesta posição"},
        CasoDeEsquema{"FaltaTot", "<tot><qNFe>1</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga>"
                      "</tot>\n<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato>"
                      "<email>contato@exemplo.invalid</email><fone>5130000000</fone></infRespTec>", "", "/MDFe/infMDFe", 2,
                      "falta um elemento que o leiaute exige aqui: seg, prodPred, tot"},
        CasoDeEsquema{"FaltaVersao", " versao=\"3.00\"", "", "/MDFe/infMDFe", 2,
                      "falta o atributo versao, que o leiaute exige"},
        // The schema's word ends where the rules begin: zero documents,
        // a foreign unit, anything inside the modal's group.
        CasoDeEsquema{"ZeroDocumentos", "<qNFe>1<", "<qNFe>0<", "", 0, ""},
        CasoDeEsquema{"UFFimExterior", "<UFFim>PR<", "<UFFim>EX<", "", 0, ""},
        CasoDeEsquema{"QualquerCoisaNoRodo", "<rodo>", "<rodo><bogus/>", "", 0, ""}),
    [](const testing::TestParamInfo<CasoDeEsquema>& i) { return std::string(i.param.nome); });

TEST(Esquema, ModalPeloSeuEsquema)
{
    const TLido l = Le(ModeloCom("<rodo>", "<rodo><bogus/>"));
    const TValidacao v = Valida(TEsquema::Rodoviario, l.Elemento("rodo"));
    ASSERT_EQ(v.Erros.size(), 1u);
    EXPECT_EQ(v.Erros[0].Caminho, "/MDFe/infMDFe/infModal/rodo/bogus");
    EXPECT_EQ(v.Erros[0].Linha, 7u);
    EXPECT_EQ(v.Erros[0].Explicacao, "o elemento não é esperado aqui: o leiaute espera infANTT, veicTracao nesta posição");
    EXPECT_EQ(EsquemaDoModal("1"), TEsquema::Rodoviario);
    EXPECT_EQ(EsquemaDoModal("4"), TEsquema::Ferroviario);
    // A modal without a schema here gives an empty result, not a default.
    EXPECT_FALSE(EsquemaDoModal("5"));
}

TEST(Esquema, DetalheDoEventoPeloNome)
{
    const std::string evento = "<eventoMDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infEvento><detEvento "
                               "versaoEvento=\"3.00\"><evEncMDFe><descEvento>Encerramento</descEvento><nProt>"
                               "943260000000001</nProt><dtEnc>DATA</dtEnc><cUF>41</cUF><cMun>4106902</cMun>"
                               "</evEncMDFe></detEvento></infEvento></eventoMDFe>";
    // Works on a copy, so evento keeps its placeholder for the next call; 4 is the length of DATA.
    const auto com = [&](const std::string& data) {
        return std::string(evento).replace(evento.find("DATA"), 4, data);
    };
    // The temporary TLido lives until the end of the full expression, long enough for Valida to
    // read the tree.
    EXPECT_TRUE(Valida(TEsquema::Evento, Le(com("2026-12-16")).Elemento("evEncMDFe")).Erros.empty());
    const TValidacao v = Valida(TEsquema::Evento, Le(com("16/12/2026")).Elemento("evEncMDFe"));
    ASSERT_EQ(v.Erros.size(), 1u);
    EXPECT_EQ(v.Erros[0].Caminho, "/eventoMDFe/infEvento/detEvento/evEncMDFe/dtEnc");
    // Calling rfind with position 0 tests the beginning alone, which leaves the schema's long date
    // pattern unpinned.
    EXPECT_EQ(v.Erros[0].Explicacao.rfind("o valor \"16/12/2026\" não segue o formato que o leiaute exige (", 0), 0u);
}

// Past the bound the faults are counted, not listed; the answer stays small.
TEST(Esquema, MuitosErrosContados)
{
    // Forty invalid states must stay above kMaisErrosDeEsquema, or the list would not fill and
    // nothing would be omitted.
    std::string percurso;
    for (int i = 0; i < 40; ++i)
        percurso += "<infPercurso><UFPer>XX</UFPer></infPercurso>";
    const TLido l = Le(ModeloCom("<infPercurso><UFPer>SC</UFPer></infPercurso>", percurso));
    const TValidacao v = Valida(TEsquema::Mdfe, l.Elemento("MDFe"));
    EXPECT_EQ(v.Erros.size(), kMaisErrosDeEsquema);
    EXPECT_GT(v.Omitidos, 0u);
    // Repeated siblings are numbered from 1 in the path, so the second error points at the second
    // infPercurso.
    EXPECT_EQ(v.Erros[1].Caminho, "/MDFe/infMDFe/ide/infPercurso[2]/UFPer");
}

} // namespace
