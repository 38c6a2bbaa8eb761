// The files of the batch, listed directly: which documents a path names, in
// which order, and what is never followed or opened.

#include "cli/Arquivos.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

struct CasoDeOrdem {
    const char* a;
    const char* b;
    const char* separadores;
    bool antes;
};

// A folder's documents come before those of a sibling whose name merely
// starts the same way, on POSIX and on Windows alike.
TEST(Arquivos, OrdemPorComponentesDoCaminho)
{
    const CasoDeOrdem casos[] = {
        {"M/sub/a.xml", "M/sub-b.xml", "/", true},
        {"M/sub-b.xml", "M/sub/a.xml", "/", false},
        {"M\\sub\\a.xml", "M\\subA.xml", "/\\", true},
        {"M\\subA.xml", "M\\sub\\a.xml", "/\\", false},
        {"M\\sub/a.xml", "M/sub\\a.xml", "/\\", false}, // the same path
        {"M/a.xml", "M/b.xml", "/", true},
        {"M/b.xml", "M/a/z.xml", "/", false},
        {"M/a", "M/a/b", "/", true},
        {"a\\b", "a/b", "/", false}, // on POSIX a backslash is a character: 0x5C after 0x2F
        {"a/b", "a\\b", "/", true},
    };
    for (const CasoDeOrdem& c : casos)
        EXPECT_EQ(AntesNoCaminho(c.a, c.b, c.separadores), c.antes) << c.a << " < " << c.b;
}

TEST(Arquivos, XmlEmQualquerCaixa)
{
    EXPECT_TRUE(TerminaEmXml("a.xml"));
    EXPECT_TRUE(TerminaEmXml("a.XmL"));
    EXPECT_FALSE(TerminaEmXml("a.xml.txt"));
    EXPECT_FALSE(TerminaEmXml("xml"));
}

#ifndef _WIN32

class Pasta : public testing::Test {
protected:
    void SetUp() override
    {
        raiz = fs::temp_directory_path() / ("arquivos_test_" + std::to_string(::getpid()));
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        anterior = fs::current_path();
        fs::current_path(raiz);
    }
    void TearDown() override
    {
        fs::current_path(anterior);
        fs::remove_all(raiz);
    }
    static void Cria(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "<x/>";
    }
    static std::vector<std::string> Caminhos(const std::vector<TDocumento>& d)
    {
        std::vector<std::string> c;
        for (const TDocumento& x : d)
            c.push_back(x.Caminho + (x.Inacessivel ? " (" + *x.Inacessivel + ")" : ""));
        return c;
    }
    fs::path raiz, anterior;
};

TEST_F(Pasta, SubpastaAntesDaIrmaDeNomeMaisLongo)
{
    Cria("M/sub/a.xml");
    Cria("M/sub-b.xml");
    Cria("M/subA.xml");
    Cria("M/sub/z/1.xml");
    std::vector<std::string> vazias;
    EXPECT_EQ(Caminhos(ListaDocumentos({"M"}, vazias)),
              (std::vector<std::string>{"M/sub/a.xml", "M/sub/z/1.xml", "M/sub-b.xml", "M/subA.xml"}));
    EXPECT_TRUE(vazias.empty());
}

TEST_F(Pasta, LacosDeLinksEOutrosArquivos)
{
    Cria("a/um.xml");
    Cria("a/b/dois.XML");
    Cria("a/b/leia-me.txt");
    fs::create_directory_symlink("..", "a/b/volta"); // a loop back to a/
    fs::create_directory_symlink(".", "a/aqui");
    std::vector<std::string> vazias;
    EXPECT_EQ(Caminhos(ListaDocumentos({"a"}, vazias)), (std::vector<std::string>{"a/b/dois.XML", "a/um.xml"}));
}

TEST_F(Pasta, LinksDentroDePastasNaoNaLinhaDeComandoSim)
{
    Cria("p/um.xml");
    Cria("fora/dois.xml");
    fs::create_directory_symlink("/", "p/raiz");
    fs::create_directory_symlink(raiz / "fora", "p/fora");
    fs::create_symlink(raiz / "fora/dois.xml", "p/link.xml");
    fs::create_directory_symlink(raiz / "fora", "atalho");
    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({"p", "atalho", "-", "nao-existe.xml"}, vazias);
    EXPECT_EQ(Caminhos(d), (std::vector<std::string>{"p/um.xml", "atalho/dois.xml", "-", "nao-existe.xml"}));
    EXPECT_EQ(d[2].Origem, TDocumento::TOrigem::EntradaPadrao);
}

TEST_F(Pasta, FifoDentroDePastaNuncaAbertoNaLinhaDeComandoSim)
{
    fs::create_directories("d");
    ASSERT_EQ(::mkfifo("d/parado.xml", 0600), 0);
    ASSERT_EQ(::mkfifo("lote.xml", 0600), 0);
    fs::create_directories("vazia");
    Cria("vazia/leia-me.txt");
    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({"lote.xml", "d", "vazia"}, vazias);
    EXPECT_EQ(Caminhos(d), (std::vector<std::string>{
                               "lote.xml", "d/parado.xml (é um FIFO (pipe nomeado): dentro de pastas não é aberto)"}));
    EXPECT_EQ(d[0].Origem, TDocumento::TOrigem::Fifo);
    EXPECT_EQ(vazias, std::vector<std::string>{"vazia"});
}

#endif

} // namespace
