// From the towns to the manifests: how a typed town is found, how the towns
// split into manifests, and the route and km each one gets.

#include "montagem/Montagem.h"
#include "montagem/LimitesDoLeiaute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Ufs(const TMontagem& m)
{
    std::vector<std::string> s;
    for (const TManifestoMontado& x : m.Manifestos)
        s.push_back(x.UFIni + ">" + x.UFFim);
    return s;
}

TEST(Montagem, MunicipiosPorCodigoNomeOuNomeEUF)
{
    const struct {
        const char* texto;
        std::int32_t codigo; // 0: not found
        std::size_t candidatos;
    } casos[] = {
        {"3550308", 3550308, 0},
        {"  SAO   PAULO/sp ", 3550308, 0},
        {"são paulo", 3550308, 0},
        {"Mãe d'Água/PB", 2508703, 0},
        {"Bom Jesus", 0, 5},          // five units have one
        {"Bom Jesus/RS", 4302303, 0},
        {"Bom Jesus/AM", 0, 0},       // none in that unit
        {"Sao Paul", 0, 4},           // the names that begin so
        {"Xyzzy", 0, 0},
        {"1234567", 0, 0},
    };
    for (const auto& c : casos) {
        const TMontagem m = Monta({c.texto}, {"Curitiba/PR"});
        if (c.codigo) {
            ASSERT_FALSE(m.Erro) << c.texto << ": " << m.Erro->Mensagem.Exata;
            EXPECT_EQ(m.Manifestos.at(0).Carregamento.at(0).Codigo, c.codigo) << c.texto;
        } else {
            ASSERT_TRUE(m.Erro) << c.texto;
            EXPECT_TRUE(m.Manifestos.empty());
            EXPECT_EQ(m.Erro->Candidatos.size(), c.candidatos) << c.texto << ": " << m.Erro->Mensagem.Exata;
            EXPECT_NE(m.Erro->Mensagem.Exata.find(c.texto), std::string::npos) << m.Erro->Mensagem.Exata;
        }
    }
    const TMontagem ambiguo = Monta({"Porto Alegre/RS"}, {"Bom Jesus"});
    ASSERT_TRUE(ambiguo.Erro);
    EXPECT_NE(ambiguo.Erro->Mensagem.Exata.find("descarregamento ambíguo"), std::string::npos) << ambiguo.Erro->Mensagem.Exata;
    EXPECT_NE(ambiguo.Erro->Mensagem.Exata.find("4302303 Bom Jesus (RS)"), std::string::npos) << ambiguo.Erro->Mensagem.Exata;
    EXPECT_TRUE(Monta({"9999999"}, {"Curitiba/PR"}).Erro) << "the manifest begins in a unit";
    EXPECT_TRUE(Monta({}, {"Curitiba/PR"}).Erro);
}

TEST(Montagem, UmManifestoPorUFDeCarregamentoEDeDescarregamento)
{
    // One loading town, unloading in three units: three manifests, each
    // with its own towns in the order given.
    const TMontagem tres = Monta({"Caxias do Sul/RS"}, {"Curitiba/PR", "Campinas/SP", "Londrina/PR", "Belo Horizonte/MG"});
    ASSERT_FALSE(tres.Erro);
    EXPECT_EQ(Ufs(tres), (std::vector<std::string>{"RS>PR", "RS>SP", "RS>MG"}));
    ASSERT_EQ(tres.Manifestos[0].Descarregamento.size(), 2u);
    EXPECT_EQ(tres.Manifestos[0].Descarregamento[1].Nome, "Londrina");
    EXPECT_EQ(tres.Manifestos[0].Rota.Percurso, (TPercurso{"SC"}));
    EXPECT_EQ(tres.Manifestos[1].Rota.Percurso, (TPercurso{"SC", "PR"}));
    // Through each unloading town in order: Curitiba, then on to Londrina.
    EXPECT_GT(*tres.Manifestos[0].Km, 700);
    EXPECT_LT(*tres.Manifestos[0].Km, 1100);

    // A town given twice, by code and by name, is listed once.
    const TMontagem repetida = Monta({"Porto Alegre/RS", "4314902"}, {"Curitiba/PR", "curitiba", "4106902"});
    ASSERT_EQ(repetida.Manifestos.size(), 1u);
    EXPECT_EQ(repetida.Manifestos[0].Carregamento.size(), 1u);
    EXPECT_EQ(repetida.Manifestos[0].Descarregamento.size(), 1u);

    // Loading towns in two units: two starting units.
    const TMontagem dois = Monta({"Joinville/SC", "Porto Alegre/RS", "Blumenau/SC"}, {"3550308"});
    ASSERT_FALSE(dois.Erro);
    EXPECT_EQ(Ufs(dois), (std::vector<std::string>{"SC>SP", "RS>SP"}));
    ASSERT_EQ(dois.Manifestos[0].Carregamento.size(), 2u);
    EXPECT_EQ(dois.Manifestos[0].Carregamento[1].Codigo, 4202404);
    EXPECT_EQ(dois.Manifestos[0].Rota.Percurso, (TPercurso{"PR"}));
}

TEST(Montagem, MesmaUFVizinhasEExterior)
{
    const TMontagem m = Monta({"Salvador/BA"}, {"Feira de Santana/BA", "Recife/PE", "Petrolina/PE", "exterior"});
    ASSERT_FALSE(m.Erro);
    ASSERT_EQ(Ufs(m), (std::vector<std::string>{"BA>BA", "BA>PE", "BA>EX"}));
    const TManifestoMontado &mesma = m.Manifestos[0], &vizinha = m.Manifestos[1], &fora = m.Manifestos[2];
    EXPECT_TRUE(mesma.Rota.Percurso.empty());
    EXPECT_TRUE(mesma.Avisos.empty());
    EXPECT_GT(*mesma.Km, 90);
    EXPECT_LT(*mesma.Km, 140);
    // Salvador to Recife by the coast, through SE and AL, which the route
    // between neighbours cannot name; then on to Petrolina.
    EXPECT_TRUE(vizinha.Rota.Percurso.empty());
    EXPECT_EQ(vizinha.Rota.PorEstrada, (std::vector<std::string>{"SE", "AL"}));
    ASSERT_EQ(vizinha.Avisos.size(), 1u);
    EXPECT_STREQ(vizinha.Avisos[0].Tipo, "por_estrada");
    EXPECT_EQ(vizinha.Avisos[0].Mensagem.Exata,
              "BA–PE: por estrada, o caminhão passa por SE e AL, que não se informa no percurso");
    EXPECT_GT(*vizinha.Km, 1500);
    EXPECT_EQ(fora.UFFim, "EX");
    EXPECT_EQ(fora.Descarregamento.at(0).Codigo, kCodigoDoExterior);
    EXPECT_FALSE(fora.Km);
    EXPECT_TRUE(fora.Rota.Percurso.empty());
    EXPECT_EQ(fora.Avisos.size(), 1u);
}

// The first n municipalities of a unit, by their codes.
std::vector<std::string> DaUnidade(const std::string& uf, std::size_t n)
{
    std::vector<std::string> codigos;
    for (std::size_t i = 0; i < QuantidadeMunicipios() && codigos.size() < n; ++i)
        if (SiglaDoMunicipio(MunicipioNaPosicao(i)) == uf)
            codigos.push_back(std::to_string(MunicipioNaPosicao(i).Codigo));
    return codigos;
}

// One manifest holds what the layout admits, or the plan is refused: a
// second manifest for the same vehicle and unloading unit would be
// rejected while the first is open.
TEST(Montagem, NoMaximoOQueOLeiauteAdmite)
{
    EXPECT_EQ(kMaisCarregamentos, 50u);
    // No unit has 1000 municipalities: the unloading limit holds by itself.
    EXPECT_EQ(kMaisDescarregamentos, 1000u);
    EXPECT_FALSE(Monta(DaUnidade("RS", 50), {"Curitiba/PR"}).Erro);
    // Fifty in each of two units are two manifests, each within the layout.
    std::vector<std::string> duas = DaUnidade("RS", 50);
    for (const std::string& c : DaUnidade("SC", 50))
        duas.push_back(c);
    EXPECT_EQ(Monta(duas, {"Curitiba/PR"}).Manifestos.size(), 2u);
    const TMontagem carga = Monta(DaUnidade("RS", 120), {"Curitiba/PR"});
    ASSERT_TRUE(carga.Erro);
    EXPECT_TRUE(carga.Manifestos.empty());
    EXPECT_EQ(carga.Erro->Tipo, TErroDaMontagem::TTipo::Leiaute);
    EXPECT_EQ(carga.Erro->Mensagem.Exata,
              "O leiaute do MDF-e admite no máximo 50 municípios de carregamento (infMunCarrega) por manifesto; foram "
              "dados 120 em RS. Outro MDF-e da mesma placa para a mesma UF de descarregamento seria rejeitado (611) "
              "enquanto o primeiro estiver aberto: divida a carga entre veículos ou viagens.");
}

// What was typed comes back escaped where it is shown and cut where it is
// long: a town's name sets no terminal's title and no answer grows with it.
TEST(Montagem, TextoDigitadoEscapadoECortado)
{
    const TMontagem titulo = Monta({"x\x1b]0;pwned\x07"}, {"3550308"});
    ASSERT_TRUE(titulo.Erro);
    EXPECT_EQ(titulo.Erro->Mensagem.Exibida(),
              "Município de carregamento desconhecido: \"x\\x1b]0;pwned\\x07\"; informe o código IBGE de sete "
              "dígitos, \"Nome/UF\" ou o nome.");
    // JSON escapes it in its own way: kept exact there.
    EXPECT_NE(titulo.Erro->Mensagem.Exata.find("\"x\x1b]0;pwned\x07\""), std::string::npos);
    for (const char* sujo : {"Xy\rzw", "Xy\xe2\x80\xae" "zw", "Xy\xff" "zw"}) {
        const TMontagem m = Monta({"Curitiba/PR"}, {sujo});
        ASSERT_TRUE(m.Erro) << sujo;
        const std::string& exibida = m.Erro->Mensagem.Exibida();
        EXPECT_EQ(exibida.find_first_of("\r\xff"), std::string::npos) << exibida;
        EXPECT_EQ(exibida.find("\xe2\x80\xae"), std::string::npos) << exibida;
    }
    const TMontagem longo = Monta({std::string(1 << 20, 'a')}, {"3550308"});
    ASSERT_TRUE(longo.Erro);
    EXPECT_LT(longo.Erro->Mensagem.Exata.size(), 400u);
    EXPECT_NE(longo.Erro->Mensagem.Exata.find("… (1048576 bytes)"), std::string::npos);
}

} // namespace
