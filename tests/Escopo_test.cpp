// The namespaces in scope along a walk down the tree: declared, shadowed,
// undeclared, the xml prefix always bound, and the same answers once the
// declarations are many enough to be indexed.

#include "mdfe/Escopo.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>

namespace {

// Enters the chain of first elements down to the deepest, then asks.
std::optional<std::string_view> NoFundo(TEscopo& escopo, pugi::xml_node n, std::string_view prefixo)
{
    for (; n; n = n.first_child())
        if (n.type() == pugi::node_element)
            escopo.Entra(n);
    return escopo.Namespace(prefixo);
}

TEST(Escopo, PrefixosDeclaradosSombreadosESemDeclaracao)
{
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string("<a xmlns='u1' xmlns:p='p1'><b xmlns:p='p2'><c xmlns=''/></b></a>"));
    TEscopo escopo;
    EXPECT_EQ(NoFundo(escopo, d.first_child(), "p"), std::optional<std::string_view>("p2"));
    EXPECT_EQ(escopo.Namespace(""), std::optional<std::string_view>(""));
    EXPECT_EQ(escopo.Namespace("xml"), std::optional<std::string_view>(kNamespaceXml));
    EXPECT_EQ(escopo.Namespace("q"), std::nullopt);
    escopo.Sai(); // c
    EXPECT_EQ(escopo.Namespace(""), std::optional<std::string_view>("u1"));
    escopo.Sai(); // b
    EXPECT_EQ(escopo.Namespace("p"), std::optional<std::string_view>("p1"));
    escopo.Sai(); // a
    EXPECT_EQ(escopo.Namespace("p"), std::nullopt);
}

TEST(Escopo, MuitasDeclaracoesIndexadasComAsMesmasRespostas)
{
    std::string xml = "<a";
    for (int i = 0; i < 100; ++i)
        xml += " xmlns:p" + std::to_string(i) + "='u" + std::to_string(i) + "'";
    xml += "><b xmlns:p7='novo'/></a>";
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string(xml.c_str()));
    TEscopo escopo;
    EXPECT_EQ(NoFundo(escopo, d.first_child(), "p7"), std::optional<std::string_view>("novo"));
    EXPECT_EQ(escopo.Namespace("p99"), std::optional<std::string_view>("u99"));
    escopo.Sai();
    EXPECT_EQ(escopo.Namespace("p7"), std::optional<std::string_view>("u7"));
    EXPECT_EQ(escopo.Namespace("p100"), std::nullopt);
}

TEST(Escopo, LocalSoNoNamespaceDado)
{
    pugi::xml_document d;
    ASSERT_TRUE(d.load_string("<m:MDFe xmlns:m='http://www.portalfiscal.inf.br/mdfe'><MDFe/></m:MDFe>"));
    TEscopo escopo;
    escopo.Entra(d.first_child());
    EXPECT_EQ(escopo.LocalEm(d.first_child(), "http://www.portalfiscal.inf.br/mdfe"), "MDFe");
    escopo.Entra(d.first_child().first_child());
    EXPECT_EQ(escopo.LocalEm(d.first_child().first_child(), "http://www.portalfiscal.inf.br/mdfe"), "");
}

} // namespace
