// A document's answer as nlohmann-json reads it back: the fields of what was
// read and of the verdict, in order.

#include "print/JsonDoDocumento.h"

#include "catalog/uUFClass.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using TJson = nlohmann::ordered_json;

TEST(JsonDoDocumento, UmObjetoQueONlohmannLe)
{
    TLeituraMdfe lido;
    lido.TemUFs = lido.TemModal = true;
    lido.Viagem.UFIni = "RS";
    lido.Viagem.UFFim = "MG";
    lido.Viagem.Percurso = {"SC", "PR", "RJ"};
    TVeredito v;
    v.Resultado = TResultado::Invalido;
    v.Mensagem = TMensagem("A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.");
    v.RegraDoPercurso = 7;
    v.Problemas.push_back({TRegra::Percurso, v.Mensagem, 663, "Rejeição: Percurso informado inválido", std::nullopt, {}});
    v.Problemas.push_back({TRegra::MunicipioDescarregamento, TMensagem("…"), 612, "x",
                           TMunicipioCitado{"3550308", BuscaMunicipio(3550308)}, {}});
    v.Problemas.push_back({TRegra::MunicipioDescarregamentoInexistente, TMensagem("…"), 406, "y",
                           TMunicipioCitado{"3599999", std::nullopt}, {}});
    v.Avisos.push_back({"nome_do_municipio", TMensagem("aviso"), TMunicipioCitado{"3550308", BuscaMunicipio(3550308)}});
    const TDivisaRodoviaria* amMt = DivisaRodoviaria(*PosicaoNoCatalogo("AM"), *PosicaoNoCatalogo("MT"));
    v.Avisos.push_back({"travessia_sem_estrada", TMensagem("AM–MT: sem ligação por estrada"), std::nullopt, amMt});
    v.Sugestoes = {{"SC", "PR", "MS"}, {"SC", "PR", "SP"}};
    v.Omitidos[static_cast<std::size_t>(TRegra::MunicipioDescarregamento)] = 975;
    const std::string nome = "pasta/x\xff.xml";
    const TJson j = TJson::parse(JsonDoDocumento(&lido, v, &nome));
    std::vector<std::string> chaves;
    for (const auto& [chave, valor] : j.items())
        chaves.push_back(chave);
    EXPECT_EQ(chaves, (std::vector<std::string>{"versao_saida", "arquivo", "arquivoBytes", "resultado", "mensagem",
                                                "ufIni", "ufFim", "percurso", "modal", "problemas",
                                                "problemas_omitidos", "sugestoes", "avisos"}));
    EXPECT_EQ(j["arquivo"], "pasta/x\xef\xbf\xbd.xml");
    EXPECT_EQ(j["arquivoBytes"], "cGFzdGEveP8ueG1s");
    EXPECT_EQ(j["problemas"][0]["cStat"], 663);
    EXPECT_EQ(j["problemas_omitidos"], TJson::parse(R"({"municipio_descarregamento":975})"));
    EXPECT_EQ(j["problemas"][0].count("municipio"), 0u);
    EXPECT_EQ(j["problemas"][1]["municipio"], TJson::parse(R"({"codigo":"3550308","nome":"São Paulo","uf":"SP"})"));
    EXPECT_EQ(j["problemas"][2]["municipio"], TJson::parse(R"({"codigo":"3599999"})"));
    EXPECT_EQ(j["avisos"][0], TJson::parse(R"({"aviso":"nome_do_municipio","mensagem":"aviso","municipio":{"codigo":"3550308","nome":"São Paulo","uf":"SP"}})"));
    EXPECT_EQ(j["avisos"][1], TJson({{"aviso", "travessia_sem_estrada"},
                                     {"mensagem", "AM–MT: sem ligação por estrada"},
                                     {"divisa", "AM-MT"},
                                     {"ligacao", "sem_ligacao"},
                                     {"rodovias", amMt->Rodovias},
                                     {"data", amMt->Data}}));
    EXPECT_EQ(j["sugestoes"], TJson::parse(R"([["SC","PR","MS"],["SC","PR","SP"]])"));
}

TEST(JsonDoDocumento, ArquivoQueNaoSeLeuSoTemOMotivo)
{
    const TJson j = TJson::parse(JsonDoDocumento(nullptr, NaoJulgado(TMensagem("arquivo não encontrado"))));
    EXPECT_EQ(j, TJson::parse(R"({"versao_saida":1,"resultado":"erro","mensagem":"arquivo não encontrado"})"));
}

} // namespace
