// The files of the batch, listed directly: which documents a path names, in
// which order, and what is never followed or opened.

#include "cli/Arquivos.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// One question to AntesNoCaminho: whether a comes strictly before b when any character of
// separadores splits the components.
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
    // As plain text, "M/sub-b.xml" would come first, since '-' (0x2D) is below '/' (0x2F). By
    // components, "sub" is compared with "sub-b.xml" and the shorter one wins. On Windows 'A'
    // (0x41) is below the backslash (0x5C), with the same result. Equal paths give false in a
    // strict order, which sorting needs.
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
    // The ending decides, dot included: a further extension rules the name out, and so does "xml"
    // with no dot before it.
    EXPECT_FALSE(TerminaEmXml("a.xml.txt"));
    EXPECT_FALSE(TerminaEmXml("xml"));
}

#ifndef _WIN32

// Runs each test inside an empty folder of its own, made the current one, so the tests can name
// short relative paths and expect them back unchanged in the list. The process id in the folder's
// name keeps parallel runs apart.
class Pasta : public testing::Test {
protected:
    void SetUp() override
    {
        raiz = fs::temp_directory_path() / ("arquivos_test_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a missing folder is
        // no error here.
        fs::remove_all(raiz);
        fs::create_directories(raiz);
        anterior = fs::current_path();
        fs::current_path(raiz);
    }
    void TearDown() override
    {
        // Leaves the folder before deleting it. Otherwise the process would stand in a folder that
        // no longer exists, and the next SetUp could not read its current path.
        fs::current_path(anterior);
        // Deletes links themselves and does not go through them, which matters here: one test
        // makes a link to "/".
        fs::remove_all(raiz);
    }
    static void Cria(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "<x/>";
    }
    // Flattens each document to its path, plus the reason in parentheses when it is inaccessible,
    // so one comparison covers order, paths and reasons.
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
    // Files and subfolders of M are ordered together by name: sub, then sub-b.xml, then subA.xml,
    // as '-' sorts before 'A'. All of sub, its own subfolder z included, comes before its
    // siblings.
    EXPECT_EQ(Caminhos(ListaDocumentos({"M"}, vazias)),
              (std::vector<std::string>{"M/sub/a.xml", "M/sub/z/1.xml", "M/sub-b.xml", "M/subA.xml"}));
    EXPECT_TRUE(vazias.empty());
}

TEST_F(Pasta, LacosDeLinksEOutrosArquivos)
{
    Cria("a/um.xml");
    Cria("a/b/dois.XML");
    Cria("a/b/leia-me.txt");
    // A relative target is resolved from the link's own folder, so ".." in a/b means a/. Followed,
    // either of these links would make the walk enter the same folders again and again.
    fs::create_directory_symlink("..", "a/b/volta"); // a loop back to a/
    fs::create_directory_symlink(".", "a/aqui");
    std::vector<std::string> vazias;
    const std::string link = std::string(" (") + kLinkNaoSeguido + ")";
    // A link is listed with its reason rather than dropped silently, while the text file leaves no
    // trace.
    EXPECT_EQ(Caminhos(ListaDocumentos({"a"}, vazias)),
              (std::vector<std::string>{"a/aqui" + link, "a/b/dois.XML", "a/b/volta" + link, "a/um.xml"}));
}

TEST_F(Pasta, LinksDentroDePastasNaoNaLinhaDeComandoSim)
{
    Cria("p/um.xml");
    Cria("fora/dois.xml");
    // Following this one would walk the whole file system.
    fs::create_directory_symlink("/", "p/raiz");
    // The targets are absolute because a relative one would start at p: "fora" there would be
    // p/fora, the link itself.
    fs::create_directory_symlink(raiz / "fora", "p/fora");
    fs::create_symlink(raiz / "fora/dois.xml", "p/link.xml");
    fs::create_directory_symlink(raiz / "fora", "atalho");
    // Named where they could hold documents; a link to anything else, or
    // to nothing, under another name is none of the folder's documents.
    fs::create_symlink("nao-existe.xml", "p/quebrado.xml");
    fs::create_symlink(raiz / "fora/dois.xml", "p/leia-me.txt");
    fs::create_symlink("nao-existe", "p/quebrado");
    std::vector<std::string> vazias;
    // The arguments keep the order they were given in; sorting applies within each folder. A named
    // file that does not exist is still listed, with no reason attached at this stage.
    const std::vector<TDocumento> d = ListaDocumentos({"p", "atalho", "-", "nao-existe.xml"}, vazias);
    const std::string link = std::string(" (") + kLinkNaoSeguido + ")";
    EXPECT_EQ(Caminhos(d), (std::vector<std::string>{"p/fora" + link, "p/link.xml" + link, "p/quebrado.xml" + link,
                                                      "p/raiz" + link, "p/um.xml", "atalho/dois.xml", "-",
                                                      "nao-existe.xml"}));
    // Index 6 is "-": five entries from p and one from atalho come before it.
    EXPECT_EQ(d[6].Origem, TDocumento::TOrigem::EntradaPadrao);
}

TEST_F(Pasta, FifoDentroDePastaNuncaAbertoNaLinhaDeComandoSim)
{
    fs::create_directories("d");
    // No process writes to these FIFOs, so a blocking open for reading would hang the test:
    // listing has to tell them by type, without opening them.
    ASSERT_EQ(::mkfifo("d/parado.xml", 0600), 0);
    ASSERT_EQ(::mkfifo("lote.xml", 0600), 0);
    fs::create_directories("vazia");
    Cria("vazia/leia-me.txt");
    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({"lote.xml", "d", "vazia"}, vazias);
    EXPECT_EQ(Caminhos(d), (std::vector<std::string>{
                               "lote.xml", "d/parado.xml (é um FIFO (pipe nomeado): dentro de pastas não é aberto)"}));
    EXPECT_EQ(d[0].Origem, TDocumento::TOrigem::Fifo);
    // A folder with files but no documents adds nothing to the list and is reported here by name.
    EXPECT_EQ(vazias, std::vector<std::string>{"vazia"});
}

// Folders swapped for links between the walk and the reading: what is read
// is the folder walked, or nothing, never what the link leads to; with more
// folders than are kept open, some are opened again by name and refuse.
TEST_F(Pasta, PastaTrocadaPorLinkNaoEhSeguida)
{
    Cria("fora/doc.xml");
    // Replaces the content Cria wrote with a text of its own, so the bytes read later tell which
    // folder they came from.
    std::ofstream("fora/doc.xml") << "de fora";
    constexpr int kPastas = 140;
    // The comma operator creates the folder first and then yields the path that the stream opens.
    for (int i = 0; i < kPastas; ++i)
        std::ofstream((fs::create_directories("p/s" + std::to_string(i)), "p/s" + std::to_string(i) + "/doc.xml"))
            << "de dentro";
    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({"p"}, vazias);
    ASSERT_EQ(d.size(), static_cast<std::size_t>(kPastas));
    for (int i = 0; i < kPastas; ++i) {
        const std::string s = "p/s" + std::to_string(i);
        // The real folder lives on under another name and a link takes its old one. A handle
        // opened during the walk still reaches the real folder, so "de dentro" is read; opening
        // again by name meets the link and must be refused.
        fs::rename(s, s + "-antes");
        fs::create_directory_symlink(raiz / "fora", s);
    }
    int lidos = 0, recusados = 0;
    std::vector<char> bytes;
    for (const TDocumento& x : d) {
        std::size_t tamanho = 0;
        const std::optional<std::string> falha = LeArquivo(x, bytes, tamanho);
        if (falha) {
            EXPECT_EQ(*falha, "a pasta foi trocada enquanto era lida: nada nela é lido") << x.Caminho;
            ++recusados;
        } else {
            EXPECT_EQ(std::string(bytes.data(), tamanho), "de dentro") << x.Caminho;
            ++lidos;
        }
    }
    // Both outcomes have to occur, or one of the two ways of reading went untested. How many
    // folders fall on each side is left open.
    EXPECT_GT(lidos, 0);
    EXPECT_GT(recusados, 0);
}

#endif

#ifdef _WIN32

// Name surrogates (links, junctions, and their kin) are passed over; the
// other reparse points are the user's documents and folders.
TEST(ArquivosWindows, NomesSubstitutosFicamDeFora)
{
    // Windows marks name surrogates with bit 0x20000000 of the tag, and the expected answers
    // follow it: 0xA000001D has the bit, 0x8000001B and 0x9000601A do not.
    const struct {
        unsigned long atributos, etiqueta;
        bool pula;
    } casos[] = {
        {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
        {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_MOUNT_POINT, true},
        {FILE_ATTRIBUTE_REPARSE_POINT, 0xA000001DUL /* a link of the Linux subsystem */, true},
        {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, 0xA0000027UL /* a container's link */, true},
        {FILE_ATTRIBUTE_REPARSE_POINT, 0x8000001BUL /* an app execution alias */, false},
        {FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
        {FILE_ATTRIBUTE_REPARSE_POINT, 0x80000017UL /* WOF, compressed */, false},
        {FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY, 0x9000601AUL /* cloud placeholder */, false},
        {FILE_ATTRIBUTE_NORMAL, IO_REPARSE_TAG_SYMLINK, false}, // the tag means nothing without the attribute
    };
    for (const auto& c : casos)
        EXPECT_EQ(PulaNaVarredura(c.atributos, c.etiqueta), c.pula) << std::hex << c.atributos << " " << c.etiqueta;
}

TEST(ArquivosWindows, PrefixoDaPastaEUnidadeSozinha)
{
    // The prefix is what a file's name is appended to. "C:" alone stays as it is, because
    // "C:a.xml" is relative to that drive's current folder while "C:\a.xml" is in its root. A
    // separator already at the end, of either kind, is not doubled.
    const std::pair<const char*, const char*> casos[] = {
        {"C:", "C:"}, {"c:", "c:"}, {"C:\\", "C:\\"}, {"C:sub", "C:sub\\"}, {"pasta", "pasta\\"}, {"pasta/", "pasta/"},
        {"\\\\servidor\\parte\\", "\\\\servidor\\parte\\"}};
    for (const auto& [pasta, prefixo] : casos)
        EXPECT_EQ(PrefixoDaPasta(pasta), prefixo) << pasta;
}

TEST(ArquivosWindows, CaminhoLongoNaFormaSemLimite)
{
    // A short path is converted from UTF-8 to UTF-16 and otherwise left alone, still relative.
    EXPECT_EQ(CaminhoDoSistema("Manifestos Março\\a.xml"), L"Manifestos Mar\u00e7o\\a.xml");
    const std::string longo = "pasta/" + std::string(300, 'n') + ".xml";
    const std::wstring w = CaminhoDoSistema(longo);
    EXPECT_EQ(w.rfind(L"\\\\?\\", 0), 0u);
    EXPECT_EQ(w.find(L'/'), std::wstring::npos);
    EXPECT_EQ(w.substr(w.size() - 310), L"pasta\\" + std::wstring(300, L'n') + L".xml");
    const std::wstring unc = CaminhoDoSistema("\\\\servidor\\parte\\" + std::string(300, 'u'));
    // A network path trades its two leading backslashes for the UNC form of the prefix.
    EXPECT_EQ(unc.rfind(L"\\\\?\\UNC\\servidor\\parte\\", 0), 0u);
    // A device path stays in its namespace, in the form without a limit.
    const std::wstring dispositivo = CaminhoDoSistema("\\\\.\\C:\\" + std::string(300, 'd'));
    EXPECT_EQ(dispositivo, L"\\\\?\\C:\\" + std::wstring(300, L'd'));
    EXPECT_EQ(FormaLonga(L"\\\\.\\C:\\a"), L"\\\\?\\C:\\a");
}

// A short name in a current folder deep enough that the whole path passes
// the limit: found and read, as the whole path in the long form.
TEST(ArquivosWindows, NomeCurtoNumaPastaFunda)
{
    const fs::path raiz = fs::temp_directory_path() / ("arquivos_fundos_" + std::to_string(GetCurrentProcessId()));
    std::string funda = raiz.string();
    CreateDirectoryW(CaminhoDoSistema(funda).c_str(), nullptr);
    // Each step adds 21 characters, so a folder that starts shorter ends between 230 and 250:
    // still short enough to be the current one, yet past 260 once the separator and the 44
    // characters of the file's name are added.
    while (funda.size() < 230) {
        funda += "\\" + std::string(20, 'f');
        ASSERT_TRUE(CreateDirectoryW(CaminhoDoSistema(funda).c_str(), nullptr));
    }
    const std::string nome(40, 'c');
    const HANDLE h = CreateFileW(CaminhoDoSistema(funda + "\\" + nome + ".xml").c_str(), GENERIC_WRITE, 0, nullptr,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD escrito = 0;
    WriteFile(h, "<x/>", 4, &escrito, nullptr);
    // The handle was opened without sharing, so LeArquivo could not open the file until it is
    // closed.
    CloseHandle(h);
    wchar_t antes[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, antes);
    ASSERT_TRUE(SetCurrentDirectoryW(CaminhoDoSistema(funda).c_str()));
    // The name alone has 44 characters; the long form shows that the current folder's length is
    // counted too.
    EXPECT_EQ(CaminhoDoSistema(nome + ".xml").rfind(L"\\\\?\\", 0), 0u);
    std::vector<char> bytes;
    std::size_t tamanho = 0;
    const std::optional<std::string> erro = LeArquivo({nome + ".xml", TDocumento::TOrigem::Arquivo}, bytes, tamanho);
    // Put back before the cleanup, since Windows does not remove a folder that is some process's
    // current one.
    SetCurrentDirectoryW(antes);
    EXPECT_FALSE(erro.has_value()) << *erro;
    EXPECT_EQ(std::string(bytes.data(), tamanho), "<x/>");
    DeleteFileW(CaminhoDoSistema(funda + "\\" + nome + ".xml").c_str());
    // RemoveDirectoryW takes empty folders only, so this goes from the deepest up, cutting one
    // component a turn, and stops after raiz.
    for (std::string p = funda; p.size() >= raiz.string().size(); p = p.substr(0, p.rfind('\\')))
        RemoveDirectoryW(CaminhoDoSistema(p).c_str());
}

// A document named as a device (COM1.xml, made through the long form) is the
// document, never the port; a folder swapped for another after the walk is
// not read (a link in its place, which Wine cannot make followable, is
// refused the same way on Windows).
TEST(ArquivosWindows, NomeDeDispositivoEPastaTrocada)
{
    const fs::path raiz = fs::temp_directory_path() / ("arquivos_nomes_" + std::to_string(GetCurrentProcessId()));
    const std::wstring r = FormaLonga(raiz.wstring());
    const auto escreve = [](const std::wstring& caminho, const char* texto) {
        const HANDLE h = CreateFileW(caminho.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD escrito = 0;
        WriteFile(h, texto, static_cast<DWORD>(std::strlen(texto)), &escrito, nullptr);
        return h != INVALID_HANDLE_VALUE && CloseHandle(h);
    };
    ASSERT_TRUE(CreateDirectoryW(r.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((r + L"\\p").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((r + L"\\p\\s").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((r + L"\\fora").c_str(), nullptr));
    ASSERT_TRUE(escreve(r + L"\\p\\COM1.xml", "porta nao"));
    ASSERT_TRUE(escreve(r + L"\\p\\s\\doc.xml", "de dentro"));
    ASSERT_TRUE(escreve(r + L"\\fora\\doc.xml", "de fora"));
    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({raiz.string() + "\\p"}, vazias);
    // Fatal, because d[0] and d[1] are used below: COM1.xml first, then s\doc.xml.
    ASSERT_EQ(d.size(), 2u);
    std::vector<char> bytes;
    std::size_t tamanho = 0;
    const std::optional<std::string> com1 = LeArquivo(d[0], bytes, tamanho);
    EXPECT_FALSE(com1.has_value()) << *com1;
    EXPECT_EQ(std::string(bytes.data(), tamanho), "porta nao");
    ASSERT_TRUE(MoveFileW((r + L"\\p\\s").c_str(), (r + L"\\p\\s-antes").c_str()));
    // The path d[1] names exists again and holds a doc.xml, but in a different folder from the one
    // walked.
    ASSERT_TRUE(MoveFileW((r + L"\\fora").c_str(), (r + L"\\p\\s").c_str()));
    const std::optional<std::string> trocada = LeArquivo(d[1], bytes, tamanho);
    // If the read goes through after all, value_or puts the bytes read in the failure message,
    // showing which folder they came from.
    EXPECT_EQ(trocada.value_or(std::string(bytes.data(), tamanho)), "a pasta foi trocada enquanto era lida: nada nela é lido");
    for (const wchar_t* f : {L"\\p\\COM1.xml", L"\\p\\s-antes\\doc.xml", L"\\p\\s\\doc.xml"})
        DeleteFileW((r + f).c_str());
    // Children before parents; the empty string at the end stands for r itself.
    for (const wchar_t* p : {L"\\p\\s-antes", L"\\p\\s", L"\\p", L""})
        RemoveDirectoryW((r + p).c_str());
}

// Names past 260 characters, listed and read.
TEST(ArquivosWindows, PastasDeNomesLongos)
{
    const fs::path raiz = fs::temp_directory_path() / ("arquivos_longos_" + std::to_string(GetCurrentProcessId()));
    const std::string parte(90, 'p');
    const std::string fundo = raiz.string() + "\\" + parte + "\\" + parte + "\\" + parte;
    ASSERT_GT(fundo.size(), 280u);
    std::string feito = raiz.string();
    // CreateDirectoryW makes one level at a time, so the path grows step by step; the empty first
    // entry creates raiz itself.
    for (const std::string& p : {std::string(), parte, parte, parte}) {
        if (!p.empty())
            feito += "\\" + p;
        CreateDirectoryW(CaminhoDoSistema(feito).c_str(), nullptr);
    }
    const HANDLE h = CreateFileW(CaminhoDoSistema(fundo + "\\doc.xml").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD escrito = 0;
    WriteFile(h, "<x/>", 4, &escrito, nullptr);
    CloseHandle(h);

    std::vector<std::string> vazias;
    const std::vector<TDocumento> d = ListaDocumentos({raiz.string()}, vazias);
    ASSERT_EQ(d.size(), 1u);
    // The document keeps the path as a person would write it, without the long form's prefix.
    EXPECT_EQ(d[0].Caminho, fundo + "\\doc.xml");
    // The streamed message is evaluated only on failure, when there is a reason to dereference.
    EXPECT_FALSE(d[0].Inacessivel.has_value()) << *d[0].Inacessivel;
    std::vector<char> bytes;
    std::size_t tamanho = 0;
    const std::optional<std::string> erro = LeArquivo(d[0], bytes, tamanho);
    EXPECT_FALSE(erro.has_value()) << *erro;
    EXPECT_EQ(std::string(bytes.data(), tamanho), "<x/>");

    DeleteFileW(CaminhoDoSistema(fundo + "\\doc.xml").c_str());
    for (std::string p = fundo; p.size() > raiz.string().size(); p = p.substr(0, p.rfind('\\')))
        RemoveDirectoryW(CaminhoDoSistema(p).c_str());
    RemoveDirectoryW(CaminhoDoSistema(raiz.string()).c_str());
}

#endif

} // namespace
