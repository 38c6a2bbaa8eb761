// The text of a field, converted where it is read: what pugixml's own
// conversion gives for the same text (entities, line ends, CDATA), and
// bounded past any value the layout admits.

#include "mdfe/TextoXml.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

std::string Convertido(const std::string& corpo)
{
    pugi::xml_document d;
    EXPECT_TRUE(d.load_string(("<a>" + corpo + "</a>").c_str(), pugi::parse_cdata | pugi::parse_embed_pcdata)) << corpo;
    return TextoDoElemento(d.first_child());
}

TEST(TextoXml, ComoOParserConverteria)
{
    const std::string casos[] = {
        "RS", "R&amp;S", "&#82;S", "&#x52;&#x53;", "&#x052;&#0000083;", "&lt;&gt;&apos;&quot;", "A\r\nB\rC\n\rD",
        "<![CDATA[R\r\nS&amp;]]>", "x<!--c-->y", "<![CDATA[a]]>b&amp;", "&#x10FFFF;", "  RS  ", "&#233;",
    };
    for (const std::string& texto : casos) {
        pugi::xml_document oraculo;
        ASSERT_TRUE(oraculo.load_string(("<a>" + texto + "</a>").c_str())) << texto;
        std::string esperado;
        for (pugi::xml_node n = oraculo.first_child().first_child(); n; n = n.next_sibling())
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
                esperado += n.value();
        EXPECT_EQ(Convertido(texto), esperado) << texto;
    }
}

TEST(TextoXml, AtributoComoOParserConverteria)
{
    for (const char* bruto : {"a&#58;b", "a\tb\nc\r\nd\re", "&amp;&lt;", "simples"}) {
        pugi::xml_document oraculo;
        ASSERT_TRUE(oraculo.load_string((std::string("<a x=\"") + bruto + "\"/>").c_str()));
        EXPECT_EQ(ValorDoAtributo(bruto), oraculo.first_child().attribute("x").value()) << bruto;
        EXPECT_EQ(ComoEscrito(bruto), std::string(bruto) == "simples") << bruto;
    }
}

// 200 characters kept, then "…" and the length as written: accented letters
// count as one, and a cut never splits one.
TEST(TextoXml, TextoLongoCortado)
{
    std::string acentos;
    for (int i = 0; i < 300; ++i)
        acentos += "ã";
    std::string esperado;
    for (int i = 0; i < 200; ++i)
        esperado += "ã";
    EXPECT_EQ(Convertido(acentos), esperado + "… (600 bytes)");
    EXPECT_EQ(Convertido(std::string(200, 'a')), std::string(200, 'a'));
    EXPECT_EQ(Convertido(std::string(150, 'a') + "<![CDATA[" + std::string(100, 'b') + "]]>"),
              std::string(150, 'a') + std::string(50, 'b') + "… (250 bytes)");
}

} // namespace
