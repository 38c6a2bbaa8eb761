// The round trip: every manifest montar builds, its XML placed in a draft
// of our own (the emitter, the vehicle and one invoice a town of unloading),
// is judged valid by the whole-document judge, with no notice but that the
// draft is unsigned.

#include "documento/JulgaMdfe.h"

#include "print/Montagem.h"
#include "print/Plano.h"
#include "tests/ModeloMdfe.h"
#include "tests/carga/GeradorDaCarga.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An NF-e key of the model's emitter, number n, with its check digit.
std::string ChaveDeNfe(int n) { return Chave("55", n); }

std::string Substitui(std::string s, const std::string& de, const std::string& ate, const std::string& por)
{
    const std::size_t i = s.find(de), j = s.find(ate, i);
    if (i == std::string::npos || j == std::string::npos)
        throw std::logic_error("the model has no " + de);
    return s.replace(i, j + ate.size() - i, por);
}

// The draft with the manifest's part of montar --xml in ide and infDoc.
std::string ManifestoDaMontagem(const TMontagem& m, std::size_t i, int& proximaNota)
{
    const std::string xml = XmlDoManifesto(m, i);
    const std::string marca = "<!-- em infDoc: -->";
    const std::size_t k = xml.find(marca);
    if (k == std::string::npos)
        throw std::logic_error("no infDoc part in " + xml);
    const std::string ide = xml.substr(xml.find("<UFIni>"), k - xml.find("<UFIni>"));
    std::string descargas = xml.substr(k + marca.size());
    int notas = 0;
    const std::string fim = "</infMunDescarga>";
    for (std::size_t p = 0; (p = descargas.find(fim, p)) != std::string::npos; ++notas) {
        const std::string nota = "<infNFe><chNFe>" + ChaveDeNfe(proximaNota++) + "</chNFe></infNFe>";
        descargas.insert(p, nota);
        p += nota.size() + fim.size();
    }
    std::string s = Substitui(ModeloMdfe(), "<UFIni>", "</ide>", ide + "</ide>");
    s = Substitui(s, "<infDoc>", "</infDoc>", "<infDoc>" + descargas + "</infDoc>");
    return Substitui(s, "<qNFe>", "</qNFe>", "<qNFe>" + std::to_string(notas) + "</qNFe>");
}

// Judged valid, with no notice but the unsigned draft's and the roads'.
TMdfeJulgado ConfereValido(const std::string& xml)
{
    const TMdfeJulgado j = JulgaMdfe(xml.data(), xml.size());
    std::string problemas;
    for (const TProblema& p : j.Veredito.Problemas)
        problemas += p.Mensagem.Exata + "\n";
    EXPECT_EQ(j.Veredito.Resultado, TResultado::Valido) << problemas << xml;
    EXPECT_TRUE(!j.Veredito.Avisos.empty() && std::string(j.Veredito.Avisos.front().Tipo) == "sem_assinatura");
    for (std::size_t a = 1; a < j.Veredito.Avisos.size(); ++a)
        EXPECT_NE(std::string(j.Veredito.Avisos[a].Tipo).rfind("travessia_", 0), std::string::npos)
            << j.Veredito.Avisos[a].Mensagem.Exata;
    return j;
}

TEST(IdaEVolta, CadaManifestoMontadoEhValido)
{
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cargas = {
        {{"Porto Alegre/RS"}, {"Caxias do Sul/RS"}},                        // within one unit
        {{"Porto Alegre/RS"}, {"Florianópolis/SC", "Joinville/SC"}},       // neighbours
        {{"Caxias do Sul/RS"}, {"Curitiba/PR", "São José dos Campos/SP", "Londrina/PR", "Belo Horizonte/MG"}},
        {{"Porto Alegre/RS", "Chapecó/SC"}, {"Rio Branco/AC"}},             // two loading units, far
        {{"Salvador/BA"}, {"Recife/PE"}},                                   // by road through SE and AL
        {{"Belém/PA"}, {"Manaus/AM"}},                                      // by barge
    };
    int nota = 1;
    for (const auto& [carregamento, descarregamento] : cargas) {
        const TMontagem m = Monta(carregamento, descarregamento);
        ASSERT_FALSE(m.Erro) << m.Erro->Mensagem.Exata;
        for (std::size_t i = 0; i < m.Manifestos.size(); ++i) {
            const std::string xml = ManifestoDaMontagem(m, i, nota);
            SCOPED_TRACE(NomeDoManifesto(m, i));
            // The route the judge read is the one montar printed.
            EXPECT_EQ(ConfereValido(xml).Leitura.Viagem.Percurso, m.Manifestos[i].Rota.Percurso);
        }
    }
    EXPECT_GT(nota, 10);
}

// montar --documentos: each manifest's fragments for ide, infDoc and tot,
// placed in the draft, make a manifest the judge finds valid.
TEST(IdaEVolta, CadaManifestoDosDocumentosEhValido)
{
    std::vector<TArquivoDaCarga> arquivos;
    const auto nota = [&](int n, const char* de, const char* para, const char* peso) {
        TNfe x;
        x.Chave = Chave("55", n);
        x.Emitente = de;
        x.Destinatario = para;
        x.Pesos = {peso};
        const std::string xml = Nfe(x);
        arquivos.push_back({"n" + std::to_string(n) + ".xml", LeDocumentoDaCarga(xml.data(), xml.size())});
    };
    nota(1, "4314902", "4106902", "100.000"); // Porto Alegre → Curitiba
    nota(2, "4305108", "4113700", "50.500");  // Caxias do Sul → Londrina
    nota(3, "4314902", "4106902", "10.000");  // Porto Alegre → Curitiba again
    nota(4, "4314902", "3550308", "20.000");  // Porto Alegre → São Paulo
    nota(5, "4314902", "1200401", "1.000");   // Porto Alegre → Rio Branco
    const TPlanoDaCarga p = PlanejaCarga(arquivos);
    ASSERT_FALSE(p.Erro) << p.Erro->Exata;
    ASSERT_EQ(p.Manifestos.size(), 3u);
    const std::string xml = XmlDoPlano(p);
    const auto parte = [](const std::string& s, const std::string& de, const std::string& ate) {
        const std::size_t i = s.find(de), j = s.find(ate, i);
        if (i == std::string::npos || j == std::string::npos)
            throw std::logic_error("no " + de + " in " + s);
        return s.substr(i, j + ate.size() - i);
    };
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < p.Manifestos.size(); ++i) {
        const std::size_t fim = xml.find("<!-- MDF-e ", inicio + 1);
        const std::string trecho = xml.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
        inicio = fim;
        SCOPED_TRACE(trecho);
        const std::string ide = trecho.substr(trecho.find("<UFIni>"), trecho.find("<!-- infDoc") - trecho.find("<UFIni>"));
        std::string s = Substitui(ModeloMdfe(), "<UFIni>", "</ide>", ide + "</ide>");
        s = Substitui(s, "<infDoc>", "</infDoc>", parte(trecho, "<infDoc>", "</infDoc>"));
        const std::string prodPred = trecho.find("<prodPred>") == std::string::npos ? std::string()
                                                                                 : parte(trecho, "<prodPred>", "</prodPred>");
        EXPECT_EQ(prodPred.empty(), p.Manifestos[i].Documentos > 1); // a full load's product, and only then
        s = Substitui(s, "<tot>", "</tot>", prodPred + parte(trecho, "<tot>", "</tot>"));
        ConfereValido(s);
    }
}

} // namespace
