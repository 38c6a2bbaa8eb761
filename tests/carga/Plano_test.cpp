// From the cargo's documents to the manifests: grouped by unit of loading
// and unloading as montar groups towns, each town of unloading with its
// keys in the folder's order, the totals summed, and what cannot be used
// set aside with why.

#include "carga/Plano.h"

#include "tests/carga/GeradorDaCarga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TArquivoDaCarga Arquivo(const std::string& nome, const std::string& xml)
{
    return {nome, LeDocumentoDaCarga(xml.data(), xml.size())};
}

TNfe Nota(int n, const std::string& de, const std::string& para, const std::string& valor, const std::string& peso)
{
    TNfe x;
    x.Chave = Chave("55", n);
    x.Emitente = de;
    x.Destinatario = para;
    x.VNF = valor;
    x.Pesos = {peso};
    return x;
}

std::vector<std::string> Nomes(const std::vector<std::pair<std::string, TMensagem>>& v)
{
    std::vector<std::string> r;
    for (const auto& [arquivo, m] : v)
        r.push_back(arquivo + ": " + m.Exata);
    return r;
}

TEST(PlanoDaCarga, UmManifestoPorUnidadeDeCarregamentoEDescarregamento)
{
    const TNfe a = Nota(1, "4314902", "4106902", "1000.00", "100.000"); // Porto Alegre → Curitiba
    const TNfe b = Nota(2, "4305108", "4113700", "500.50", "50.500");   // Caxias do Sul → Londrina
    const TNfe c = Nota(3, "4314902", "3550308", "200.00", "20.000");   // Porto Alegre → São Paulo
    const TNfe d = Nota(4, "4314902", "4106902", "300.00", "30.000");   // Porto Alegre → Curitiba again
    const TPlanoDaCarga p = PlanejaCarga({Arquivo("a.xml", Nfe(a)), Arquivo("b.xml", Nfe(b)), Arquivo("c.xml", Nfe(c)),
                                          Arquivo("d.xml", Nfe(d))});
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    EXPECT_STREQ(TpEmitDoPlano(p), "2");
    ASSERT_EQ(p.Manifestos.size(), 2u);
    const TManifestoDoPlano& pr = p.Manifestos[0];
    EXPECT_EQ(pr.Manifesto.UFIni, "RS");
    EXPECT_EQ(pr.Manifesto.UFFim, "PR");
    ASSERT_EQ(pr.Manifesto.Carregamento.size(), 2u);
    EXPECT_EQ(pr.Manifesto.Carregamento[1].Codigo, 4305108);
    ASSERT_EQ(pr.Manifesto.Descarregamento.size(), 2u);
    EXPECT_EQ(pr.Chaves[0], (std::vector<std::string>{a.Chave, d.Chave}));
    EXPECT_EQ(pr.Chaves[1], (std::vector<std::string>{b.Chave}));
    EXPECT_EQ(pr.Documentos, 3u);
    EXPECT_EQ(pr.Centavos, 180050);
    EXPECT_DOUBLE_EQ(pr.Peso, 180.5);
    EXPECT_FALSE(pr.EmToneladas);
    EXPECT_EQ(p.Manifestos[1].Manifesto.UFFim, "SP");
    EXPECT_EQ(p.Manifestos[1].Documentos, 1u);
    // One document: a full load, with the item of the highest value, the
    // CEP the invoice gives for the recipient and the seat of the emitter's
    // town, which has none.
    EXPECT_FALSE(pr.Lotacao);
    ASSERT_TRUE(p.Manifestos[1].Lotacao);
    const TManifestoDoPlano::TLotacao& l = *p.Manifestos[1].Lotacao;
    EXPECT_EQ(l.Produto.Descricao, "PARAFUSO");
    EXPECT_EQ(l.Produto.Ncm, "73181500");
    EXPECT_EQ(l.CepDeCarregamento, "");
    EXPECT_EQ(l.CepDeDescarregamento, "80010000");
    EXPECT_NEAR(l.SedeDeCarregamento.Lat, -30.03, 0.05);
    EXPECT_TRUE(p.PostosDeLado.empty());

    // The same towns given to montar make the same route and km.
    const TMontagem m = Monta({"4314902", "4305108"}, {"4106902", "4113700"});
    ASSERT_FALSE(m.Erro);
    EXPECT_EQ(m.Manifestos[0].Rota.Percurso, pr.Manifesto.Rota.Percurso);
    EXPECT_EQ(m.Manifestos[0].Km, pr.Manifesto.Km);
}

TEST(PlanoDaCarga, CanceladasNaoAutorizadasERepetidasFicamDeFora)
{
    const TNfe a = Nota(1, "4314902", "4106902", "1000.00", "100.000");
    const TNfe cancelada = Nota(2, "4314902", "4106902", "10.00", "1.000");
    TNfe negada = Nota(3, "4314902", "4106902", "10.00", "1.000");
    negada.CStat = "302";
    TNfe semProtocolo = Nota(4, "4314902", "4106902", "10.00", "1.000");
    semProtocolo.CStat = "";
    const TPlanoDaCarga p = PlanejaCarga({
        Arquivo("a.xml", Nfe(a)),
        Arquivo("b.xml", Nfe(cancelada)),
        Arquivo("b-cancelamento.xml", Cancelamento(false, cancelada.Chave, "110111", "135")),
        Arquivo("c.xml", Nfe(negada)),
        Arquivo("d.xml", Nfe(semProtocolo)),
        Arquivo("e.xml", "<nfeProc"),
        Arquivo("copia-de-a.xml", Nfe(a)),
    });
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    ASSERT_EQ(p.Manifestos.size(), 1u);
    EXPECT_EQ(p.Manifestos[0].Documentos, 1u);
    EXPECT_EQ(p.Manifestos[0].Centavos, 100000);
    EXPECT_EQ(Nomes(p.PostosDeLado),
              (std::vector<std::string>{
                  "b.xml: NF-e cancelada por um evento na mesma pasta: " + cancelada.Chave,
                  "c.xml: NF-e não autorizada (cStat 302)",
                  "d.xml: NF-e não autorizada: falta a resposta da SEFAZ (protNFe) ao lado dela",
                  "e.xml: XML malformado na linha 1, coluna 9: marca de abertura malformada [Couldn't find end of Start "
                  "Tag nfeProc line 1]",
              }));
    EXPECT_EQ(Nomes(p.Avisos),
              (std::vector<std::string>{"copia-de-a.xml: a chave " + a.Chave + " já veio noutro arquivo; entra uma vez"}));
}

// A key more than six months older than the newest document is said, as
// the authority would refuse the manifest for it (519).
TEST(PlanoDaCarga, ChaveAntigaDemais)
{
    TNfe velha = Nota(31, "4314902", "4106902", "10.00", "1.000");
    velha.Chave = "4326059999999900019155001000000031100000001";
    int soma = 0, peso = 2;
    for (auto c = velha.Chave.rbegin(); c != velha.Chave.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    velha.Chave += std::to_string(soma % 11 < 2 ? 0 : 11 - soma % 11);
    const TNfe nova = Nota(32, "4314902", "4106902", "10.00", "1.000");
    const TPlanoDaCarga p = PlanejaCarga({Arquivo("velha.xml", Nfe(velha)), Arquivo("nova.xml", Nfe(nova))});
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    EXPECT_EQ(Nomes(p.Avisos), (std::vector<std::string>{"velha.xml: a chave " + velha.Chave
                                                         + " é de 05/2026, mais de seis meses antes de 12/2026 (o "
                                                           "documento mais novo da carga): a SEFAZ recusaria o MDF-e (519)"}));
    EXPECT_EQ(p.Manifestos.at(0).Documentos, 2u); // said, not left out
}

TEST(PlanoDaCarga, ConhecimentosEmToneladasNoExteriorEPastaMisturada)
{
    TCte t1, t2;
    t1.Chave = Chave("57", 11);
    t2.Chave = Chave("57", 12);
    t1.InfQ = "<infQ><cUnid>02</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>12.5000</qCarga></infQ>";
    t2.InfQ = "<infQ><cUnid>02</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>7.2500</qCarga></infQ>";
    TPlanoDaCarga p = PlanejaCarga({Arquivo("t1.xml", Cte(t1)), Arquivo("t2.xml", Cte(t2))});
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    EXPECT_STREQ(TpEmitDoPlano(p), "1");
    ASSERT_EQ(p.Manifestos.size(), 1u);
    EXPECT_TRUE(p.Manifestos[0].EmToneladas);
    EXPECT_DOUBLE_EQ(p.Manifestos[0].Peso, 19.75);

    // One in kg among them: all in kg.
    TCte kg;
    kg.Chave = Chave("57", 13);
    p = PlanejaCarga({Arquivo("t1.xml", Cte(t1)), Arquivo("kg.xml", Cte(kg))});
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    EXPECT_FALSE(p.Manifestos[0].EmToneladas);
    EXPECT_DOUBLE_EQ(p.Manifestos[0].Peso, 12500 + 1000.25);

    // Abroad: a manifest to EX, with no route to make.
    TNfe fora = Nota(21, "4314902", "9999999", "100.00", "1.000");
    p = PlanejaCarga({Arquivo("fora.xml", Nfe(fora))});
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    EXPECT_EQ(p.Manifestos.at(0).Manifesto.UFFim, "EX");
    EXPECT_EQ(p.Manifestos[0].Chaves.at(0), (std::vector<std::string>{fora.Chave}));

    // NF-e and CT-e in one folder: nothing is planned, and the files are named.
    p = PlanejaCarga({Arquivo("nota.xml", Nfe(fora)), Arquivo("conhecimento.xml", Cte(t1))});
    ASSERT_TRUE(p.Erro);
    EXPECT_EQ(p.Erro->Exata, "A pasta tem NF-e e CT-e: um MDF-e relaciona um só tipo (638, 639); monte uma carga de cada "
                             "vez. NF-e: nota.xml; CT-e: conhecimento.xml.");
    EXPECT_TRUE(p.Manifestos.empty());
    EXPECT_EQ(PlanejaCarga({Arquivo("e.xml", "<x/>")}).Erro->Exata, "Nenhuma NF-e ou CT-e autorizada para montar um MDF-e.");
}

} // namespace
