// Well-formedness through the reader: each fault pugixml lets through is an
// error with its place; well-formed documents go on to be read (here they
// are no MDF-e). Where libxml2 is at hand it judges every row too, so the
// table cannot expect what XML does not say.

#include "mdfe/LeMdfe.h"

#include <gtest/gtest.h>

#ifdef COM_LIBXML2
#include "tests/OraculoXml.h"
#endif

#include <ostream>
#include <string>

namespace {

const std::string kNaoEhMdfe = "não é um MDF-e: falta o elemento MDFe do namespace http://www.portalfiscal.inf.br/mdfe";

struct CasoXml {
    const char* nome;
    std::string xml;
    std::string mensagem; // the reader's failure; kNaoEhMdfe for a well-formed document
    bool oraculo = true;  // false where this reader refuses by choice what XML admits
};

void PrintTo(const CasoXml& c, std::ostream* os) { *os << c.nome; }

std::string Malformado(int coluna, const std::string& descricao)
{
    return "XML malformado na linha 1, coluna " + std::to_string(coluna) + " (byte " + std::to_string(coluna - 1)
        + "): " + descricao;
}

std::string Utf16(const std::string& ascii)
{
    std::string s = "\xff\xfe";
    for (const char c : ascii) {
        s += c;
        s += '\0';
    }
    return s;
}


class BemFormado : public testing::TestWithParam<CasoXml> {};

TEST_P(BemFormado, ErroComLugarOuSegueParaALeitura)
{
    const CasoXml& c = GetParam();
    const TLeituraMdfe lido = LeMdfe(c.xml.data(), c.xml.size());
    ASSERT_TRUE(lido.Falha);
    EXPECT_EQ(lido.Falha->Exata, c.mensagem);
#ifdef COM_LIBXML2
    if (c.oraculo) {
        EXPECT_EQ(BemFormadoParaLibxml2(c.xml).value_or(c.mensagem == kNaoEhMdfe), c.mensagem == kNaoEhMdfe)
            << "libxml2 judges otherwise";
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Documentos, BemFormado,
    testing::Values(
        // Well formed: everything XML admits around and inside the root.
        CasoXml{"TudoQueOXmlAdmite",
                "<?xml version='1.0' encoding='utf-8' standalone='yes'?>\n<!-- c --><?pi x?><!DOCTYPE a>"
                "<a xml:lang='pt' xmlns:p='u' p:x='1' x='&lt;1&#62;'>R &amp; S &#233;&#xE9; ]] > "
                "<![CDATA[<]]]]><!-- - --><?pi?><p:b xmlns:p='v' xmlns=''/>\xc2\x85</a>\n<!-- fim -->\n",
                kNaoEhMdfe},
        CasoXml{"NomesDeOutrasEscritas", "\xef\xbb\xbf<a\xc3\xa7\xc3\xa3o \xc3\xa9=\"1\" _.-\xc2\xb7=\"2\"/>", kNaoEhMdfe},
        CasoXml{"Utf16ComMarca", Utf16("<?xml version='1.0' encoding='UTF-16'?><a/>"), kNaoEhMdfe},
        CasoXml{"Latin1Declarado", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xe9\x85</a>", kNaoEhMdfe},

        // What pugixml let through: the document is one element.
        CasoXml{"DoisElementosRaiz", "<a/><b/>", Malformado(6, "um segundo elemento raiz, \"b\": o documento só pode ter um")},
        CasoXml{"TextoDepoisDaRaiz", "<a/>texto", Malformado(5, "texto fora do elemento raiz")},
        CasoXml{"TextoAntesDaRaiz", "texto<a/>", Malformado(1, "texto fora do elemento raiz")},
        CasoXml{"ReferenciaDepoisDaRaiz", "<a/>\n&amp;", "XML malformado na linha 2, coluna 1 (byte 5): texto fora do elemento raiz"},
        CasoXml{"CdataForaDaRaiz", "<a/><![CDATA[x]]>", Malformado(14, "texto fora do elemento raiz")},
        CasoXml{"DoctypeDepoisDaRaiz", "<a/><!DOCTYPE a>",
                Malformado(15, "declaração de tipo de documento (DOCTYPE) fora do lugar: só uma, antes do elemento raiz")},
        CasoXml{"SoUmComentario", "<!-- nada -->", "XML malformado na linha 1, coluna 14 (byte 13): nenhum elemento no documento"},
        // The declaration: first, and as XML writes it.
        CasoXml{"DeclaracaoDepoisDeLinhas", "\n\n<?xml version='1.0'?><a/>",
                "XML malformado na linha 3, coluna 1 (byte 2): a declaração XML só pode vir no início do documento"},
        CasoXml{"DuasDeclaracoes", "<?xml version='1.0'?><?xml version='1.0'?><a/>",
                Malformado(22, "a declaração XML só pode vir no início do documento")},
        CasoXml{"DeclaracaoSemVersao", "<?xml encoding='UTF-8'?><a/>",
                Malformado(3, "declaração XML malformada: a versão (version) vem primeiro")},
        CasoXml{"VersaoDoisDoXml", "<?xml version='2.0'?><a/>", Malformado(7, "declaração XML malformada: versão \"2.0\"")},
        CasoXml{"StandaloneTalvez", "<?xml version='1.0' standalone='talvez'?><a/>",
                Malformado(21, "declaração XML malformada: standalone \"talvez\" (yes ou no)")},
        CasoXml{"CodificacaoNaoSuportada", "<?xml version='1.0' encoding='windows-1252'?><a/>",
                Malformado(21, "codificação não suportada: \"windows-1252\" (lê-se UTF-8, UTF-16, UTF-32 e ISO-8859-1)"),
                false},
        CasoXml{"CodificacaoQueNaoEAdoArquivo", Utf16("<?xml version='1.0' encoding='UTF-8'?><a/>"),
                "XML malformado na linha 1, coluna 21 (byte 42): a codificação declarada, \"UTF-8\", não é a do arquivo (UTF-16)",
                false}, // libxml2 follows the mark

        // Characters: UTF-8 as declared, and only those XML admits.
        CasoXml{"BytesQueNaoSaoUtf8", "<a>R\xffS</a>", Malformado(5, "bytes que não são UTF-8: \\xff")},
        CasoXml{"Utf8Truncado", "<a>\xc3</a>", Malformado(4, "bytes que não são UTF-8: \\xc3")},
        CasoXml{"Controle", "<a>\x01</a>", Malformado(4, "caractere que o XML não admite: U+0001")},
        CasoXml{"NaoCaractereFFFE", "<a>\xef\xbf\xbe</a>", Malformado(4, "caractere que o XML não admite: U+FFFE")},
        CasoXml{"Utf16SurrogateSemPar", Utf16("<a>") + std::string("\x00\xd8", 2) + Utf16("</a>").substr(2),
                "XML malformado na linha 1, coluna 4 (byte 8): caractere que o XML não admite: U+D800"},
        // References.
        CasoXml{"ReferenciaAControle", "<a>&#1;</a>", Malformado(4, "referência a um caractere que o XML não admite: U+0001")},
        CasoXml{"ReferenciaAlemDoUnicode", "<a>&#x110000;</a>",
                Malformado(4, "referência a um caractere que o XML não admite: além de U+10FFFF")},
        CasoXml{"ReferenciaComXMaiusculo", "<a>&#X41;</a>", Malformado(4, "referência de caractere malformada")},
        CasoXml{"EntidadeNaoDeclarada", "<a>&nbsp;</a>",
                Malformado(4, "referência à entidade &nbsp;: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas")},
        CasoXml{"EntidadeDeclaradaNoDoctype", "<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
                Malformado(34, "referência à entidade &e;: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas"), false},
        CasoXml{"EComercialSolto", "<a>R & S</a>", Malformado(6, "\"&\" que não começa uma referência (escreva &amp;)")},
        CasoXml{"FimDeCdataNoTexto", "<a>x]]>y</a>",
                Malformado(5, "\"]]>\" no texto: fora de uma seção CDATA o XML não o admite")},
        // Attributes.
        CasoXml{"AtributoRepetido", "<a x='1' x='2'/>", Malformado(10, "atributo repetido: \"x\"")},
        CasoXml{"MenorNoAtributo", "<a x='<'/>", Malformado(7, "\"<\" no valor de um atributo (escreva &lt;)")},
        CasoXml{"EComercialNoAtributo", "<a x='R&S'/>", Malformado(8, "\"&\" que não começa uma referência (escreva &amp;)")},
        // Comments and processing instructions.
        CasoXml{"HifensNoComentario", "<a><!-- a -- b --></a>", Malformado(11, "\"--\" dentro de um comentário")},
        CasoXml{"ComentarioComTresHifens", "<a><!-- a ---></a>", Malformado(11, "comentário terminado em \"--->\"")},
        CasoXml{"DeclaracaoEmOutraCaixa", "<?xMl version='1.0'?><a/>",
                Malformado(3, "instrução de processamento com o nome reservado \"xMl\"")},
        CasoXml{"InstrucaoComDoisPontos", "<?xml-stylesheet href='a'?><?a:b x?><a/>",
                Malformado(30, "nome inválido de instrução de processamento: \"a:b\"")},
        // Names, as XML and its namespaces write them.
        CasoXml{"NomeComDoisPrefixos", "<a:b:c xmlns:a='u'/>", Malformado(2, "nome de elemento inválido: \"a:b:c\"")},
        CasoXml{"NomeComecandoComDoisPontos", "<:a/>", Malformado(2, "nome de elemento inválido: \":a\"")},
        CasoXml{"NomeComSinalDeVezes", "<a\xc3\x97/>", Malformado(2, "nome de elemento inválido: \"a\xc3\x97\"")},
        CasoXml{"AtributoComNomeInvalido", "<a b:='1'/>", Malformado(4, "nome de atributo inválido: \"b:\"")},
        CasoXml{"PrefixoDeElementoNaoDeclarado", "<p:a/>", Malformado(2, "prefixo de namespace não declarado: \"p\"")},
        CasoXml{"PrefixoDeAtributoNaoDeclarado", "<a><b p:x='1'/></a>", Malformado(7, "prefixo de namespace não declarado: \"p\"")},
        CasoXml{"PrefixoForaDoSeuEscopo", "<a><b xmlns:p='u'/><p:c/></a>",
                Malformado(21, "prefixo de namespace não declarado: \"p\"")},
        CasoXml{"AtributoRepetidoPorDoisPrefixos", "<a xmlns:p='u' xmlns:q='u' p:x='1' q:x='2'/>",
                Malformado(36, "atributo repetido: \"q:x\" é \"p:x\" noutro prefixo")},
        CasoXml{"PrefixoLigadoAVazio", "<a xmlns:p=''/>",
                Malformado(4, "o prefixo \"p\" não pode ser ligado a um namespace vazio")},
        CasoXml{"PrefixoXmlnsDeclarado", "<a xmlns:xmlns='u'/>", Malformado(4, "o prefixo xmlns não pode ser declarado")},
        CasoXml{"PrefixoXmlLigadoAOutro", "<a xmlns:xml='u'/>",
                Malformado(4, "o prefixo xml só pode ser ligado a http://www.w3.org/XML/1998/namespace")},
        CasoXml{"NamespaceDoXmlNoutroPrefixo", "<a xmlns:x='http://www.w3.org/XML/1998/namespace'/>",
                Malformado(4, "o namespace http://www.w3.org/XML/1998/namespace não pode ser ligado a outro prefixo")},
        CasoXml{"ElementoComPrefixoXmlns", "<xmlns:a/>",
                Malformado(2, "o prefixo xmlns não pode nomear um elemento: \"xmlns:a\"")}),
    [](const testing::TestParamInfo<CasoXml>& i) { return std::string(i.param.nome); });

} // namespace
