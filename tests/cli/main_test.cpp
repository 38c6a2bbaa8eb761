// The command-line companion run as a program: exact lines, JSON objects
// and exit codes, on small documents written for these tests.

#include "tests/ModeloMdfe.h"
#include "tests/carga/GeradorDaCarga.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Execucao {
    std::string saida;
    std::string erro;
    int codigo = -1;
};

std::string LeTudo(int fd)
{
    std::string s;
    char buf[65536];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        s.append(buf, size_t(n));
    }
    return s;
}

// Runs the program (or a copy of it) in `pasta` with stdin from `entrada`
// (a file, or none), and stdout to a pipe or, when given, to the file
// `saidaPara`; `antes` runs in the child just before the program starts.
Execucao Executa(const std::vector<std::string>& args, const fs::path& pasta = FIXTURES_DIR,
                 const std::string& entrada = "/dev/null", const std::string& saidaPara = "",
                 const std::function<void()>& antes = {}, const std::string& programa = PROGRAMA)
{
    fs::path erroArq = fs::temp_directory_path() / ("cli_test_err_" + std::to_string(getpid()));
    int tubo[2];
    if (pipe(tubo) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        if (saidaPara.empty())
            dup2(tubo[1], 1);
        else
            dup2(open(saidaPara.c_str(), O_WRONLY), 1);
        close(tubo[0]);
        close(tubo[1]);
        const int e = open(erroArq.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(e, 2);
        const int in = open(entrada.c_str(), O_RDONLY);
        dup2(in, 0);
        if (chdir(pasta.c_str()) != 0)
            _exit(126);
        if (antes)
            antes();
        std::vector<char*> argv{const_cast<char*>(programa.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(programa.c_str(), argv.data());
        _exit(127);
    }
    close(tubo[1]);
    Execucao r;
    r.saida = LeTudo(tubo[0]);
    close(tubo[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    r.codigo = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream f(erroArq);
    r.erro.assign(std::istreambuf_iterator<char>(f), {});
    fs::remove(erroArq);
    // A sanitizer report must not pass for an ordinary exit code.
    if (r.erro.find("Sanitizer") != std::string::npos || r.erro.find("runtime error") != std::string::npos)
        ADD_FAILURE() << "sanitizer report from the program:\n" << r.erro;
    return r;
}

const std::string kValido = "O Percurso informado é VÁLIDO !";

// ---- verificar and sugerir -------------------------------------------------

struct CasoDeLinha {
    const char* nome;
    std::vector<std::string> args;
    std::string saida;
    int codigo;
};

void PrintTo(const CasoDeLinha& c, std::ostream* os) { *os << c.nome; }

class Comando : public testing::TestWithParam<CasoDeLinha> {};

TEST_P(Comando, SaidaECodigo)
{
    const CasoDeLinha& c = GetParam();
    const Execucao r = Executa(c.args);
    EXPECT_EQ(r.saida, c.saida) << r.erro;
    EXPECT_EQ(r.codigo, c.codigo);
}

INSTANTIATE_TEST_SUITE_P(
    Programa, Comando,
    testing::Values(
        CasoDeLinha{"VerificarValido", {"verificar", "RS", "SP", "SC", "PR"}, kValido + "\n", 0},
        CasoDeLinha{"VerificarMinusculasViramMaiusculas", {"verificar", "rs", "sp", "sc", "pr"}, kValido + "\n", 0},
        CasoDeLinha{"VerificarVizinhasSemPercurso", {"verificar", "RS", "SC"}, kValido + "\n", 0},
        CasoDeLinha{"VerificarEloDoMeio", {"verificar", "RS", "MG", "SC", "PR", "RJ"},
                    "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.\n", 1},
        CasoDeLinha{"VerificarSemPercurso", {"verificar", "RS", "AC"},
                    "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o "
                    "Percurso.\n",
                    1},
        // A route across a border with no road stays valid; its warning is a second line.
        CasoDeLinha{"VerificarSemEstradaSegundaLinha", {"verificar", "RS", "AC", "SC", "PR", "MS", "MT", "AM"},
                    kValido + "\nAtenção: AM–MT: sem ligação por estrada.\n", 0},
        CasoDeLinha{"VerificarVizinhasSemEstrada", {"verificar", "MT", "TO"},
                    kValido + "\nAtenção: MT–TO: sem estrada: só por balsa (rio Araguaia); por estrada, o caminhão "
                              "passa por GO, que não se informa no percurso.\n",
                    0},
        CasoDeLinha{"SugerirMelhorPorEstradaPrimeiro", {"sugerir", "RS", "AC"},
                    "SC PR MS MT RO\nSC PR SP MS MT RO\nSC PR MS GO MT RO\nSC PR SP MS GO MT RO\n"
                    "SC PR SP MS MG GO MT RO\nSC PR SP MG MS MT RO\nSC PR MS MT AM\n",
                    0},
        CasoDeLinha{"SugerirDetalhes", {"sugerir", "--detalhes", "RS", "MG"},
                    "SC PR SP · ≈ 1.708 km\nSC PR SP RJ · ≈ 1.871 km\nSC PR MS · ≈ 2.567 km\n", 0},
        CasoDeLinha{"SugerirDetalhesVizinhasSemEstrada", {"sugerir", "--detalhes", "AM", "MT"},
                    "(nenhuma UF) · ≈ 2.471 km · AM–MT: sem ligação por estrada; por estrada, o caminhão passa por "
                    "RO, que não se informa no percurso\n",
                    0},
        CasoDeLinha{"SugerirMinusculas", {"sugerir", "df", "ba"}, "GO\nGO MG\n", 0},
        CasoDeLinha{"SugerirVizinhasLinhaVazia", {"sugerir", "RS", "SC"}, "\n", 0},
        CasoDeLinha{"SugerirMesmaUFLinhaVazia", {"sugerir", "DF", "DF"}, "\n", 0},
        // percursos as before (fewest units, catalog order); rotas ranked.
        CasoDeLinha{"SugerirJson", {"sugerir", "--json", "RS", "MG"},
                    R"j({"versao_saida":1,"ini":"RS","fim":"MG","percursos":[["SC","PR","MS"],["SC","PR","SP"]],"rotas":[{"percurso":["SC","PR","SP"],"km":1708,"por_estrada":[],"avisos":[],"travessias":[{"divisa":"RS-SC","rodovia":"BR-116 (ponte do rio Pelotas, Vacaria–Lages)","lugares":"Vacaria (RS) – Capão Alto (SC)"},{"divisa":"PR-SC","rodovia":"BR-116 (Rio Negro–Mafra)","lugares":"Rio Negro (PR) – Mafra (SC)"},{"divisa":"PR-SP","rodovia":"BR-116 (Régis Bittencourt)","lugares":"Barra do Turvo (SP)"},{"divisa":"MG-SP","rodovia":"BR-381 (Fernão Dias)","lugares":"Extrema (MG) / Bragança Paulista–Vargem (SP)"}]},{"percurso":["SC","PR","SP","RJ"],"km":1871,"por_estrada":[],"avisos":[],"travessias":[{"divisa":"RS-SC","rodovia":"BR-116 (ponte do rio Pelotas, Vacaria–Lages)","lugares":"Vacaria (RS) – Capão Alto (SC)"},{"divisa":"PR-SC","rodovia":"BR-116 (Rio Negro–Mafra)","lugares":"Rio Negro (PR) – Mafra (SC)"},{"divisa":"PR-SP","rodovia":"BR-116 (Régis Bittencourt)","lugares":"Barra do Turvo (SP)"},{"divisa":"RJ-SP","rodovia":"BR-116 (Presidente Dutra)","lugares":"Resende–Itatiaia (RJ) / Queluz (SP)"},{"divisa":"MG-RJ","rodovia":"BR-040 (também BR-116, BR-356)","lugares":"Simão Pereira (MG) – Comendador Levy Gasparian (RJ)"}]},{"percurso":["SC","PR","MS"],"km":2567,"por_estrada":[],"avisos":[],"travessias":[{"divisa":"RS-SC","rodovia":"BR-386 (RS) / BR-158 (SC)","lugares":"Iraí (RS) – Palmitos (SC)"},{"divisa":"PR-SC","rodovia":"BR-163 / BR-280","lugares":"Barracão (PR) – Dionísio Cerqueira (SC)"},{"divisa":"MS-PR","rodovia":"BR-487 (ponte de Porto Camargo)","lugares":"Naviraí (MS) – Icaraíma (PR)"},{"divisa":"MG-MS","rodovia":"BR-497 / MGC-497 (ponte de Porto Alencastro)","lugares":"Carneirinho (MG) – Paranaíba (MS)"}]}],"dados_das_estradas":"2026-02-25"})j"
                    "\n",
                    0},
        CasoDeLinha{"SugerirJsonVizinhas", {"sugerir", "--json", "RS", "SC"},
                    R"j({"versao_saida":1,"ini":"RS","fim":"SC","percursos":[[]],"rotas":[{"percurso":[],"km":473,"por_estrada":[],"avisos":[],"travessias":[{"divisa":"RS-SC","rodovia":"BR-101","lugares":"Torres (RS)"}]}],"dados_das_estradas":"2026-02-25"})j"
                    "\n",
                    0},
        CasoDeLinha{"Versao", {"--version"}, "trevandor-percurso " TREVANDOR_VERSION "\n", 0}),
    [](const testing::TestParamInfo<CasoDeLinha>& i) { return std::string(i.param.nome); });

TEST(Programa, AjudaListaSubcomandosEExemplos)
{
    const Execucao r = Executa({"--help"});
    EXPECT_EQ(r.codigo, 0);
    for (const char* trecho : {"verificar", "sugerir", "xml", "--version", "Exemplos:",
                               "trevandor-percurso sugerir --json RS AC"})
        EXPECT_NE(r.saida.find(trecho), std::string::npos) << trecho;
    const Execucao x = Executa({"xml", "--help"});
    for (const char* trecho : {"--json", "-j,--tarefas", "CAMINHO"})
        EXPECT_NE(x.saida.find(trecho), std::string::npos) << trecho;
}

struct CasoDeUso {
    const char* nome;
    std::vector<std::string> args;
    std::string motivo; // between "trevandor-percurso: " and the hint
};

void PrintTo(const CasoDeUso& c, std::ostream* os) { *os << c.nome; }

class ErroDeUso : public testing::TestWithParam<CasoDeUso> {};

TEST_P(ErroDeUso, MensagemEmPortuguesECodigo2)
{
    const CasoDeUso& c = GetParam();
    const Execucao r = Executa(c.args);
    EXPECT_EQ(r.erro, "trevandor-percurso: " + c.motivo + "\nUse --help para ver o uso.\n");
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.codigo, 2);
}

const std::string kUsoXml = "uso: trevandor-percurso xml [--json] [--problemas] [--resumo] [--so-percurso] [-j N] "
                            "[--abertos PASTA] [--data AAAA-MM-DD] CAMINHO ...";

INSTANTIATE_TEST_SUITE_P(
    Programa, ErroDeUso,
    testing::Values(
        CasoDeUso{"SemSubcomando", {}, "falta o subcomando: verificar, sugerir, montar, xml ou abertos"},
        CasoDeUso{"SubcomandoDesconhecido", {"validar", "RS"}, "subcomando desconhecido: validar RS (use verificar, sugerir, montar, xml ou abertos)"},
        CasoDeUso{"VerificarFaltaFim", {"verificar", "RS"}, "faltam argumentos; uso: trevandor-percurso verificar INI FIM [UF ...]"},
        CasoDeUso{"SugerirArgumentoAMais", {"sugerir", "RS", "SP", "MG"},
                  "argumento a mais ou opção desconhecida: MG; uso: trevandor-percurso sugerir [--json] [--detalhes] INI FIM"},
        CasoDeUso{"XmlSemCaminho", {"xml", "--json"}, "faltam argumentos; " + kUsoXml},
        CasoDeUso{"OpcaoDesconhecida", {"xml", "--xyz", "a.xml"}, "argumento a mais ou opção desconhecida: --xyz; " + kUsoXml},
        CasoDeUso{"TarefasSemValor", {"xml", "a.xml", "-j"}, "opção sem o valor que espera ou com valor onde não cabe; " + kUsoXml},
        CasoDeUso{"FlagComValor", {"xml", "--json=talvez", "a.xml"}, "opção sem o valor que espera ou com valor onde não cabe; " + kUsoXml},
        CasoDeUso{"TarefasZero", {"xml", "-j", "0", "a.xml"}, "-j espera um número de 1 a 256, não \"0\""},
        CasoDeUso{"TarefasDemais", {"xml", "-j", "257", "a.xml"}, "-j espera um número de 1 a 256, não \"257\""},
        CasoDeUso{"TarefasNaoNumero", {"xml", "-j", "4x", "a.xml"}, "-j espera um número de 1 a 256, não \"4x\""},
        CasoDeUso{"TarefasVazio", {"xml", "-j", "", "a.xml"}, "-j espera um número de 1 a 256, não \"\""},
        CasoDeUso{"DataSoComPercurso", {"xml", "--so-percurso", "--data", "2026-12-16", "a.xml"},
                  "--data só vale com --abertos ou sem --so-percurso"},
        CasoDeUso{"SoPercursoEDocumento", {"xml", "--so-percurso", "--documento", "a.xml"},
                  "--so-percurso e --documento se excluem"},
        CasoDeUso{"DataQueNaoExiste", {"abertos", "--data", "2026-02-29", "p"},
                  "--data espera uma data AAAA-MM-DD, não \"2026-02-29\""},
        // Only a real date the authority can have: empty is not today.
        CasoDeUso{"DataVazia", {"abertos", "--data", "", "p"}, "--data espera uma data AAAA-MM-DD, não \"\""},
        CasoDeUso{"DataVaziaNoXml", {"xml", "--abertos", "p", "--data", "", "a.xml"},
                  "--data espera uma data AAAA-MM-DD, não \"\""},
        CasoDeUso{"DataAntesDoMdfe", {"abertos", "--data", "0000-01-01", "p"},
                  "--data espera uma data de 2012-01-01 a 2099-12-31, a época do MDF-e, não 0000-01-01"},
        CasoDeUso{"DataDepoisDoLeiaute", {"xml", "--abertos", "p", "--data", "9999-12-31", "a.xml"},
                  "--data espera uma data de 2012-01-01 a 2099-12-31, a época do MDF-e, não 9999-12-31"},
        // A typed town sets no terminal's title.
        CasoDeUso{"MunicipioComControlesEscapado", {"montar", "-c", "x\x1b]0;pwned\x07\r", "-d", "3550308"},
                  "Município de carregamento desconhecido: \"x\\x1b]0;pwned\\x07\\r\"; informe o código IBGE de "
                  "sete dígitos, \"Nome/UF\" ou o nome."},
        CasoDeUso{"AbertosSemCaminho", {"abertos", "--json"},
                  "faltam argumentos; uso: trevandor-percurso abertos [--json] [--data AAAA-MM-DD] [-j N] CAMINHO ..."},
        CasoDeUso{"AbertosDaEntradaPadrao", {"abertos", "-"}, "abertos lê arquivos e pastas, não a entrada padrão (-)"},
        CasoDeUso{"EntradaPadraoDuasVezes", {"xml", "-", "a.xml", "-"}, "a entrada padrão (-) só pode ser dada uma vez"},
        CasoDeUso{"VerificarSiglasDesconhecidas", {"verificar", "xx", "xx"}, "UF desconhecida: XX"},
        CasoDeUso{"VerificarSiglaDesconhecidaNoPercurso", {"verificar", "RS", "SP", "SC", "P"}, "UF desconhecida: P"},
        CasoDeUso{"VerificarExteriorNaoEhUF", {"verificar", "RS", "EX", "SC"}, "UF desconhecida: EX"},
        CasoDeUso{"SugerirSiglaDesconhecida", {"sugerir", "RS", "zz"}, "UF desconhecida: ZZ"},
        CasoDeUso{"SiglaComControleEscapada", {"sugerir", "RS", "S\x1b[2J"}, "UF desconhecida: S\\x1b[2J"},
        // Quoted as typed: only two letters are upper-cased.
        CasoDeUso{"ControleNaoViraMaiusculo", {"sugerir", "RS", "\x1b[31m"}, "UF desconhecida: \\x1b[31m"},
        CasoDeUso{"InversaoDaDirecaoEscapada", {"verificar", "RS", "SP", "S\xe2\x80\xae" "CP"},
                  "UF desconhecida: S\\u202eCP"}),
    [](const testing::TestParamInfo<CasoDeUso>& i) { return std::string(i.param.nome); });

// The empty route says nothing: between neighbours with no road the
// warning goes beside it, where a reader of the routes does not take it
// for one.
TEST(Programa, SugerirVizinhasSemEstradaAvisaNaSaidaDeErro)
{
    const Execucao r = Executa({"sugerir", "AM", "MT"});
    EXPECT_EQ(r.saida, "\n");
    EXPECT_EQ(r.erro, "Atenção: AM–MT: sem ligação por estrada; por estrada, o caminhão passa por RO, que não se "
                      "informa no percurso.\n");
    EXPECT_EQ(r.codigo, 0);
}

// montar: text, JSON and XML from the same towns; a town that is not one is a
// usage error that names the candidates.
TEST(Programa, MontarPelosMunicipios)
{
    const std::vector<std::string> cidades{"montar", "-c", "porto alegre", "-d", "Curitiba/PR", "-d", "4205407"};
    const Execucao texto = Executa(cidades);
    EXPECT_EQ(texto.codigo, 0) << texto.erro;
    EXPECT_EQ(texto.saida.rfind("MDF-e 1 de 2: RS → PR · ≈ ", 0), 0u) << texto.saida;
    EXPECT_NE(texto.saida.find("\n\nMDF-e 2 de 2: RS → SC · ≈ "), std::string::npos) << texto.saida;
    std::vector<std::string> json = cidades, xml = cidades;
    json.push_back("--json");
    xml.push_back("--xml");
    const Execucao j = Executa(json), x = Executa(xml);
    EXPECT_EQ(j.codigo, 0);
    EXPECT_EQ(j.saida.rfind("{\"versao_saida\":1,\"manifestos\":[{\"ufIni\":\"RS\",\"ufFim\":\"PR\"", 0), 0u) << j.saida;
    EXPECT_EQ(x.codigo, 0);
    EXPECT_EQ(x.saida.rfind("<!-- MDF-e 1 de 2: RS → PR -->\n<UFIni>RS</UFIni>\n<UFFim>PR</UFFim>\n", 0), 0u) << x.saida;

    const Execucao ambiguo = Executa({"montar", "-c", "Porto Alegre/RS", "-d", "Bom Jesus"});
    EXPECT_EQ(ambiguo.codigo, 2);
    EXPECT_EQ(ambiguo.saida, "");
    EXPECT_NE(ambiguo.erro.find("2201903 Bom Jesus (PI); 2401701 Bom Jesus (RN)"), std::string::npos) << ambiguo.erro;
    EXPECT_EQ(Executa({"montar", "-c", "Porto Alegre/RS"}).codigo, 2);
    EXPECT_EQ(Executa({"montar", "--json", "--xml", "-c", "Porto Alegre/RS", "-d", "Curitiba/PR"}).codigo, 2);
}

TEST(Programa, SaidaQueNaoAceitaEscritaEhErro)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"verificar", "RS", "SC"}, {"sugerir", "--json", "RS", "AC"}, {"xml", "valido-mdfeProc.xml"}}) {
        const Execucao r = Executa(args, FIXTURES_DIR, "/dev/null", "/dev/full");
        EXPECT_EQ(r.codigo, 2) << args[0];
        EXPECT_NE(r.erro.find("trevandor-percurso: não foi possível escrever na saída padrão: sem espaço no "
                              "dispositivo\n"),
                  std::string::npos)
            << args[0] << ": " << r.erro;
    }
}

// ---- xml -------------------------------------------------------------------

// The capital of a unit, to load or unload there; abroad, the code of a
// place abroad; anything else, Porto Alegre.
std::string Capital(const std::string& uf)
{
    static const std::map<std::string, std::string> kCapitais = {
        {"AC", "1200401"}, {"AL", "2704302"}, {"AM", "1302603"}, {"AP", "1600303"}, {"BA", "2927408"},
        {"CE", "2304400"}, {"DF", "5300108"}, {"ES", "3205309"}, {"GO", "5208707"}, {"MA", "2111300"},
        {"MG", "3106200"}, {"MS", "5002704"}, {"MT", "5103403"}, {"PA", "1501402"}, {"PB", "2507507"},
        {"PE", "2611606"}, {"PI", "2211001"}, {"PR", "4106902"}, {"RJ", "3304557"}, {"RN", "2408102"},
        {"RO", "1100205"}, {"RR", "1400100"}, {"RS", "4314902"}, {"SC", "4205407"}, {"SE", "2800308"},
        {"SP", "3550308"}, {"TO", "1721000"}, {"EX", "9999999"}};
    const auto c = kCapitais.find(uf);
    return c == kCapitais.end() ? "4314902" : c->second;
}

std::string Carga(const std::string& uf)
{
    return "<infMunCarrega><cMunCarrega>" + Capital(uf) + "</cMunCarrega></infMunCarrega>";
}

std::string Descarga(const std::string& uf)
{
    return "<infDoc><infMunDescarga><cMunDescarga>" + Capital(uf) + "</cMunDescarga></infMunDescarga></infDoc>";
}

// A road MDF-e of version 3.00 around the given route, loading and
// unloading in the capitals of its ends.
std::string Mdfe(const std::string& ini, const std::string& fim, const std::vector<std::string>& percurso,
                 const std::string& modal = "1")
{
    std::string per;
    for (const std::string& u : percurso)
        per += "<infPercurso><UFPer>" + u + "</UFPer></infPercurso>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" "
           "Id=\"MDFe43261299999999000191580010000000021000000029\"><ide><modal>"
        + modal + "</modal><UFIni>" + ini + "</UFIni><UFFim>" + fim + "</UFFim>" + Carga(ini) + per + "</ide>"
        + Descarga(fim) + "</infMDFe></MDFe>\n";
}

class PastaTemporaria : public testing::Test {
protected:
    void SetUp() override
    {
        pasta = fs::temp_directory_path() / ("cli_test_" + std::to_string(getpid()));
        fs::remove_all(pasta);
        fs::create_directories(pasta);
    }
    void TearDown() override { fs::remove_all(pasta); }

    void Escreve(const fs::path& nome, const std::string& texto)
    {
        fs::create_directories((pasta / nome).parent_path());
        std::ofstream(pasta / nome, std::ios::binary) << texto;
    }

    fs::path pasta;
};

struct CasoDeArquivo {
    const char* nome;
    const char* arquivo;
    std::string linha; // after "arquivo: "
    int codigo;
    // The layout's versions the file is judged at: as it is (3.00), and
    // also rewritten as 1.00, which must answer the same.
    bool tambem100 = false;
};

constexpr bool kTambem100 = true;

void PrintTo(const CasoDeArquivo& c, std::ostream* os) { *os << c.nome; }

class Arquivo : public testing::TestWithParam<CasoDeArquivo> {};

TEST_P(Arquivo, UmaLinhaECodigo)
{
    const CasoDeArquivo& c = GetParam();
    const Execucao r = Executa({"xml", "--so-percurso", c.arquivo});
    EXPECT_EQ(r.saida, std::string(c.arquivo) + ": " + c.linha + "\n") << r.erro;
    EXPECT_EQ(r.codigo, c.codigo);
    if (!c.tambem100)
        return;
    const fs::path pasta = fs::temp_directory_path() / ("cli_test_v1_" + std::to_string(getpid()));
    fs::create_directories(pasta);
    std::ifstream original(fs::path(FIXTURES_DIR) / c.arquivo, std::ios::binary);
    std::string xml((std::istreambuf_iterator<char>(original)), std::istreambuf_iterator<char>());
    ASSERT_NE(xml.find("versao=\"3.00\""), std::string::npos);
    for (std::size_t i; (i = xml.find("versao=\"3.00\"")) != std::string::npos;)
        xml.replace(i, 13, "versao=\"1.00\"");
    std::ofstream(pasta / c.arquivo, std::ios::binary) << xml;
    const Execucao v1 = Executa({"xml", "--so-percurso", c.arquivo}, pasta);
    fs::remove_all(pasta);
    EXPECT_EQ(v1.saida, r.saida) << "versão 1.00";
    EXPECT_EQ(v1.codigo, c.codigo) << "versão 1.00";
}

const std::string kNaoEhMdfe = "erro: não é um MDF-e: falta o elemento MDFe do namespace "
                               "http://www.portalfiscal.inf.br/mdfe";

INSTANTIATE_TEST_SUITE_P(
    Documentos, Arquivo,
    testing::Values(
        CasoDeArquivo{"ValidoDentroDeMdfeProc", "valido-mdfeProc.xml", kValido, 0},
        CasoDeArquivo{"InvalidoEloDoMeio", "invalido-elo.xml",
                      "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.", 1},
        CasoDeArquivo{"Versao1DentroDeEnviMDFe", "versao1-enviMDFe.xml", kValido, 0},
        CasoDeArquivo{"NamespaceComPrefixo", "prefixo.xml", kValido, 0},
        CasoDeArquivo{"AereoNaoVerificado", "aereo.xml",
                      "não verificado: modal 2 (aéreo): o percurso só é verificado no modal rodoviário (1)", 0},
        CasoDeArquivo{"ExteriorNaoVerificado", "exterior.xml",
                      "não verificado: viagem de ou para o exterior (UF EX): não há divisas a verificar", 0},
        CasoDeArquivo{"MarcaDeOrdemDeBytes", "bom.xml", kValido, 0},
        CasoDeArquivo{"SemEstradaAindaValidoNumaLinha", "travessia-sem-estrada.xml", kValido, 0},
        CasoDeArquivo{"FinsDeLinhaCRLF", "crlf.xml", kValido, 0},
        CasoDeArquivo{"Latin1Declarado", "latin1.xml", kValido, 0},
        CasoDeArquivo{"TextoSemAparar", "espacos.xml", "erro: UF desconhecida no documento: \" SC\" em UFPer", 2},
        CasoDeArquivo{"OutroDocumento", "nfe.xml", kNaoEhMdfe, 2},
        CasoDeArquivo{"MDFeSemNamespace", "sem-namespace.xml", kNaoEhMdfe, 2},
        CasoDeArquivo{"SemUFFim", "sem-uffim.xml", "erro: falta o elemento UFFim", 2},
        CasoDeArquivo{"Inexistente", "nao-existe.xml", "erro: arquivo não encontrado", 2},
        CasoDeArquivo{"CarregamentoForaDaUFInicial", "carregamento-fora-da-uf.xml",
                      "O município de carregamento 4205407 Florianópolis (SC) não fica na UF inicial (RS).", 1},
        CasoDeArquivo{"DescarregamentoEmDuasUFsVersao1", "descarregamento-em-duas-ufs.xml",
                      "O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (RJ): emita um "
                      "MDF-e para cada UF de descarregamento.",
                      1},
        CasoDeArquivo{"DescarregamentoDuplicado", "descarregamento-duplicado.xml",
                      "O município de descarregamento 3304557 Rio de Janeiro (RJ) aparece mais de uma vez.", 1},
        CasoDeArquivo{"CarregamentoInexistente", "carregamento-inexistente.xml",
                      "O município de carregamento 3500000 não existe na tabela de municípios do IBGE.", 1, kTambem100},
        CasoDeArquivo{"DescarregamentoInexistente", "descarregamento-inexistente.xml",
                      "O município de descarregamento 3399999 não existe na tabela de municípios do IBGE.", 1, kTambem100},
        CasoDeArquivo{"CarregamentoDuplicado", "carregamento-duplicado.xml",
                      "O município de carregamento 4314902 Porto Alegre (RS) aparece mais de uma vez.", 1, kTambem100},
        CasoDeArquivo{"NomeDiferenteEhSoAviso", "nome-diferente.xml", kValido, 0, kTambem100},
        CasoDeArquivo{"ModalForaDoLeiaute", "modal-invalido.xml",
                      "erro: modal inválido: \"9\" (o leiaute admite 1 a 4)", 2, kTambem100},
        CasoDeArquivo{"SemMunicipioDeCarregamento", "sem-infmuncarrega.xml",
                      "erro: falta o elemento infMunCarrega: o leiaute exige ao menos um município de carregamento", 2, kTambem100},
        CasoDeArquivo{"SemMunicipioDeDescarregamento", "sem-infmundescarga.xml",
                      "erro: falta o elemento infMunDescarga: o leiaute exige ao menos um município de "
                      "descarregamento",
                      2, kTambem100},
        CasoDeArquivo{"LeiauteDoisUFPerVersao1", "leiaute-dois-ufper.xml",
                      "O 1º infPercurso tem 2 UFPer; o leiaute do MDF-e exige exatamente um.", 1},
        CasoDeArquivo{"CodigoDeMunicipioInvalido", "municipio-invalido.xml",
                      "erro: código de município inválido em cMunCarrega: \"43149\" (são 7 dígitos)", 2},
        CasoDeArquivo{"CarregamentoPosteriorDeTerceirosComDocumentos", "carregamento-posterior.xml",
                      "Com carregamento posterior (indCarregaPosterior 1), o tipo de emitente deve ser 2 (transporte "
                      "próprio), não \"1\".",
                      1},
        CasoDeArquivo{"PlacaDoReboqueForaDoFormato", "placa-invalida.xml",
                      "A placa \"TS-1234\" não está num formato nacional (AAA9999 ou, no Mercosul, AAA9A99).", 1},
        CasoDeArquivo{"MdfeReferenciadoForaDaAmazonia", "mdfe-referenciado.xml",
                      "O MDF-e referencia 1 MDF-e (infMDFeTransp), o que só pode quando a UF inicial ou a final é AM "
                      "ou AP (aqui PA e PA).",
                      1},
        CasoDeArquivo{"AereoComDescarregamentoForaDaUF", "aereo-descarrega-fora.xml",
                      "O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (AM): emita um "
                      "MDF-e para cada UF de descarregamento.",
                      1}),
    [](const testing::TestParamInfo<CasoDeArquivo>& i) { return std::string(i.param.nome); });

// One document for each rule a road route can break.
TEST_F(PastaTemporaria, CadaRegraQuebradaNumDocumento)
{
    const struct {
        const char* arquivo;
        std::string xml;
        const char* sentenca;
    } casos[] = {
        {"1-mesma-uf.xml", Mdfe("DF", "DF", {"GO"}),
         "Para viagem dentro da mesma UF não é necessária informação do Percurso."},
        {"2-vizinhas.xml", Mdfe("RS", "SC", {"PR"}),
         "A UF inicial (RS) e UF final (SC) fazem divisa entre si, NÃO sendo necessário informar o Percurso."},
        {"3-sem-percurso.xml", Mdfe("RS", "AC", {}),
         "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o Percurso."},
        {"4-inicial.xml", Mdfe("RS", "SP", {"RS", "SC"}), "UF Inicial (RS) não pode ser informada no Percurso."},
        {"5-final.xml", Mdfe("RS", "SP", {"SC", "SP"}), "UF Final (SP) não pode ser informada no Percurso."},
        {"6-primeiro-elo.xml", Mdfe("RS", "SP", {"PR", "SC"}),
         "A UF inicial (RS) NÃO faz divisa com a primeira UF (PR) do Percurso."},
        {"7-elo-do-meio.xml", Mdfe("RS", "MG", {"SC", "PR", "RJ"}),
         "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso."},
        {"8-ultimo-elo.xml", Mdfe("RS", "MG", {"SC", "PR"}),
         "A UF final (MG) NÃO faz divisa com a última UF (PR) do Percurso."},
    };
    std::string esperado;
    for (const auto& c : casos) {
        Escreve(c.arquivo, c.xml);
        esperado += "d/" + std::string(c.arquivo) + ": " + c.sentenca + "\n";
    }
    fs::rename(pasta, pasta.string() + "-d");
    fs::create_directories(pasta);
    fs::rename(pasta.string() + "-d", pasta / "d");
    for (const char* j : {"1", "3"}) {
        const Execucao r = Executa({"xml", "--so-percurso", "-j", j, "d"}, pasta);
        EXPECT_EQ(r.saida, esperado) << "-j " << j;
        EXPECT_EQ(r.codigo, 1);
        EXPECT_EQ(r.erro, "8 documento(s): 0 válido(s), 8 inválido(s), 0 não verificado(s), 0 erro(s); regras "
                          "desrespeitadas: percurso 8\n");
    }
}

TEST_F(PastaTemporaria, ArquivosQueNaoSaoXmlLegivel)
{
    const std::string valido = Mdfe("RS", "SP", {"SC", "PR"});
    Escreve("truncado.xml", valido.substr(0, valido.size() / 2));
    Escreve("vazio.xml", "");
    Escreve("lixo.xml", std::string("\x00\xff\xfe\x01garbage\x80\x81", 14));
    Escreve("entidades.xml", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
                             "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><r>&b;&b;&b;</r>");
    {
        // Sparse: larger than any MDF-e without taking the disk.
        std::ofstream f(pasta / "enorme.xml", std::ios::binary);
        f.seekp(16 * 1024 * 1024);
        f.put('x');
    }
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "."}, pasta);
    EXPECT_EQ(r.saida,
              R"j({"versao_saida":1,"arquivo":"./enorme.xml","resultado":"erro","mensagem":"arquivo grande demais para um MDF-e (mais de 16 MiB)"})j"
              "\n"
              R"j({"versao_saida":1,"arquivo":"./entidades.xml","resultado":"erro","mensagem":"XML malformado na linha 1, coluna 108: referência à entidade &b;: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas","linha":1,"coluna":108})j"
              "\n"
              R"j({"versao_saida":1,"arquivo":"./lixo.xml","resultado":"erro","mensagem":"XML malformado na linha 1, coluna 1: caractere que o XML não admite: U+0000","linha":1,"coluna":1})j"
              "\n"
              R"j({"versao_saida":1,"arquivo":"./truncado.xml","resultado":"erro","mensagem":"XML malformado na linha 2, coluna 204: marca de abertura malformada [Couldn't find end of Start Tag cMunC line 2]","linha":2,"coluna":204})j"
              "\n"
              R"j({"versao_saida":1,"arquivo":"./vazio.xml","resultado":"erro","mensagem":"arquivo vazio"})j"
              "\n");
    EXPECT_EQ(r.codigo, 2);
}

TEST_F(PastaTemporaria, OrdemDosCaminhosEEntradaPadrao)
{
    Escreve("x.xml", Mdfe("RS", "SP", {"SC", "PR"}));
    Escreve("p/z.xml", Mdfe("RS", "SC", {}));
    Escreve("p/y.xml", Mdfe("RS", "SC", {"PR"}, "3"));
    const Execucao r = Executa({"xml", "--so-percurso", "x.xml", "-", "p"}, pasta, (pasta / "x.xml").string());
    EXPECT_EQ(r.saida, "x.xml: " + kValido + "\n-: " + kValido
                           + "\np/y.xml: não verificado: modal 3 (aquaviário): o percurso só é verificado no "
                             "modal rodoviário (1)\np/z.xml: "
                           + kValido + "\n");
    EXPECT_EQ(r.codigo, 0);
}

TEST(ProgramaJson, UmObjetoPorDocumento)
{
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "valido-mdfeProc.xml", "invalido-elo.xml", "aereo.xml",
                                "sem-uffim.xml"});
    EXPECT_EQ(
        r.saida,
        R"j({"versao_saida":1,"arquivo":"valido-mdfeProc.xml","resultado":"valido","mensagem":"O Percurso informado é VÁLIDO !","chave":"43261299999999000191580010000000011000000010","ufIni":"RS","ufFim":"SP","percurso":["SC","PR"],"modal":1,"problemas":[]})j"
        "\n"
        R"j({"versao_saida":1,"arquivo":"invalido-elo.xml","resultado":"invalido","mensagem":"A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.","chave":"43261299999999000191580010000000011000000010","ufIni":"RS","ufFim":"MG","percurso":["SC","PR","RJ"],"modal":1,"problemas":[{"regra":"percurso","mensagem":"A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.","cStat":663,"xMotivo":"Rejeição: Percurso informado inválido"}],"sugestoes":[["SC","PR","MS"],["SC","PR","SP"]]})j"
        "\n"
        R"j({"versao_saida":1,"arquivo":"aereo.xml","resultado":"nao_verificado","mensagem":"modal 2 (aéreo): o percurso só é verificado no modal rodoviário (1)","chave":"43261299999999000191580010000000011000000010","ufIni":"RS","ufFim":"AM","percurso":["BA"],"modal":2,"problemas":[]})j"
        "\n"
        R"j({"versao_saida":1,"arquivo":"sem-uffim.xml","resultado":"erro","mensagem":"falta o elemento UFFim","chave":"43261299999999000191580010000000011000000010"})j"
        "\n");
    EXPECT_EQ(r.codigo, 2);
}

TEST(ProgramaJson, TodosOsProblemasComCodigoELugar)
{
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "descarregamento-em-duas-ufs.xml", "nome-diferente.xml"});
    EXPECT_EQ(
        r.saida,
        R"j({"versao_saida":1,"arquivo":"descarregamento-em-duas-ufs.xml","resultado":"invalido","mensagem":"O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (RJ): emita um MDF-e para cada UF de descarregamento.","chave":"43261299999999000191580010000000031000000030","ufIni":"SP","ufFim":"RJ","percurso":[],"modal":1,"problemas":[{"regra":"municipio_descarregamento","mensagem":"O município de descarregamento 3550308 São Paulo (SP) não fica na UF final (RJ): emita um MDF-e para cada UF de descarregamento.","cStat":612,"xMotivo":"Rejeição: Código de Município diverge da UF de descarregamento do MDF-e","municipio":{"codigo":"3550308","nome":"São Paulo","uf":"SP"}}]})j"
        "\n"
        R"j({"versao_saida":1,"arquivo":"nome-diferente.xml","resultado":"valido","mensagem":"O Percurso informado é VÁLIDO !","chave":"43261299999999000191580010000000041000000004","ufIni":"RS","ufFim":"PR","percurso":["SC"],"modal":1,"problemas":[],"avisos":[{"aviso":"nome_do_municipio","mensagem":"O nome do município de carregamento, \"PORTO ALEGRI\", não é o do código 4314902 Porto Alegre (RS).","municipio":{"codigo":"4314902","nome":"Porto Alegre","uf":"RS"}}]})j"
        "\n");
    EXPECT_EQ(r.codigo, 1);
}

// Valid by the rules; the border with no road is a notice, with its facts.
TEST(ProgramaJson, AvisoDaTravessiaSemEstrada)
{
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "travessia-sem-estrada.xml"});
    EXPECT_EQ(
        r.saida,
        R"j({"versao_saida":1,"arquivo":"travessia-sem-estrada.xml","resultado":"valido","mensagem":"O Percurso informado é VÁLIDO !","chave":"13261299999999000191580010000000051000000050","ufIni":"AM","ufFim":"MT","percurso":[],"modal":1,"problemas":[],"avisos":[{"aviso":"travessia_sem_estrada","mensagem":"AM–MT: sem ligação por estrada; por estrada, o caminhão passa por RO, que não se informa no percurso","divisa":"AM-MT","ligacao":"sem_ligacao","rodovias":"nenhuma (MT-206 de terra até Colniza/Guariba; ligação Apuí–Colniza só proposta)","data":"2014"}]})j"
        "\n");
    EXPECT_EQ(r.codigo, 0);
}

// Valid by the rules, far longer than the road between its own towns: a
// notice beside the same answer and the same exit code.
TEST(ProgramaJson, AvisoDePercursoLongo)
{
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "percurso-longo.xml"});
    EXPECT_EQ(
        r.saida,
        R"j({"versao_saida":1,"arquivo":"percurso-longo.xml","resultado":"valido","mensagem":"O Percurso informado é VÁLIDO !","chave":"43261299999999000191580010000000061000000060","ufIni":"RS","ufFim":"MS","percurso":["SC","PR","SP","MG","GO"],"modal":1,"problemas":[],"avisos":[{"aviso":"percurso_longo","mensagem":"O percurso informado (SC PR SP MG GO) soma ≈ 2.248 km; pelo melhor caminho (SC PR) ≈ 1.419 km."}]})j"
        "\n");
    EXPECT_EQ(r.codigo, 0);
    const Execucao texto = Executa({"xml", "--so-percurso", "percurso-longo.xml"});
    EXPECT_EQ(texto.saida, "percurso-longo.xml: O Percurso informado é VÁLIDO !\n");
    EXPECT_EQ(texto.codigo, 0);
}

// A road MDF-e with any text in its fields, loading and unloading in the
// units given (Porto Alegre, Florianópolis, Curitiba, São Paulo).
std::string MdfeCom(const std::string& ini, const std::string& fim, const std::string& percurso,
                    const std::string& modal = "1")
{
    return "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\"><ide><modal>" + modal
        + "</modal><UFIni>" + ini + "</UFIni><UFFim>" + fim + "</UFFim>" + Carga(ini) + percurso + "</ide>"
        + Descarga(fim) + "</infMDFe></MDFe>";
}

TEST_F(PastaTemporaria, SiglaForaDoCatalogoNuncaEhValida)
{
    const struct {
        const char* arquivo;
        std::string xml;
        const char* linha;
    } casos[] = {
        {"a-vazias.xml", MdfeCom("", "", ""), "erro: UF desconhecida no documento: \"\" em UFIni"},
        {"b-zz.xml", MdfeCom("ZZ", "ZZ", ""), "erro: UF desconhecida no documento: \"ZZ\" em UFIni"},
        {"c-fim.xml", MdfeCom("RS", "rs", ""), "erro: UF desconhecida no documento: \"rs\" em UFFim"},
        {"d-per.xml", MdfeCom("RS", "SP", "<infPercurso><UFPer>SC</UFPer></infPercurso><infPercurso><UFPer>XX</UFPer></infPercurso>"),
         "erro: UF desconhecida no documento: \"XX\" em UFPer"},
        {"e-aereo.xml", MdfeCom("ZZ", "AM", "", "2"), "erro: UF desconhecida no documento: \"ZZ\" em UFIni"},
        {"f-ex.xml", MdfeCom("EX", "RS", ""), "não verificado: viagem de ou para o exterior (UF EX): não há divisas a verificar"},
    };
    std::string esperado;
    for (const auto& c : casos) {
        Escreve(c.arquivo, c.xml);
        esperado += "./" + std::string(c.arquivo) + ": " + c.linha + "\n";
    }
    const Execucao r = Executa({"xml", "--so-percurso", "."}, pasta);
    EXPECT_EQ(r.saida, esperado);
    EXPECT_EQ(r.codigo, 2);
}

TEST_F(PastaTemporaria, TextoDoArquivoEscapadoECortadoNaLinhaExatoNoJson)
{
    // A C1 control that terminals read as an escape, and a character that
    // turns the rest of a line around: both XML characters, both escaped.
    const std::string longo(100000, '7');
    Escreve("controle.xml", MdfeCom("RS", "SC", "", "1\xc2\x9b" "31m\xe2\x80\xae" "vermelho"));
    Escreve("longo.xml", MdfeCom("RS", "SC", "", longo));
    Escreve("linha\nnova.xml", MdfeCom("RS", "SC", ""));
    const Execucao r = Executa({"xml", "--so-percurso", "controle.xml", "longo.xml", "linha\nnova.xml"}, pasta);
    EXPECT_EQ(r.saida, "controle.xml: erro: modal inválido: \"1\\xc2\\x9b31m\\u202evermelho\" (o leiaute admite 1 a 4)\n"
                       "longo.xml: erro: modal inválido: \"" + std::string(80, '7') + "…\" (o leiaute admite 1 a 4)\n"
                       "linha\\nnova.xml: " + kValido + "\n");
    // JSON keeps the text, bounded, its controls escaped as JSON escapes them.
    const Execucao j = Executa({"xml", "--so-percurso", "--json", "controle.xml", "longo.xml"}, pasta);
    EXPECT_EQ(j.saida, R"j({"versao_saida":1,"arquivo":"controle.xml","resultado":"erro","mensagem":"modal inválido: \"1\u009b31m\u202evermelho\" (o leiaute admite 1 a 4)","ufIni":"RS","ufFim":"SC","percurso":[]})j"
                       "\n"
                       R"j({"versao_saida":1,"arquivo":"longo.xml","resultado":"erro","mensagem":"modal inválido: \")j" + std::string(200, '7') + R"j(… (100000 bytes)\" (o leiaute admite 1 a 4)","ufIni":"RS","ufFim":"SC","percurso":[]})j"
                       "\n");
}

TEST_F(PastaTemporaria, NomeQueNaoEhUtf8LevaOsBytesEmBase64)
{
    Escreve("a\xff.xml", MdfeCom("RS", "SC", ""));
    Escreve("a\xfe.xml", MdfeCom("RS", "SC", ""));
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "."}, pasta);
    // Both names read "a\uFFFD.xml"; the bytes tell them apart.
    EXPECT_EQ(r.saida, R"j({"versao_saida":1,"arquivo":"./a�.xml","arquivoBytes":"Li9h/i54bWw=","resultado":"valido")j"
                       R"j(,"mensagem":"O Percurso informado é VÁLIDO !","ufIni":"RS","ufFim":"SC","percurso":[],"modal":1,"problemas":[]})j"
                       "\n"
                       R"j({"versao_saida":1,"arquivo":"./a�.xml","arquivoBytes":"Li9h/y54bWw=","resultado":"valido")j"
                       R"j(,"mensagem":"O Percurso informado é VÁLIDO !","ufIni":"RS","ufFim":"SC","percurso":[],"modal":1,"problemas":[]})j"
                       "\n");
    const Execucao t = Executa({"xml", "--so-percurso", "."}, pasta);
    EXPECT_EQ(t.saida, "./a\\xfe.xml: " + kValido + "\n./a\\xff.xml: " + kValido + "\n");
}

TEST_F(PastaTemporaria, LinhaEColunaNoArquivoComoFoiLido)
{
    // Latin-1: each accented letter is one byte here and two in UTF-8; the
    // column counts characters, and the wrong closing tag ends on line 3
    // before column 7.
    Escreve("latin1.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a b=\"\xe1\xe9\xed\xf3\xfa\">\xe7\xe3\n\xe0\xe8</b></a>");
    // Attributes over several lines.
    Escreve("atributos.xml", "<a\n x=\"1\"\n y=\"2\"\n>\n<b>\n</c>");
    // UTF-16 little-endian with its mark: two bytes a character.
    std::string u16 = "\xff\xfe";
    for (char c : std::string("<a>\n<b></c>"))
        u16 += std::string{c, '\0'};
    Escreve("utf16.xml", u16);
    const Execucao r = Executa({"xml", "latin1.xml", "atributos.xml", "utf16.xml"}, pasta);
    EXPECT_EQ(r.saida,
              "latin1.xml: erro: XML malformado na linha 3, coluna 7: marca de fechamento não corresponde à de abertura, ou falta "
              "[Opening and ending tag mismatch: a line 2 and b]\n"
              "atributos.xml: erro: XML malformado na linha 6, coluna 5: marca de fechamento não corresponde à de abertura, ou falta "
              "[Opening and ending tag mismatch: b line 5 and c]\n"
              "utf16.xml: erro: XML malformado na linha 2, coluna 8: marca de fechamento não corresponde à de abertura, ou falta "
              "[Opening and ending tag mismatch: b line 2 and c]\n");
}

// Before namespaces were resolved top-down this took hours; now it is one
// pass over the document (timed by the benchmark, not here).
TEST_F(PastaTemporaria, DeclaracoesEFilhosAosMilharesCustamUmaLeitura)
{
    std::string xml = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide";
    for (int i = 0; i < 100000; ++i)
        xml += " xmlns:p" + std::to_string(i) + "=\"u\"";
    xml += "><modal>1</modal><UFIni>RS</UFIni><UFFim>PR</UFFim>" + Carga("RS");
    for (int i = 0; i < 100000; ++i)
        xml += "<infPercurso><UFPer>SC</UFPer></infPercurso>";
    xml += "</ide>" + Descarga("PR") + "</infMDFe></MDFe>";
    Escreve("hostil.xml", xml);
    const Execucao r = Executa({"xml", "hostil.xml"}, pasta);
    EXPECT_EQ(r.saida, "hostil.xml: erro: o elemento na linha 1, coluna 60, tem mais de 100 atributos ou declarações de "
                       "namespace: nenhum documento fiscal tem tantos\n");
    EXPECT_EQ(r.codigo, 2);
    // The declarations spread one to an element read as any document.
    xml = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide>";
    for (int i = 0; i < 100000; ++i)
        xml += "<x xmlns:p" + std::to_string(i) + "=\"u\"/>";
    xml += "<modal>1</modal><UFIni>RS</UFIni><UFFim>PR</UFFim>" + Carga("RS");
    for (int i = 0; i < 100000; ++i)
        xml += "<infPercurso><UFPer>SC</UFPer></infPercurso>";
    xml += "</ide>" + Descarga("PR") + "</infMDFe></MDFe>";
    Escreve("hostil.xml", xml);
    const Execucao e = Executa({"xml", "--so-percurso", "hostil.xml"}, pasta);
    EXPECT_EQ(e.saida, "hostil.xml: O percurso tem 100000 infPercurso; o leiaute do MDF-e admite no máximo 25.\n");
    EXPECT_EQ(e.codigo, 1);
    // The whole document: the schema's answer first, the same rule after it.
    const Execucao d = Executa({"xml", "--json", "hostil.xml"}, pasta);
    EXPECT_EQ(d.saida.rfind("{\"versao_saida\":1,\"arquivo\":\"hostil.xml\",\"resultado\":\"invalido\",\"mensagem\":\"O campo "
                            "/MDFe/infMDFe (linha 1) não segue o esquema do MDF-e",
                            0),
              0u)
        << d.saida.substr(0, 300);
    EXPECT_NE(d.saida.find("O percurso tem 100000 infPercurso; o leiaute do MDF-e admite no máximo 25."), std::string::npos);
    EXPECT_EQ(d.codigo, 1);
}

// ulimit -u reached: no thread of the program can start. Every document is
// still judged, in order, and the exit code is the usual one.
TEST_F(PastaTemporaria, SemTarefasAindaJulgaTudoEmOrdem)
{
    std::string esperado;
    for (int i = 0; i < 30; ++i) {
        Escreve(std::to_string(100 + i) + ".xml", MdfeCom("RS", i % 3 ? "SC" : "AC", ""));
        esperado += "./" + std::to_string(100 + i) + ".xml: "
            + (i % 3 ? kValido
                     : "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o "
                       "Percurso.")
            + "\n";
    }
    // The user the test becomes must reach the program, wherever the
    // checkout lives (a home of mode 0700, say): a copy of it goes beside
    // the documents.
    const fs::path programa = pasta / "programa" / "trevandor-percurso";
    fs::create_directories(programa.parent_path());
    fs::copy_file(PROGRAMA, programa);
    for (const fs::path& p : {pasta, programa.parent_path(), programa})
        fs::permissions(p, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec
                               | fs::perms::others_read | fs::perms::others_exec);
    const Execucao r = Executa({"xml", "--so-percurso", "-j", "64", "."}, pasta, "/dev/null", "", [] {
        // The limit binds no one but an unprivileged user, so root becomes
        // nobody first; a leak check would need a thread of its own.
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":detect_leaks=0").c_str(), 1);
        if (getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(125);
        const rlimit limite{1, 1};
        if (setrlimit(RLIMIT_NPROC, &limite) != 0)
            _exit(124);
    }, programa.string());
    EXPECT_EQ(r.saida, esperado) << r.erro;
    EXPECT_EQ(r.codigo, 1);
}

// 16 MiB of empty route entries: the answer stays small, the problems of
// each rule listed up to a bound and counted past it.
TEST_F(PastaTemporaria, DocumentoHostilDaRespostaPequena)
{
    std::string xml = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal><UFIni>RS</UFIni>"
                      "<UFFim>PR</UFFim>" + Carga("RS");
    const std::string fim = "</ide>" + Descarga("PR") + "</infMDFe></MDFe>";
    std::size_t entradas = 0;
    for (; xml.size() + fim.size() + 14 <= 16u * 1024 * 1024; ++entradas)
        xml += "<infPercurso/>";
    Escreve("hostil.xml", xml + fim);
    const Execucao r = Executa({"xml", "--so-percurso", "--json", "-j", "1", "hostil.xml"}, pasta);
    EXPECT_LT(r.saida.size(), 4096u);
    EXPECT_NE(r.saida.find("\"mensagem\":\"O percurso tem " + std::to_string(entradas)
                           + " infPercurso; o leiaute do MDF-e admite no máximo 25.\""),
              std::string::npos)
        << r.saida.substr(0, 300);
    EXPECT_NE(r.saida.find("\"problemas_omitidos\":{\"leiaute_percurso\":1}"), std::string::npos);
    EXPECT_EQ(r.codigo, 1);
    // The whole document: the schema's faults listed up to its bound too.
    const Execucao d = Executa({"xml", "--json", "-j", "1", "hostil.xml"}, pasta);
    EXPECT_LT(d.saida.size(), 64u * 1024);
    EXPECT_NE(d.saida.find("\"regra\":\"esquema\""), std::string::npos) << d.saida.substr(0, 300);
    EXPECT_NE(d.saida.find("O percurso tem " + std::to_string(entradas)), std::string::npos);
    EXPECT_EQ(d.codigo, 1);
}

// The signature's and the parser's hostile bytes: a certificate of 12 MiB of
// noise is unreadable (290) and quoted nowhere; nesting past the parser's
// depth is malformed where it passes it, however deep it goes.
TEST_F(PastaTemporaria, CertificadoEProfundidadeHostis)
{
    std::ifstream f(fs::path(FIXTURES_DIR) / "assinado-xmlsec1.xml", std::ios::binary);
    std::string assinado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const std::size_t c = assinado.find("<X509Certificate>") + 17;
    std::string ruido(12u * 1024 * 1024, 'A');
    for (std::size_t i = 0; i < ruido.size(); i += 7)
        ruido[i] = "+/9zQ"[i % 5];
    Escreve("certificado.xml", assinado.replace(c, assinado.find("</X509Certificate>") - c, ruido));
    const Execucao r = Executa({"xml", "--json", "--data", "2026-12-20", "certificado.xml"}, pasta);
    EXPECT_LT(r.saida.size(), 8192u);
    EXPECT_NE(r.saida.find("\"cStat\":290,"), std::string::npos) << r.saida.substr(0, 600);
    EXPECT_EQ(r.codigo, 1);
    std::string fundo = ModeloMdfe();
    std::string abre, fecha;
    for (int i = 0; i < 100000; ++i) {
        abre += "<x>";
        fecha += "</x>";
    }
    Escreve("fundo.xml", fundo.replace(fundo.find("<ide>"), 5, "<ide>" + abre + fecha));
    const Execucao p = Executa({"xml", "fundo.xml"}, pasta);
    EXPECT_EQ(p.saida.rfind("fundo.xml: erro: XML malformado na linha 3, coluna ", 0), 0u) << p.saida;
    EXPECT_LT(p.saida.size(), 1024u);
    EXPECT_EQ(p.codigo, 2);
}

// One rule broken a hundred thousand times, in a document the schema
// passes: the answer lists the first problems and counts the rest.
TEST_F(PastaTemporaria, RegraQuebradaAosMilharesDaRespostaPequena)
{
    std::string chaves;
    for (int i = 0; i < 100000; ++i)
        chaves += "<infNFe><chNFe>4326129999999900019155001000000001100000001" + std::to_string(i % 10) + "</chNFe></infNFe>";
    Escreve("hostil.xml", ModeloCom("<infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe>", chaves));
    const Execucao r = Executa({"xml", "--json", "-j", "1", "hostil.xml"}, pasta);
    EXPECT_LT(r.saida.size(), 64u * 1024);
    EXPECT_NE(r.saida.find("\"cStat\":604,"), std::string::npos) << r.saida.substr(0, 300);
    EXPECT_NE(r.saida.find("\"documento\":"), std::string::npos) << r.saida.substr(r.saida.size() - 300);
    EXPECT_EQ(r.codigo, 1);
}

// What a document costs is bounded by the document's own limits: the tree
// of 16 MiB of empty elements is refused at the reader's bound, as that
// document's error, and the batch goes on; a 9 MiB name is quoted short,
// and a text past the library's bound on one text is an error.
TEST_F(PastaTemporaria, CustoLimitadoPeloDocumento)
{
    std::string arvore = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide>";
    while (arvore.size() < 16u * 1024 * 1024 - 64)
        arvore += "<a/>";
    Escreve("1-arvore.xml", arvore + "</ide></infMDFe></MDFe>");
    std::string euros;
    for (std::size_t i = 0; i < 3u * 1024 * 1024; ++i)
        euros += "\xe2\x82\xac";
    const auto comNome = [&](const std::string& nome) {
        return MdfeCom("RS", "SC", "").replace(MdfeCom("RS", "SC", "").find("</cMunCarrega>"), 14,
                                               "</cMunCarrega><xMunCarrega>" + nome + "</xMunCarrega>");
    };
    Escreve("2-nome.xml", comNome(euros));
    Escreve("3-bom.xml", MdfeCom("RS", "SC", ""));
    Escreve("4-texto.xml", comNome(euros + euros.substr(0, 2 * 3 * 1024 * 1024)));
    const Execucao r = Executa({"xml", "--so-percurso", "-j", "1", "."}, pasta);
    EXPECT_EQ(r.saida, "./1-arvore.xml: erro: o documento pediria mais de 192 MiB de memória para ser lido: elementos "
                       "demais para um documento fiscal\n"
                       "./2-nome.xml: " + kValido + "\n"
                       "./3-bom.xml: " + kValido + "\n"
                       "./4-texto.xml: erro: XML malformado na linha 1, coluna 3333591: um texto de mais de 10.000.000 "
                       "bytes num só elemento: nenhum campo de um documento fiscal tem tanto\n");
    const Execucao j = Executa({"xml", "--so-percurso", "--json", "2-nome.xml"}, pasta);
    EXPECT_LT(j.saida.size(), 2048u);
    EXPECT_NE(j.saida.find("\"O nome do município de carregamento, \\\"" + euros.substr(0, 600) + "… (9437184 bytes)\\\", "
                           "não é o do código 4314902 Porto Alegre (RS).\""),
              std::string::npos)
        << j.saida;
    // The schema's facets over the same value in a whole draft: quoted short too.
    Escreve("5-modelo.xml", ModeloCom("<xMunCarrega>PORTO ALEGRE<", "<xMunCarrega>" + euros + "<"));
    const Execucao d = Executa({"xml", "--json", "5-modelo.xml"}, pasta);
    EXPECT_LT(d.saida.size(), 16u * 1024);
    EXPECT_NE(d.saida.find("\"O campo /MDFe/infMDFe/ide/infMunCarrega/xMunCarrega (linha 4) não segue o esquema do MDF-e"),
              std::string::npos)
        << d.saida;
}

// With --documento the schema speaks first, then the signature, the rules
// after them on what was read; a draft gets its notice, a manifest signed by
// another implementation none; without it the rules alone, as before.
TEST_F(PastaTemporaria, DocumentoAntesDasRegras)
{
    Escreve("a-modelo.xml", ModeloMdfe());
    std::string serie = ModeloCom("<serie>1<", "<serie>001<");
    Escreve("b-serie.xml", serie.replace(serie.find("<rodo>"), 6, "<rodo><x/>"));
    Escreve("c-rota.xml", ModeloCom("<UFFim>PR<", "<UFFim>AM<"));
    const Execucao j = Executa({"xml", "--documento", "--data", "2026-12-16", "--json", "."}, pasta);
    const std::string assinatura = R"j("avisos":[{"aviso":"sem_assinatura","mensagem":"O MDF-e ainda não está assinado: o resto foi conferido como num MDF-e assinado; assine-o antes de enviá-lo à SEFAZ."}])j";
    std::vector<std::string> linhas;
    for (std::size_t i = 0, f; (f = j.saida.find('\n', i)) != std::string::npos; i = f + 1)
        linhas.push_back(j.saida.substr(i, f - i));
    ASSERT_EQ(linhas.size(), 3u) << j.saida;
    EXPECT_NE(linhas[0].find(R"j("resultado":"valido","mensagem":"O Percurso informado é VÁLIDO !")j"), std::string::npos);
    EXPECT_NE(linhas[0].find(assinatura), std::string::npos) << linhas[0];
    EXPECT_NE(linhas[1].find(R"j("resultado":"invalido","mensagem":"O campo /MDFe/infMDFe/ide/serie (linha 3) não segue o esquema do MDF-e: o valor \"001\" não segue o formato que o leiaute exige (0|[1-9]{1}[0-9]{0,2}).")j"),
              std::string::npos) << linhas[1];
    EXPECT_NE(linhas[1].find(R"j("cStat":225,"xMotivo":"Rejeição: Falha no Schema XML do MDF-e [Element '{http://www.portalfiscal.inf.br/mdfe}serie': [facet 'pattern'] The value '001' is not accepted by the pattern '0|[1-9]{1}[0-9]{0,2}'.]"},{"regra":"esquema_do_modal","mensagem":"O campo /MDFe/infMDFe/infModal/rodo/x (linha 7) não segue o esquema do modal: o elemento não é esperado aqui: o leiaute espera infANTT, veicTracao nesta posição.","cStat":580,)j"),
              std::string::npos) << linhas[1];
    EXPECT_NE(linhas[2].find(R"j("problemas":[{"regra":"percurso",)j"), std::string::npos) << linhas[2];
    EXPECT_EQ(j.erro, "3 documento(s): 1 válido(s), 2 inválido(s), 0 não verificado(s), 0 erro(s); regras desrespeitadas: "
                      "percurso 1, municipio_descarregamento 1, esquema 1, esquema_do_modal 1\n");
    const Execucao t = Executa({"xml", "--so-percurso", "b-serie.xml"}, pasta);
    EXPECT_EQ(t.saida, "b-serie.xml: " + kValido + "\n");
    // Signed by xmlsec1 (tests/mdfe/assina-com-xmlsec1.sh), then one cent changed.
    std::ifstream f(fs::path(FIXTURES_DIR) / "assinado-xmlsec1.xml", std::ios::binary);
    std::string assinado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    Escreve("d-assinado.xml", assinado);
    Escreve("e-editado.xml", assinado.replace(assinado.find("<vCarga>1000.00"), 15, "<vCarga>1000.01"));
    const Execucao a = Executa({"xml", "--documento", "--data", "2026-12-20", "d-assinado.xml", "e-editado.xml"}, pasta);
    EXPECT_EQ(a.saida.substr(0, a.saida.find('\n') + 1), "d-assinado.xml: " + kValido + "\n");
    EXPECT_NE(a.saida.find("e-editado.xml: O conteúdo de infMDFe mudou depois de assinado: o resumo (DigestValue) "
                           "calculado é \""),
              std::string::npos)
        << a.saida;
    const Execucao aj = Executa({"xml", "--documento", "--data", "2026-12-20", "--json", "d-assinado.xml"}, pasta);
    EXPECT_EQ(aj.saida.find("avisos"), std::string::npos) << aj.saida;
}

TEST_F(PastaTemporaria, SoProblemasEResumoNoFim)
{
    Escreve("a.xml", MdfeCom("RS", "SC", ""));
    Escreve("b.xml", MdfeCom("RS", "AC", ""));
    Escreve("c.xml", "<x/>");
    Escreve("d.xml", MdfeCom("RS", "AM", "", "2"));
    const Execucao t = Executa({"xml", "--so-percurso", "--problemas", "--resumo", "."}, pasta);
    const std::string resumo = "4 documento(s): 1 válido(s), 1 inválido(s), 1 não verificado(s), 1 erro(s); regras "
                               "desrespeitadas: percurso 1";
    EXPECT_EQ(t.saida, "./b.xml: A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário "
                       "informar o Percurso.\n./c.xml: " + kNaoEhMdfe + "\n" + resumo + "\n");
    EXPECT_EQ(t.erro, resumo + "\n");
    EXPECT_EQ(t.codigo, 2);
    const Execucao j = Executa({"xml", "--so-percurso", "--json", "--problemas", "--resumo", "a.xml", "d.xml"}, pasta);
    EXPECT_EQ(j.saida, R"j({"versao_saida":1,"resumo":{"documentos":2,"validos":1,"invalidos":0,"nao_verificados":1,"erros":0,"regras":{"percurso":0,"leiaute_percurso":0,"municipio_carregamento":0,"municipio_descarregamento":0,"descarregamento_duplicado":0,"leiaute_municipios":0,"municipio_carregamento_inexistente":0,"carregamento_duplicado":0,"municipio_descarregamento_inexistente":0,"carregamento_posterior":0,"placa":0,"mdfe_referenciado":0,"manifesto_em_aberto":0,"esquema":0,"esquema_do_modal":0,"assinatura":0,"documento":0}}})j"
                       "\n");
    EXPECT_EQ(j.codigo, 0);
}

TEST_F(PastaTemporaria, PastaSemDocumentoEErroEPastaFundaLida)
{
    fs::create_directories(pasta / "vazia");
    Escreve("vazia/leia-me.txt", "nada");
    const Execucao v = Executa({"xml", "--so-percurso", "vazia"}, pasta);
    EXPECT_EQ(v.erro.substr(0, v.erro.find('\n') + 1), "trevandor-percurso: nenhum documento em vazia\n");
    EXPECT_EQ(v.codigo, 2);
    // A path longer than the system takes: the walk opens each folder in the
    // one above, so the document at the bottom is read all the same.
    fs::create_directories(pasta / "funda");
    int fd = open((pasta / "funda").c_str(), O_RDONLY | O_DIRECTORY);
    const std::string nome(200, 'n');
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(mkdirat(fd, nome.c_str(), 0700), 0);
        const int proximo = openat(fd, nome.c_str(), O_RDONLY | O_DIRECTORY);
        close(fd);
        fd = proximo;
    }
    const std::string documento = MdfeCom("RS", "SC", "");
    const int arquivo = openat(fd, "fundo.xml", O_WRONLY | O_CREAT, 0600);
    ASSERT_EQ(write(arquivo, documento.data(), documento.size()), static_cast<ssize_t>(documento.size()));
    close(arquivo);
    close(fd);
    const Execucao r = Executa({"xml", "--so-percurso", "funda"}, pasta);
    std::string caminho = "funda";
    for (int i = 0; i < 25; ++i)
        caminho += "/" + nome;
    EXPECT_EQ(r.saida, caminho + "/fundo.xml: " + kValido + "\n") << r.erro;
    EXPECT_EQ(r.codigo, 0);
    // remove_all cannot reach that deep either; undo it a level at a time.
    const std::function<void(int, int)> remove = [&](int pai, int niveis) {
        const int fd = openat(pai, nome.c_str(), O_RDONLY | O_DIRECTORY);
        if (niveis > 1)
            remove(fd, niveis - 1);
        if (niveis == 1)
            unlinkat(fd, "fundo.xml", 0);
        close(fd);
        EXPECT_EQ(unlinkat(pai, nome.c_str(), AT_REMOVEDIR), 0);
    };
    const int funda = open((pasta / "funda").c_str(), O_RDONLY | O_DIRECTORY);
    remove(funda, 25);
    close(funda);
}

TEST_F(PastaTemporaria, FifoNaLinhaDeComandoEhLidoDentroDePastaNao)
{
    const fs::path fifo = pasta / "lote.xml";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(pasta / "d");
    ASSERT_EQ(mkfifo((pasta / "d/parado.xml").c_str(), 0600), 0);
    const pid_t escritor = fork();
    if (escritor == 0) {
        std::ofstream(fifo, std::ios::binary) << MdfeCom("RS", "SC", "");
        _exit(0);
    }
    const Execucao r = Executa({"xml", "--so-percurso", "lote.xml", "d"}, pasta);
    int status = 0;
    waitpid(escritor, &status, 0);
    EXPECT_EQ(r.saida, "lote.xml: " + kValido + "\nd/parado.xml: erro: é um FIFO (pipe nomeado): dentro de pastas não é aberto\n");
    EXPECT_EQ(r.codigo, 2);
}

// Progress goes to the terminal on standard error only when the answers go
// elsewhere; on the same terminal it would be left in front of them.
TEST_F(PastaTemporaria, ProgressoNuncaNoMesmoTerminalDasRespostas)
{
    for (int i = 0; i < 300; ++i)
        Escreve("m/" + std::to_string(1000 + i) + ".xml", MdfeCom("RS", "SC", ""));
    Escreve("script.sh", std::string("exec '") + PROGRAMA + "' xml --so-percurso -j 2 m");
    Escreve("script-arquivo.sh", std::string("exec '") + PROGRAMA + "' xml --so-percurso -j 2 m >saida.txt");
    const auto sob = [&](const char* roteiro) {
        const fs::path registro = pasta / "tty.txt";
        const std::string cmd = "cd '" + pasta.string() + "' && script -qec 'sh " + roteiro + "' '" + registro.string()
            + "' </dev/null >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << roteiro;
        std::ifstream f(registro, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    };
    const std::string mesmo = sob("script.sh");
    EXPECT_EQ(mesmo.find("documentos"), std::string::npos);
    EXPECT_NE(mesmo.find("m/1299.xml: " + kValido), std::string::npos);
    const std::string separado = sob("script-arquivo.sh");
    EXPECT_NE(separado.find("300/300 documentos"), std::string::npos) << separado;
}

// montar --documentos: the cargo's invoices in a folder become the
// manifests, with their keys and totals; a cancelled one and a copy are
// said beside them; NF-e and CT-e together are an error that names them.
TEST_F(PastaTemporaria, MontarPelosDocumentos)
{
    TNfe a, b, cancelada;
    a.Chave = Chave("55", 1);
    b.Chave = Chave("55", 2);
    b.Emitente = "4305108";
    b.Destinatario = "3550308";
    b.VNF = "2500.50";
    b.Pesos = {"1000.000", "500.250"};
    cancelada.Chave = Chave("55", 3);
    Escreve("notas/a.xml", Nfe(a));
    Escreve("notas/b.xml", Nfe(b));
    Escreve("notas/c.xml", Nfe(cancelada));
    Escreve("notas/c-cancelamento.xml", Cancelamento(false, cancelada.Chave, "110111", "135"));
    Escreve("notas/copia.xml", Nfe(a));
    const Execucao r = Executa({"montar", "--documentos", "notas"}, pasta);
    EXPECT_EQ(r.codigo, 0) << r.erro;
    EXPECT_EQ(r.saida.rfind("MDF-e 1 de 2: RS → PR · ≈ ", 0), 0u) << r.saida;
    EXPECT_NE(r.saida.find("  Documentos: 1 NF-e · R$ 1.500,00 · 100,5 kg\n    4106902 Curitiba: " + a.Chave + "\n"),
              std::string::npos)
        << r.saida;
    EXPECT_NE(r.saida.find("\nMDF-e 2 de 2: RS → SP · ≈ "), std::string::npos) << r.saida;
    EXPECT_NE(r.saida.find("  Documentos: 1 NF-e · R$ 2.500,50 · 1.500,25 kg\n"), std::string::npos) << r.saida;
    EXPECT_EQ(r.erro, "notas/c.xml: posto de lado: NF-e cancelada por um evento na mesma pasta: " + cancelada.Chave
                          + "\nnotas/copia.xml: aviso: a chave " + a.Chave + " já veio noutro arquivo; entra uma vez\n");

    const Execucao j = Executa({"montar", "--documentos", "notas", "--json"}, pasta);
    EXPECT_EQ(j.codigo, 0);
    EXPECT_EQ(j.erro, "");
    for (const std::string& trecho : {std::string("{\"versao_saida\":1,\"tpEmit\":\"2\",\"manifestos\":[{\"ufIni\":\"RS\""),
                                     std::string("\"tot\":{\"qNFe\":1,\"vCarga\":\"2500.50\",\"cUnid\":\"01\",\"qCarga\":\"1500.2500\"}"),
                                     "\"documentos\":[{\"municipio\":\"4106902\",\"chaves\":[\"" + a.Chave + "\"]}]",
                                     std::string("\"postos_de_lado\":[{\"arquivo\":\"notas/c.xml\",")})
        EXPECT_NE(j.saida.find(trecho), std::string::npos) << trecho << "\n" << j.saida;

    const Execucao x = Executa({"montar", "--documentos", "notas/a.xml", "--xml"}, pasta);
    EXPECT_EQ(x.codigo, 0);
    EXPECT_NE(x.saida.find("<infNFe>\n      <chNFe>" + a.Chave + "</chNFe>\n    </infNFe>"), std::string::npos) << x.saida;
    EXPECT_NE(x.saida.find("<tot>\n  <qNFe>1</qNFe>\n  <vCarga>1500.00</vCarga>"), std::string::npos) << x.saida;

    TCte t;
    Escreve("notas/t.xml", Cte(t));
    const Execucao misturada = Executa({"montar", "--documentos", "notas"}, pasta);
    EXPECT_EQ(misturada.codigo, 2);
    EXPECT_EQ(misturada.saida, "");
    EXPECT_NE(misturada.erro.find("trevandor-percurso: A pasta tem NF-e e CT-e: um MDF-e relaciona um só tipo (638, "
                                  "639); monte uma carga de cada vez. NF-e: notas/a.xml, notas/b.xml; CT-e: notas/t.xml.\n"),
              std::string::npos)
        << misturada.erro;
}

// The fragments of the made-up cargo (tools/carga-exemplo.py), to the byte:
// what a dispatcher pastes into the emitter. The round trip in
// tests/documento proves that such fragments make a valid manifest.
TEST(Montar, FragmentosDaCargaDeExemplo)
{
    const fs::path notas = fs::path(FIXTURES_DIR).parent_path() / "carga/notas";
    std::vector<std::string> args{"montar", "--xml", "--documentos"};
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(notas))
        if (e.path().extension() == ".xml")
            nomes.push_back(e.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    args.insert(args.end(), nomes.begin(), nomes.end());
    const Execucao r = Executa(args, notas);
    std::ifstream f(notas.parent_path() / "notas-montar-xml.txt", std::ios::binary);
    const std::string esperado((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(esperado.empty());
    EXPECT_EQ(r.saida, esperado);
    EXPECT_EQ(r.codigo, 0) << r.erro;
}

} // namespace

// The example folder of authorised manifests and events, at a fixed date:
// the open ones oldest first, the events that contradict the folder, and
// what was set aside named on standard error.
TEST(Abertos, PastaDeExemploEmTextoEJson)
{
    const fs::path testes = fs::path(FIXTURES_DIR).parent_path();
    const Execucao r = Executa({"abertos", "--data", "2026-12-16", "abertos"}, testes);
    EXPECT_EQ(r.saida,
              "abertos/a-aberto-ha-36-dias.xml: aberto há 36 dias: MDF-e 43261199999999000191580010000000011000000017 "
              "(série 1, nº 1), CNPJ 99999999000191, placa TST1A23, RS → SC → PR → SP, autorizado em "
              "2026-11-10T08:00:00-03:00; já causa 462 e 686.\n"
              "abertos/h-carregamento-posterior.xml: aberto há 11 dias: MDF-e "
              "43261199999999000191580010000000081000000085 (série 1, nº 8), CNPJ 99999999000191, placa TST8H90, RS → "
              "RS, autorizado em 2026-12-05T08:00:00-03:00; já causa 462 e 712.\n"
              "abertos/e-aberto-protocolo-errado.xml: aberto há 8 dias: MDF-e "
              "43261199999999000191580010000000051000000059 (série 1, nº 5), CNPJ 99999999000191, placa TST1A23, RS → "
              "SC → PR, autorizado em 2026-12-08T08:00:00-03:00; já causa 462.\n"
              "abertos/i-recente-cpf.xml: aberto há 2 dias: MDF-e 43261200099999999999580010000000091000000097 (série "
              "1, nº 9), CPF 99999999999, placa TST9I01, RS → SC, autorizado em 2026-12-14T08:00:00-03:00.\n"
              "abertos/d-encerramento-de-novo.xml: encerramento de 43261199999999000191580010000000041000000043: 631: O "
              "evento de encerramento com nSeqEvento 1 já foi registrado, em \"abertos/d-encerramento.xml\".\n"
              "abertos/d-encerramento-de-novo.xml: encerramento de 43261199999999000191580010000000041000000043: 609: O "
              "MDF-e já estava encerrado, pelo evento em \"abertos/d-encerramento.xml\".\n"
              "abertos/e-encerramento-outro-protocolo.xml: encerramento de "
              "43261199999999000191580010000000051000000059: 222: O protocolo no evento, \"943260000099999\", não é o da "
              "autorização do MDF-e, \"943260000000005\".\n");
    EXPECT_EQ(r.erro,
              "abertos/f-encerramento-de-outra-pasta.xml: posto de lado: evento de um MDF-e que não está na pasta: "
              "43261199999999000191580010000000991000000993\n"
              "abertos/g-rejeitado.xml: posto de lado: MDF-e não autorizado (cStat 611)\n"
              "abertos/j-outro-documento.xml: posto de lado: não é um MDF-e nem um evento de MDF-e\n"
              "15 arquivo(s): 7 MDF-e autorizado(s) (4 em aberto, 2 encerrado(s), 1 cancelado(s)), 5 evento(s) desses "
              "MDF-e, 2 que contradiz(em) a pasta; postos de lado: 1 MDF-e não autorizado(s), 1 evento(s) de MDF-e fora "
              "da pasta, 1 outro(s) documento(s); 0 erro(s); data de referência 2026-12-16\n");
    EXPECT_EQ(r.codigo, 1);

    const Execucao j = Executa({"abertos", "--json", "-j", "3", "--data", "2026-12-16", "abertos"}, testes);
    EXPECT_EQ(j.codigo, 1);
    EXPECT_EQ(std::count(j.saida.begin(), j.saida.end(), '\n'), 9); // 4 open, 2 events, 3 set aside
    // The files set aside are answers in JSON too, after the others.
    EXPECT_NE(j.saida.find("\n{\"versao_saida\":1,\"arquivo\":\"abertos/g-rejeitado.xml\",\"posto_de_lado\":"
                           "\"nao_autorizado\",\"mensagem\":\"MDF-e não autorizado (cStat 611)\"}\n"),
              std::string::npos)
        << j.saida;
    EXPECT_EQ(j.erro.substr(0, 15), "15 arquivo(s): ");
    EXPECT_EQ(j.saida.substr(0, j.saida.find('\n')),
              R"j({"versao_saida":1,"arquivo":"abertos/a-aberto-ha-36-dias.xml","chave":"43261199999999000191580010000000011000000017","serie":"1","numero":"1","cnpj":"99999999000191","tpEmit":"1","placa":"TST1A23","ufIni":"RS","ufFim":"SP","percurso":["SC","PR"],"modal":1,"dhRecbto":"2026-11-10T08:00:00-03:00","nProt":"943260000000001","dias_em_aberto":36,"bloqueios":[{"cStat":462,"xMotivo":"Rejeição: Existe MDF-e não encerrado há mais de 5 dias para placa com até 2 UF de percurso informadas [chMDFe: 43261199999999000191580010000000011000000017][nProt:943260000000001]","mensagem":"Aberto há 36 dias (mais de 5), com até 2 UF de percurso: bloqueia novos MDF-e da placa \"TST1A23\" do mesmo CNPJ base 99999999."},{"cStat":686,"xMotivo":"Rejeição: Existe MDF-e não encerrado há mais de 30 dias para o emitente [chMDFe: 43261199999999000191580010000000011000000017][nProt:943260000000001]","mensagem":"Aberto há 36 dias (mais de 30): bloqueia novos MDF-e rodoviários do CNPJ 99999999000191."}]})j");
}

TEST_F(PastaTemporaria, AbertosSaida0SemAbertosE2ComErro)
{
    const fs::path exemplo = fs::path(FIXTURES_DIR).parent_path() / "abertos";
    for (const char* nome : {"b-encerrado.xml", "b-encerramento.xml", "c-cancelado.xml", "c-cancelamento.xml"})
        fs::copy_file(exemplo / nome, pasta / nome);
    Execucao r = Executa({"abertos", "."}, pasta);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.codigo, 0) << r.erro;
    Escreve("quebrado.xml", "<mdfeProc");
    r = Executa({"abertos", "."}, pasta);
    EXPECT_EQ(r.saida, "./quebrado.xml: erro: XML malformado na linha 1, coluna 10: marca de abertura malformada "
                       "[Couldn't find end of Start Tag mdfeProc line 1]\n");
    EXPECT_EQ(r.codigo, 2);
    // A folder that cannot be read whole is no ground to refuse a manifest.
    r = Executa({"xml", "--so-percurso", "--abertos", ".", FIXTURES_DIR "/bom.xml"}, pasta);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.codigo, 2);
}

// Before sending: the new manifest gets the authority's rejections from the
// folder's open manifests, after its own problems; without --abertos, xml
// is unchanged.
TEST(Abertos, NovoManifestoContraAPasta)
{
    const fs::path testes = fs::path(FIXTURES_DIR).parent_path();
    const Execucao r = Executa({"xml", "--so-percurso", "--abertos", "abertos", "--data", "2026-12-16", "mdfe/novo-mesma-placa.xml"}, testes);
    EXPECT_EQ(r.saida, "mdfe/novo-mesma-placa.xml: O MDF-e 43261199999999000191580010000000011000000017, de "
                       "\"abertos/a-aberto-ha-36-dias.xml\", está aberto com a mesma placa, \"TST1A23\", o mesmo tipo "
                       "de emitente e a mesma UF final (SP): encerre-o antes.\n");
    EXPECT_EQ(r.codigo, 1);
    const Execucao j = Executa({"xml", "--so-percurso", "--json", "--abertos", "abertos", "--data", "2026-12-16", "mdfe/novo-mesma-placa.xml"},
                               testes);
    for (const char* trecho : {R"("cStat":611,"xMotivo":"Rejeição: Existe MDF-e não encerrado para esta placa, tipo de emitente e UF descarregamento [chMDFe: 43261199999999000191580010000000011000000017][nProt:943260000000001]")",
                               R"("cStat":686,)", R"("cStat":462,)"})
        EXPECT_NE(j.saida.find(trecho), std::string::npos) << trecho;
    EXPECT_LT(j.saida.find(R"("cStat":686,)"), j.saida.find(R"("cStat":462,)"));
    // Ten days earlier the first manifest was open for 26 days: no 686.
    const Execucao antes = Executa({"xml", "--so-percurso", "--json", "--abertos", "abertos", "--data", "2026-12-06", "mdfe/novo-mesma-placa.xml"},
                                   testes);
    EXPECT_EQ(antes.saida.find(R"("cStat":686,)"), std::string::npos);
    EXPECT_EQ(Executa({"xml", "--so-percurso", "mdfe/novo-mesma-placa.xml"}, testes).codigo, 0);
}

// A folder that lies: a closing whose receipt is another event's closes
// nothing, so the new manifest of the same plate is blocked (611); a link in
// the folder is named, and xml --abertos refuses a folder it cannot read
// whole, as an error of the folder, not of its use.
TEST_F(PastaTemporaria, PastaQueMenteNaoEncerraNemSomeComLinks)
{
    const fs::path testes = fs::path(FIXTURES_DIR).parent_path();
    const auto le = [](const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    const auto troca = [](std::string s, const std::string& de, const std::string& para) {
        return s.replace(s.find(de), de.size(), para);
    };
    const std::string encerramento = le(testes / "abertos/b-encerramento.xml");
    Escreve("novo.xml", troca(le(testes / "mdfe/novo-mesma-placa.xml"), "TST1A23", "TST2B34"));
    Escreve("pasta/b-encerrado.xml", le(testes / "abertos/b-encerrado.xml"));
    const std::vector<std::string> xml{"xml", "--so-percurso", "--abertos", "pasta", "--data", "2026-12-16", "novo.xml"};

    Escreve("pasta/b-encerramento.xml", encerramento);
    Execucao r = Executa(xml, pasta);
    EXPECT_EQ(r.codigo, 0) << r.saida << r.erro; // closed: nothing blocks it

    for (const auto& [de, para] : {std::pair{"<tpEvento>110112</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>",
                                             "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"},
                                   std::pair{"<cUF>35</cUF><cMun>3550308</cMun>", ""}}) {
        Escreve("pasta/b-encerramento.xml", troca(encerramento, de, para));
        r = Executa(xml, pasta);
        EXPECT_EQ(r.codigo, 1) << para;
        EXPECT_NE(r.saida.find("está aberto com a mesma placa, \"TST2B34\""), std::string::npos) << r.saida;
        const Execucao a = Executa({"abertos", "--data", "2026-12-16", "pasta"}, pasta);
        EXPECT_EQ(a.codigo, 1);
        EXPECT_EQ(a.saida.rfind("pasta/b-encerrado.xml: aberto há ", 0), 0u) << a.saida;
        EXPECT_EQ(a.erro.rfind("pasta/b-encerramento.xml: posto de lado: o ", 0), 0u) << a.erro;
    }

    // The closing behind a link: named in both commands, never followed.
    fs::remove(pasta / "pasta/b-encerramento.xml");
    Escreve("fora/b-encerramento.xml", encerramento);
    fs::create_symlink(pasta / "fora/b-encerramento.xml", pasta / "pasta/b-encerramento.xml");
    const std::string linha = "pasta/b-encerramento.xml: erro: é um link simbólico (dentro de pastas, links não são "
                              "seguidos)\n";
    r = Executa(xml, pasta);
    EXPECT_EQ(r.codigo, 2);
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(r.erro, "trevandor-percurso: " + linha
                          + "trevandor-percurso: a pasta de --abertos tem arquivos que não puderam ser lidos; nada foi "
                            "conferido\n");
    const Execucao a = Executa({"abertos", "--data", "2026-12-16", "pasta"}, pasta);
    EXPECT_EQ(a.codigo, 2);
    EXPECT_NE(a.saida.find(linha), std::string::npos) << a.saida;
    const Execucao lote = Executa({"xml", "pasta"}, pasta);
    EXPECT_NE(lote.saida.find(linha), std::string::npos) << lote.saida;

    // A name that is not UTF-8 keeps its bytes, as xml --json does.
    fs::remove(pasta / "pasta/b-encerramento.xml");
    fs::rename(pasta / "pasta/b-encerrado.xml", pasta / "pasta/b-\xff.xml");
    const Execucao j = Executa({"abertos", "--json", "--data", "2026-12-16", "pasta"}, pasta);
    EXPECT_NE(j.saida.find("\"arquivo\":\"pasta/b-\xef\xbf\xbd.xml\",\"arquivoBytes\":\"cGFzdGEvYi3/LnhtbA==\",\"chave\""),
              std::string::npos)
        << j.saida;
}

