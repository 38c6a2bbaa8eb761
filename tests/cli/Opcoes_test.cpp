// The command line read as the program reads it, without a process: each
// command's value, and the usage errors in our words.

#include "cli/Opcoes.h"

#include "abertos/Datas.h"

#include <gtest/gtest.h>

namespace {

TComando Le(std::vector<std::string> args)
{
    args.insert(args.begin(), "trevandor-percurso");
    return LeComando(args, 3);
}

TEST(Opcoes, CadaComandoViraSeuValor)
{
    const TComando v = Le({"verificar", "rs", "Sp", "sc", "PR"});
    ASSERT_TRUE(std::holds_alternative<TVerificar>(v));
    EXPECT_EQ(std::get<TVerificar>(v).Ini, "RS");
    EXPECT_EQ(std::get<TVerificar>(v).Fim, "SP");
    EXPECT_EQ(std::get<TVerificar>(v).Percurso, (std::vector<std::string>{"SC", "PR"}));

    const TComando s = Le({"sugerir", "--detalhes", "rs", "ac"});
    ASSERT_TRUE(std::holds_alternative<TSugerir>(s));
    EXPECT_EQ(std::get<TSugerir>(s).Fim, "AC");
    EXPECT_TRUE(std::get<TSugerir>(s).Detalhes);
    EXPECT_FALSE(std::get<TSugerir>(s).Json);

    const TComando m = Le({"montar", "-c", "Porto Alegre/RS", "-d", "3550308", "-d", "Curitiba/PR", "--xml"});
    ASSERT_TRUE(std::holds_alternative<TMontar>(m));
    EXPECT_EQ(std::get<TMontar>(m).Descarregamento, (std::vector<std::string>{"3550308", "Curitiba/PR"}));
    EXPECT_TRUE(std::get<TMontar>(m).Xml);

    const TComando d = Le({"montar", "--documentos", "notas/", "cte.xml", "--xml"});
    ASSERT_TRUE(std::holds_alternative<TMontar>(d));
    EXPECT_EQ(std::get<TMontar>(d).Documentos, (std::vector<std::string>{"notas/", "cte.xml"}));
    EXPECT_TRUE(std::get<TMontar>(d).Carregamento.empty());

    const TComando x = Le({"xml", "--json", "-j", "4", "--data", "2026-03-02", "--abertos", "pasta", "a.xml", "-"});
    ASSERT_TRUE(std::holds_alternative<TXml>(x));
    const TXml& xml = std::get<TXml>(x);
    EXPECT_EQ(xml.Caminhos, (std::vector<std::string>{"a.xml", "-"}));
    EXPECT_EQ(xml.PastaDosAbertos, (std::vector<std::string>{"pasta"}));
    EXPECT_TRUE(xml.Lote.Json);
    EXPECT_TRUE(xml.Lote.Documento);
    EXPECT_EQ(xml.Lote.Tarefas, 4u);
    EXPECT_EQ(xml.Data, LeData("2026-03-02"));
    // The day given is taken whole.
    EXPECT_EQ(xml.Lote.Recebimento, FimDoDiaNoBrasil(*LeData("2026-03-02")));

    const TComando semData = Le({"xml", "--so-percurso", "a.xml"});
    ASSERT_TRUE(std::holds_alternative<TXml>(semData));
    EXPECT_FALSE(std::get<TXml>(semData).Lote.Documento);
    EXPECT_FALSE(std::get<TXml>(semData).Lote.Recebimento); // no day, no clock
    EXPECT_EQ(std::get<TXml>(semData).Lote.Tarefas, 3u);

    const TComando a = Le({"abertos", "--json", "pasta"});
    ASSERT_TRUE(std::holds_alternative<TAbertos>(a));
    EXPECT_FALSE(std::get<TAbertos>(a).Data); // today, when it runs
    EXPECT_EQ(std::get<TAbertos>(a).Tarefas, 3u);
}

const std::string kUsoMontar = "trevandor-percurso montar [--json | --xml] (-c MUNICÍPIO ... -d MUNICÍPIO ... | "
                                "--documentos CAMINHO ...)";

struct CasoDeUso {
    std::vector<std::string> Args;
    std::string Erro; // what follows "trevandor-percurso: "
};

TEST(Opcoes, ErrosDeUsoEmPortugues)
{
    const CasoDeUso casos[] = {
        {{}, "falta o subcomando: verificar, sugerir, montar, xml ou abertos"},
        {{"conferir"}, "subcomando desconhecido: conferir (use verificar, sugerir, montar, xml ou abertos)"},
        {{"verificar", "RS"}, "faltam argumentos; uso: trevandor-percurso verificar INI FIM [UF ...]"},
        {{"xml", "-j", "0", "a.xml"}, "-j espera um número de 1 a 256, não \"0\""},
        {{"abertos", "-j", "1\x1b[2J", "p"}, "-j espera um número de 1 a 256, não \"1\\x1b[2J\""},
        {{"xml", "--data", "2026-02-30", "a.xml"}, "--data espera uma data AAAA-MM-DD, não \"2026-02-30\""},
        {{"xml", "--so-percurso", "--documento", "a.xml"}, "--so-percurso e --documento se excluem"},
        {{"xml", "--so-percurso", "--data", "2026-03-02", "a.xml"},
         "--data só vale com --abertos ou sem --so-percurso"},
        {{"xml", "-", "-"}, "a entrada padrão (-) só pode ser dada uma vez"},
        {{"abertos", "-"}, "abertos lê arquivos e pastas, não a entrada padrão (-)"},
        // Each command's own usage; the two outputs of montar exclude each other.
        {{"montar", "-c", "x", "-d", "y", "--json", "--xml"},
         "--json e --xml se excluem; uso: " + kUsoMontar},
        {{"montar", "-c", "x"}, "faltam argumentos; uso: " + kUsoMontar},
        {{"montar", "--documentos", "pasta", "-c", "x"}, "--documentos não vai com -c nem -d; uso: " + kUsoMontar},
    };
    for (const CasoDeUso& c : casos) {
        const TComando r = Le(c.Args);
        ASSERT_TRUE(std::holds_alternative<TSaidaImediata>(r)) << c.Erro;
        const TSaidaImediata& s = std::get<TSaidaImediata>(r);
        EXPECT_TRUE(s.NaSaidaDeErro);
        EXPECT_EQ(s.Codigo, kSaidaErro);
        EXPECT_EQ(s.Texto, "trevandor-percurso: " + c.Erro + "\nUse --help para ver o uso.\n");
    }
}

TEST(Opcoes, AjudaEVersaoNaSaidaPadrao)
{
    for (const auto& args : {std::vector<std::string>{"--help"}, {"xml", "-h"}, {"--version"}}) {
        const TComando r = Le(args);
        ASSERT_TRUE(std::holds_alternative<TSaidaImediata>(r));
        const TSaidaImediata& s = std::get<TSaidaImediata>(r);
        EXPECT_FALSE(s.NaSaidaDeErro);
        EXPECT_EQ(s.Codigo, 0);
        EXPECT_NE(s.Texto.find(args[0] == "--version" ? "trevandor-percurso 1." : "Uso"), std::string::npos) << s.Texto;
    }
}

} // namespace
