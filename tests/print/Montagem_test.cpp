// The manifests built from the towns, printed: the text's blocks, the JSON
// read back, and the XML fragments parsed back in the layout's order.

#include "print/Montagem.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <memory>

#include <string>
#include <vector>

namespace {

TMontagem TresUnidades()
{
    return Monta({"Caxias do Sul/RS"}, {"Curitiba/PR", "São José dos Campos/SP", "Londrina/PR", "Belo Horizonte/MG"});
}

TEST(MontagemImpressa, TextoUmBlocoPorManifesto)
{
    const std::string t = TextoDaMontagem(TresUnidades());
    EXPECT_EQ(t.rfind("MDF-e 1 de 3: RS → PR · ≈ ", 0), 0u) << t;
    EXPECT_NE(t.find("\n\nMDF-e 2 de 3: RS → SP · ≈ "), std::string::npos) << t;
    EXPECT_NE(t.find("  Descarregamento: 4106902 Curitiba (PR); 4113700 Londrina (PR)\n  Percurso: SC\n"), std::string::npos)
        << t;
    EXPECT_NE(t.find("  Percurso: SC PR SP\n"), std::string::npos) << t;
}

TEST(MontagemImpressa, JsonComOsMesmosCampos)
{
    const auto j = nlohmann::json::parse(JsonDaMontagem(TresUnidades()));
    ASSERT_EQ(j.at("manifestos").size(), 3u);
    const auto& sp = j["manifestos"][1];
    EXPECT_EQ(sp.at("ufIni"), "RS");
    EXPECT_EQ(sp.at("ufFim"), "SP");
    EXPECT_EQ(sp.at("percurso"), nlohmann::json({"SC", "PR"}));
    EXPECT_EQ(sp.at("descarregamento")[0].at("codigo"), "3549904");
    EXPECT_EQ(sp.at("descarregamento")[0].at("nome"), "São José dos Campos");
    EXPECT_GT(sp.at("km").get<int>(), 900);
    EXPECT_TRUE(nlohmann::json::parse(JsonDaMontagem(Monta({"Salvador/BA"}, {"9999999"})))["manifestos"][0]["km"].is_null());
    const auto erro = nlohmann::json::parse(JsonDaMontagem(Monta({"Bom Jesus"}, {"Curitiba/PR"})));
    EXPECT_FALSE(erro.contains("manifestos"));
    EXPECT_EQ(erro.at("candidatos").size(), 5u);
}

// Wrapped in one element the output parses, and each manifest's elements
// come in the layout's order, with names escaped.
TEST(MontagemImpressa, XmlBemFormadoNaOrdemDoLeiaute)
{
    const TMontagem m = Monta({"Santa Bárbara d'Oeste/SP"}, {"Curitiba/PR", "Porto Alegre/RS", "Pelotas/RS"});
    ASSERT_FALSE(m.Erro) << m.Erro->Mensagem.Exata;
    const std::string xml = XmlDaMontagem(m);
    EXPECT_EQ(xml.rfind("<!-- MDF-e 1 de 2: SP → PR -->", 0), 0u) << xml;
    const std::string inteiro = "<ide>" + xml + "</ide>";
    std::unique_ptr<xmlDoc, void (*)(xmlDocPtr)> doc(
        xmlReadMemory(inteiro.data(), static_cast<int>(inteiro.size()), nullptr, nullptr, XML_PARSE_NONET), xmlFreeDoc);
    ASSERT_TRUE(doc) << xml;
    const auto nome = [](const xmlNode* n) { return std::string(reinterpret_cast<const char*>(n->name)); };
    std::vector<std::string> ordem;
    for (const xmlNode* n = xmlDocGetRootElement(doc.get())->children; n; n = n->next)
        if (n->type == XML_COMMENT_NODE || n->type == XML_ELEMENT_NODE)
            ordem.push_back(n->type == XML_COMMENT_NODE ? "#" : nome(n));
    EXPECT_EQ(ordem, (std::vector<std::string>{"#", "UFIni", "UFFim", "infMunCarrega", "#", "infMunDescarga", "#",
                                               "UFIni", "UFFim", "infMunCarrega", "infPercurso", "infPercurso", "#",
                                               "infMunDescarga", "infMunDescarga"}));
    const auto valores = [&](const char* caminho) {
        std::vector<std::string> v;
        std::unique_ptr<xmlXPathContext, void (*)(xmlXPathContextPtr)> ctx(xmlXPathNewContext(doc.get()),
                                                                           xmlXPathFreeContext);
        std::unique_ptr<xmlXPathObject, void (*)(xmlXPathObjectPtr)> r(
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(caminho), ctx.get()), xmlXPathFreeObject);
        for (int i = 0; r && r->nodesetval && i < r->nodesetval->nodeNr; ++i) {
            xmlChar* t = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
            v.emplace_back(reinterpret_cast<const char*>(t));
            xmlFree(t);
        }
        return v;
    };
    EXPECT_EQ(valores("/ide/infMunCarrega[1]/cMunCarrega"), std::vector<std::string>{"3545803"});
    EXPECT_EQ(valores("/ide/infMunCarrega[1]/xMunCarrega"), std::vector<std::string>{"Santa Bárbara d'Oeste"});
    EXPECT_EQ(valores("/ide/infPercurso/UFPer"), (std::vector<std::string>{"PR", "SC"}));
}

} // namespace
