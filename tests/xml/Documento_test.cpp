// Well-formedness through the reader: each fault is an error with its
// line and column, in Portuguese (the library's own words follow in
// brackets); well-formed documents go on to be read (here they are no
// MDF-e).

#include "mdfe/LeMdfe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// The whole message expected for a document that parses. Reaching this complaint about content
// proves that the syntax checks let the document through.
const std::string kNaoEhMdfe = "não é um MDF-e: falta o elemento MDFe do namespace http://www.portalfiscal.inf.br/mdfe";

// One document and the answer it must get. A line of 0 selects the well-formed branch, where the
// column and the description are not looked at.
struct CasoXml {
    // Also becomes the name of the test, so it must be unique and made of ASCII letters, digits or
    // underscores.
    const char* nome;
    // A string rather than a C pointer because the UTF-16 documents hold zero bytes, and its size
    // must count them.
    std::string xml;
    // Both count from 1. The place is where the reader reports the fault, which may be just past
    // the offending text rather than at its start.
    int linha, coluna;     // 0 for a well-formed document
    std::string descricao; // the fault, before the library's words
};

// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the structure as raw bytes.
void PrintTo(const CasoXml& c, std::ostream* os) { *os << c.nome; }

// Builds little-endian UTF-16 with its byte order mark. "<a>" becomes FF FE 3C 00 61 00 3E 00,
// eight bytes. The input must be plain ASCII, since each character is widened just by adding a
// zero byte.
std::string Utf16(const std::string& ascii)
{
    std::string s = "\xff\xfe";
    for (const char c : ascii) {
        s += c;
        // The zero is the high byte and follows the character, as the mark FF FE announces;
        // swapping the two appends would contradict the mark.
        s += '\0';
    }
    return s;
}

class BemFormado : public testing::TestWithParam<CasoXml> {};

// Runs one document through the reader and compares the error text. Well-formed cases need the
// exact message; malformed ones need an exact beginning and allow only a bracketed ending.
TEST_P(BemFormado, ErroComLugarOuSegueParaALeitura)
{
    const CasoXml& c = GetParam();
    // Pointer and size are passed together, so a zero byte in the document does not end it early.
    const TLeituraMdfe lido = LeMdfe(c.xml.data(), c.xml.size());
    // Every case must fail, the well-formed ones too, as none of them is an MDF-e. The assertion
    // also guards the uses of Falha below.
    ASSERT_TRUE(lido.Falha);
    if (c.linha == 0) {
        // Compared whole, unlike the syntax errors, because no words from the library are expected
        // after it.
        EXPECT_EQ(lido.Falha->Exata, kNaoEhMdfe);
        return;
    }
    // For "<a/><b/>" this begins "XML malformado na linha 1, coluna 5: " and goes on with the
    // description of the case.
    const std::string esperada = "XML malformado na linha " + std::to_string(c.linha) + ", coluna "
        + std::to_string(c.coluna) + ": " + c.descricao;
    const std::string& dita = lido.Falha->Exata;
    // Only the beginning is compared, as the library's words may follow. If the message is shorter
    // than expected, substr gives what there is and the comparison fails with both texts shown.
    EXPECT_EQ(dita.substr(0, esperada.size()), esperada);
    // Then nothing, or the library's words in brackets.
    const std::string resto = dita.substr(std::min(esperada.size(), dita.size()));
    // rfind with position 0 asks whether the rest starts with " [". That match also guarantees
    // that back() has a character to read.
    EXPECT_TRUE(resto.empty() || (resto.rfind(" [", 0) == 0 && resto.back() == ']')) << dita;
}

// Columns count characters, not bytes: in Utf16SurrogateSemPar the fault after "<a>" is at column
// 4 though each character takes two bytes. That case joins its pieces by hand: the lone surrogate
// needs an explicit length because its first byte is zero, and substr(2) drops the second byte
// order mark. For a repeated attribute the column comes after its value: 15 in "<a x='1' x='2'/>".
// CodificacaoQueNaoEAdoArquivo expects the mark to win over a declaration of UTF-8, so it counts
// as well formed. New cases go in this list with a name of their own.
INSTANTIATE_TEST_SUITE_P(
    Documentos, BemFormado,
    testing::Values(
        CasoXml{"TudoQueOXmlAdmite", "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n<!-- c --><?pi x?><!DOCTYPE a>"
                "<a xml:lang='pt' xmlns:p='u' p:x='1' x='&lt;1&#62;'>R &amp; S &#233;&#xE9; ]] > "
                "<![CDATA[<]]]]><!-- - --><?pi?><p:b xmlns:p='v' xmlns=''/>\xc2\x85</a>\n<!-- fim -->\n", 0, 0, ""},
        CasoXml{"NomesDeOutrasEscritas", "\xef\xbb\xbf<a\xc3\xa7\xc3\xa3o \xc3\xa9=\"1\" _.-\xc2\xb7=\"2\"/>", 0, 0, ""},
        CasoXml{"Utf16ComMarca", Utf16("<?xml version='1.0' encoding='UTF-16'?><a/>"), 0, 0, ""},
        CasoXml{"Latin1Declarado", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9\x85</a>", 0, 0, ""},
        CasoXml{"DoisElementosRaiz", "<a/><b/>", 1, 5, "conteúdo fora do elemento raiz: o documento é um só elemento"},
        CasoXml{"TextoDepoisDaRaiz", "<a/>texto", 1, 5, "conteúdo fora do elemento raiz: o documento é um só elemento"},
        CasoXml{"TextoAntesDaRaiz", "texto<a/>", 1, 1, "falta o elemento raiz, ou há texto antes dele"},
        CasoXml{"ReferenciaDepoisDaRaiz", "<a/>\n&amp;", 2, 1, "conteúdo fora do elemento raiz: o documento é um só elemento"},
        CasoXml{"CdataForaDaRaiz", "<a/><![CDATA[x]]>", 1, 5, "conteúdo fora do elemento raiz: o documento é um só elemento"},
        CasoXml{"DoctypeDepoisDaRaiz", "<a/><!DOCTYPE a>", 1, 5, "conteúdo fora do elemento raiz: o documento é um só elemento"},
        CasoXml{"SoUmComentario", "<!-- nada -->", 1, 14, "falta o elemento raiz, ou há texto antes dele"},
        CasoXml{"DeclaracaoDepoisDeLinhas", "\n\n<?xml version='1.0'?><a/>", 3, 6, "nome reservado \"xml\" (em qualquer caixa): a declaração XML só pode vir no início do documento"},
        CasoXml{"DuasDeclaracoes", "<?xml version='1.0'?><?xml version='1.0'?><a/>", 1, 27, "nome reservado \"xml\" (em qualquer caixa): a declaração XML só pode vir no início do documento"},
        CasoXml{"DeclaracaoSemVersao", "<?xml encoding='UTF-8'?><a/>", 1, 7, "declaração XML malformada"},
        CasoXml{"VersaoDoisDoXml", "<?xml version='2.0'?><a/>", 1, 20, "declaração XML malformada"},
        CasoXml{"StandaloneTalvez", "<?xml version='1.0' standalone='talvez'?><a/>", 1, 33, "declaração XML malformada"},
        CasoXml{"CodificacaoNaoSuportada", "<?xml version='1.0' encoding='windows-1252'?><a/>", 1, 31, "codificação não suportada: \"windows-1252\" (lê-se UTF-8, UTF-16, ISO-8859-1 e US-ASCII)"},
        CasoXml{"CodificacaoQueNaoEAdoArquivo", Utf16("<?xml version='1.0' encoding='UTF-8'?><a/>"), 0, 0, ""},
        CasoXml{"BytesQueNaoSaoUtf8", "<a>R\xffS</a>", 1, 5, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"Utf8Truncado", "<a>\xc3</a>", 1, 4, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"Controle", "<a>\x01</a>", 1, 4, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"NaoCaractereFFFE", "<a>\xef\xbf\xbe</a>", 1, 4, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"Utf16SurrogateSemPar", Utf16("<a>") + std::string("\x00\xd8", 2) + Utf16("</a>").substr(2), 1, 4, "marca de fechamento não corresponde à de abertura, ou falta"},
        CasoXml{"ReferenciaAControle", "<a>&#1;</a>", 1, 8, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"ReferenciaAlemDoUnicode", "<a>&#x110000;</a>", 1, 14, "caractere que o XML não admite, ou bytes que não são da codificação"},
        CasoXml{"ReferenciaComXMaiusculo", "<a>&#X41;</a>", 1, 6, "referência a um caractere que o XML não admite"},
        CasoXml{"EntidadeNaoDeclarada", "<a>&nbsp;</a>", 1, 4, "referência à entidade &nbsp;: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas"},
        CasoXml{"EntidadeDeclaradaNoDoctype", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", 1, 34, "referência à entidade &e;: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas"},
        CasoXml{"EComercialSolto", "<a>R & S</a>", 1, 7, "nome que falta ou inválido (um \"&\" solto? escreva &amp;)"},
        CasoXml{"FimDeCdataNoTexto", "<a>x]]>y</a>", 1, 5, "\"]]>\" no texto: fora de uma seção CDATA o XML não o admite"},
        CasoXml{"AtributoRepetido", "<a x='1' x='2'/>", 1, 15, "atributo repetido"},
        CasoXml{"MenorNoAtributo", "<a x='<'/>", 1, 7, "\"<\" no valor de um atributo (escreva &lt;)"},
        CasoXml{"EComercialNoAtributo", "<a x='R&S'/>", 1, 10, "\"&\" que não começa uma referência (escreva &amp;)"},
        CasoXml{"HifensNoComentario", "<a><!-- a -- b --></a>", 1, 11, "comentário malformado"},
        CasoXml{"ComentarioComTresHifens", "<a><!-- a ---></a>", 1, 11, "comentário malformado"},
        CasoXml{"DeclaracaoEmOutraCaixa", "<?xMl version='1.0'?><a/>", 1, 6, "nome reservado \"xml\" (em qualquer caixa): a declaração XML só pode vir no início do documento"},
        CasoXml{"InstrucaoComDoisPontos", "<?xml-stylesheet href='a'?><?a:b x?><a/>", 1, 33, "erro de sintaxe"},
        CasoXml{"NomeComDoisPrefixos", "<a:b:c xmlns:a='u'/>", 1, 5, "nome inválido para os namespaces do XML"},
        CasoXml{"NomeComecandoComDoisPontos", "<:a/>", 1, 4, "nome inválido para os namespaces do XML"},
        CasoXml{"NomeComSinalDeVezes", "<a\xc3\x97/>", 1, 3, "nome que falta ou inválido (um \"&\" solto? escreva &amp;)"},
        CasoXml{"AtributoComNomeInvalido", "<a b:='1'/>", 1, 6, "nome inválido para os namespaces do XML"},
        CasoXml{"PrefixoDeElementoNaoDeclarado", "<p:a/>", 1, 5, "prefixo de namespace não declarado"},
        CasoXml{"PrefixoDeAtributoNaoDeclarado", "<a><b p:x='1'/></a>", 1, 14, "prefixo de namespace não declarado"},
        CasoXml{"PrefixoForaDoSeuEscopo", "<a><b xmlns:p='u'/><p:c/></a>", 1, 24, "prefixo de namespace não declarado"},
        CasoXml{"AtributoRepetidoPorDoisPrefixos", "<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>", 1, 43, "atributo repetido"},
        CasoXml{"PrefixoLigadoAVazio", "<a xmlns:p=''/>", 1, 14, "declaração de namespace que o XML não admite"},
        CasoXml{"PrefixoXmlnsDeclarado", "<a xmlns:xmlns='u'/>", 1, 19, "declaração de namespace que o XML não admite"},
        CasoXml{"PrefixoXmlLigadoAOutro", "<a xmlns:xml='u'/>", 1, 17, "declaração de namespace que o XML não admite"},
        CasoXml{"NamespaceDoXmlNoutroPrefixo", "<a xmlns:x='http://www.w3.org/XML/1998/namespace'/>", 1, 50, "declaração de namespace que o XML não admite"},
        CasoXml{"ElementoComPrefixoXmlns", "<xmlns:a/>", 1, 9, "prefixo de namespace não declarado"}),
    [](const testing::TestParamInfo<CasoXml>& i) { return std::string(i.param.nome); });

} // namespace
