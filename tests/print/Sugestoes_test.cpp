// Suggested routes as printed: the lines, best first, with their km and
// warnings on demand; the JSON keeps the fewest-unit list as it was and adds
// the ranked one.

#include "print/Frases.h"
#include "print/Sugestoes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using TJson = nlohmann::ordered_json;

TEST(Sugestoes, JsonComOsPercursosDeAntesEAsRotas)
{
    const std::vector<TRota> rotas = SugereRotas("RS", "AC");
    const TJson j = TJson::parse(JsonDasSugestoes("RS", "AC", SugerePercursos("RS", "AC"), rotas));
    std::vector<std::string> chaves;
    for (const auto& [chave, valor] : j.items())
        chaves.push_back(chave);
    EXPECT_EQ(chaves, (std::vector<std::string>{"versao_saida", "ini", "fim", "percursos", "rotas",
                                                "dados_das_estradas"}));
    EXPECT_EQ(j["percursos"], TJson::parse(R"([["SC","PR","MS","MT","AM"],["SC","PR","MS","MT","RO"]])"));
    ASSERT_EQ(j["rotas"].size(), rotas.size());
    for (std::size_t i = 0; i < rotas.size(); ++i) {
        EXPECT_EQ(j["rotas"][i]["percurso"].get<TPercurso>(), rotas[i].Percurso);
        EXPECT_EQ(j["rotas"][i]["km"], rotas[i].Km);
        ASSERT_EQ(j["rotas"][i]["avisos"].size(), rotas[i].Avisos.size());
    }
    // The route through Amazonas, last, with its two warnings in route order.
    for (const TJson& a : j["rotas"].back()["avisos"])
        for (const char* campo : {"mensagem", "divisa", "ligacao", "rodovias", "data"})
            EXPECT_TRUE(a.contains(campo)) << campo;
    const TJson& am = j["rotas"].back()["avisos"];
    EXPECT_EQ(am[0]["mensagem"], "AM–MT: sem ligação por estrada");
    EXPECT_EQ(am[0]["divisa"], "AM-MT");
    EXPECT_EQ(am[0]["ligacao"], "sem_ligacao");
    EXPECT_EQ(am[1]["divisa"], "AC-AM");
    EXPECT_EQ(am[1]["ligacao"], "rodovia_restrita");
    EXPECT_EQ(j["dados_das_estradas"], DataDasEstradas());
}

TEST(Sugestoes, TextoUmaRotaPorLinha)
{
    const std::vector<TRota> rotas = SugereRotas("RS", "MG");
    EXPECT_EQ(TextoDasRotas(rotas, false), "SC PR SP\nSC PR SP RJ\nSC PR MS\n");
    const std::vector<TRota> vizinhas = SugereRotas("AP", "PA");
    EXPECT_EQ(TextoDasRotas(vizinhas, false), "\n");
    EXPECT_EQ(TextoDasRotas(vizinhas, true),
              "(nenhuma UF) · ≈ " + KmPorExtenso(vizinhas[0].Km) + " km · AP–PA: só por balsa (rio Jari)\n");
}

TEST(Sugestoes, KmComoSeEscreveNoBrasil)
{
    const std::pair<int, const char*> casos[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {3886, "3.886"}, {12345, "12.345"}, {1234567, "1.234.567"}};
    for (const auto& [km, texto] : casos)
        EXPECT_EQ(KmPorExtenso(km), texto);
}

} // namespace
