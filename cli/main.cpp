// trevandor-percurso: checks MDF-e routes from the command line and inside
// MDF-e XML files, and suggests the shortest routes. Only reads.

#include "abertos/Datas.h"
#include "cli/Abertos.h"
#include "cli/Lote.h"
#include "print/Abertos.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"
#include "print/Resumo.h"
#include "print/Sugestoes.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugerePercursos.h"
#include "trip/SugereRotas.h"

#include <CLI/CLI.hpp>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kValido = 0;
constexpr int kInvalido = 1;
constexpr int kErro = 2;

constexpr const char* kPrograma = "trevandor-percurso";
constexpr std::size_t kSemCorte = std::numeric_limits<std::size_t>::max();

// Standard output, every write checked: a script must not take a cut or
// lost answer for a complete one.
class TSaida {
public:
    bool Escreve(std::string_view s)
    {
        if (Falhou)
            return false;
        if (std::fwrite(s.data(), 1, s.size(), stdout) != s.size())
            Registra();
        return !Falhou;
    }
    bool Descarrega()
    {
        if (!Falhou && std::fflush(stdout) != 0)
            Registra();
        return !Falhou;
    }
    // Flushes and closes; the exit code, or kErro with a message on failure.
    int Termina(int codigo)
    {
        Descarrega();
        if (std::fclose(stdout) != 0 && !Falhou)
            Registra();
        if (!Falhou)
            return codigo;
        std::fprintf(stderr, "%s: não foi possível escrever na saída padrão: %s\n", kPrograma, Motivo(Errno).c_str());
        return kErro;
    }

private:
    static std::string Motivo(int e)
    {
        switch (e) {
        case ENOSPC: return "sem espaço no dispositivo";
        case EPIPE: return "a saída foi fechada";
        case EBADF: return "a saída padrão está fechada";
        case EIO: return "erro de entrada e saída";
        case EFBIG: return "arquivo grande demais";
#ifdef EDQUOT
        case EDQUOT: return "cota de disco excedida";
#endif
        default: return "errno " + std::to_string(e);
        }
    }

    void Registra()
    {
        Falhou = true;
        Errno = errno;
    }
    bool Falhou = false;
    int Errno = 0;
};

TSaida gSaida;

int ErroDeUso(const std::string& texto)
{
    std::fprintf(stderr, "%s: %s\nUse --help para ver o uso.\n", kPrograma, texto.c_str());
    return kErro;
}

void Maiusculas(std::vector<std::string*> siglas)
{
    for (std::string* s : siglas)
        *s = SiglaDigitada(std::move(*s));
}

int Verificar(std::string ini, std::string fim, std::vector<std::string> percurso)
{
    std::vector<std::string*> siglas{&ini, &fim};
    for (std::string& s : percurso)
        siglas.push_back(&s);
    Maiusculas(siglas);
    const TVeredito v = JulgaPercurso(ini, fim, percurso);
    if (v.Resultado == TResultado::Erro)
        return ErroDeUso(v.Mensagem.Exibida());
    // The first line is the answer, always; the advice about roads follows.
    std::string linhas = LinhaDoPercurso(v) + '\n';
    if (const std::string avisos = LinhaDeAvisos(v); !avisos.empty())
        linhas += avisos + '\n';
    gSaida.Escreve(linhas);
    return gSaida.Termina(v.Resultado == TResultado::Valido ? kValido : kInvalido);
}

int Sugerir(std::string ini, std::string fim, bool emJson, bool detalhes)
{
    Maiusculas({&ini, &fim});
    if (const std::optional<TMensagem> desconhecida = ConfereSiglas(ini, fim))
        return ErroDeUso(desconhecida->Exibida());
    const std::vector<TRota> rotas = SugereRotas(ini, fim);
    gSaida.Escreve(emJson ? JsonDasSugestoes(ini, fim, SugerePercursos(ini, fim), rotas) + '\n'
                          : TextoDasRotas(rotas, detalhes));
    // Neighbours with no road take the empty route, an empty line that says
    // nothing: the warning goes beside it, on standard error, so that a
    // reader of the lines gets routes alone.
    if (!emJson && !detalhes && rotas.size() == 1 && rotas[0].Percurso.empty() && !rotas[0].Avisos.empty()) {
        std::vector<std::string> avisos;
        for (const TAvisoDeTravessia& a : rotas[0].Avisos)
            avisos.push_back(a.Texto);
        std::fprintf(stderr, "%s\n", FraseDeAtencao(avisos).c_str());
    }
    return gSaida.Termina(kValido);
}

int Montar(const std::vector<std::string>& carregamento, const std::vector<std::string>& descarregamento, bool emJson,
           bool emXml)
{
    const TMontagem m = Monta(carregamento, descarregamento);
    if (m.Erro)
        return ErroDeUso(m.Erro->Mensagem.Exibida());
    gSaida.Escreve(emJson ? JsonDaMontagem(m) + '\n' : emXml ? XmlDaMontagem(m) : TextoDaMontagem(m));
    return gSaida.Termina(kValido);
}

// Progress goes to a terminal on standard error, and never to the terminal
// the answers are written to, where it would mix with them.
bool MostraProgresso()
{
#ifdef _WIN32
    return _isatty(2) && !_isatty(1);
#else
    if (!::isatty(STDERR_FILENO))
        return false;
    if (!::isatty(STDOUT_FILENO))
        return true;
    struct stat saida {}, erro {};
    return ::fstat(STDOUT_FILENO, &saida) == 0 && ::fstat(STDERR_FILENO, &erro) == 0 && saida.st_rdev != erro.st_rdev;
#endif
}


void NenhumDocumento(const std::string& pasta)
{
    std::fprintf(stderr, "%s: nenhum documento em %s\n", kPrograma, ParaExibir(pasta, kSemCorte).c_str());
}

// The folder's open manifests, oldest first, then the events that
// contradict it and the files that could not be read.
int Abertos(const std::vector<std::string>& caminhos, bool json, unsigned tarefas, long long dia)
{
    std::vector<std::string> semDocumentos;
    const TCarteira c = LeCarteira(caminhos, tarefas, dia, semDocumentos);
    for (const std::string& pasta : semDocumentos)
        NenhumDocumento(pasta);
    std::string saida;
    for (const TManifestoAberto& a : c.Abertos)
        saida += (json ? JsonDoAberto(a) : LinhaDoAberto(a)) + '\n';
    for (const TEventoContraditorio& e : c.Contraditorios)
        saida += (json ? JsonDoContraditorio(e) : LinhasDoContraditorio(e)) + '\n';
    for (const auto& [arquivo, erro] : c.Erros)
        saida += (json ? JsonDoErro(arquivo, erro) : LinhaDoErro(arquivo, erro)) + '\n';
    if (!gSaida.Escreve(saida))
        return gSaida.Termina(kErro);
    for (const TIgnorado& i : c.Ignorados)
        std::fprintf(stderr, "%s\n", LinhaDoIgnorado(i).c_str());
    std::fprintf(stderr, "%s\n", ResumoDaCarteira(c, dia).c_str());
    if (!c.Erros.empty() || !semDocumentos.empty())
        return gSaida.Termina(kErro);
    return gSaida.Termina(c.Abertos.empty() ? kValido : kInvalido);
}

int Xml(const std::vector<std::string>& caminhos, const TOpcoesDoLote& o, bool resumo)
{
    const bool terminal = MostraProgresso();
    bool progresso = false;
    TSaidaDoLote saida;
    saida.SemDocumentos = NenhumDocumento;
    saida.Escreve = [](const std::string& bloco) { return gSaida.Escreve(bloco) && gSaida.Descarrega(); };
    saida.Progresso = [&](std::size_t feitos, std::size_t total) {
        if (!terminal || total < 200 || (feitos % 256 != 1 && feitos != total))
            return;
        progresso = true;
        std::fprintf(stderr, "\r%zu/%zu documentos", feitos, total);
    };
    const TFimDoLote fim = RodaLote(caminhos, o, saida);
    if (progresso)
        std::fprintf(stderr, "\r\033[K");
    if (!fim.Escreveu)
        return gSaida.Termina(kErro);

    std::fprintf(stderr, "%s\n", ResumoEmTexto(fim.Resumo).c_str());
    if (resumo)
        gSaida.Escreve((o.Json ? ResumoEmJson(fim.Resumo) : ResumoEmTexto(fim.Resumo)) + '\n');
    int codigo = kValido;
    if (fim.Resumo.Por[static_cast<std::size_t>(TResultado::Erro)] > 0 || fim.PastaSemDocumentos)
        codigo = kErro;
    else if (fim.Resumo.Por[static_cast<std::size_t>(TResultado::Invalido)] > 0)
        codigo = kInvalido;
    return gSaida.Termina(codigo);
}

void Portugues(CLI::App& app)
{
    auto f = app.get_formatter();
    f->label("Usage", "Uso");
    f->label("OPTIONS", "OPÇÕES");
    f->label("SUBCOMMAND", "SUBCOMANDO");
    f->label("SUBCOMMANDS", "SUBCOMANDOS");
    f->label("Positionals", "Argumentos");
    f->label("REQUIRED", "OBRIGATÓRIO");
    f->label("TEXT", "TEXTO");
    f->column_width(30);
    app.option_defaults()->group("Opções");
}

constexpr const char* kUsoVerificar = "trevandor-percurso verificar INI FIM [UF ...]";
constexpr const char* kUsoSugerir = "trevandor-percurso sugerir [--json] [--detalhes] INI FIM";
constexpr const char* kUsoXml = "trevandor-percurso xml [--json] [--problemas] [--resumo] [--documento] [-j N] "
                                "[--abertos PASTA [--data AAAA-MM-DD]] CAMINHO ...";
constexpr const char* kUsoAbertos = "trevandor-percurso abertos [--json] [--data AAAA-MM-DD] [-j N] CAMINHO ...";

// CLI11 words its parse errors in English; the user reads Portuguese, so
// every kind of parse error gets our own words.
std::string MotivoDoErroDeUso(const CLI::ParseError& e, const CLI::App& app, const CLI::App* sub)
{
    const char* uso = nullptr;
    if (sub)
        uso = sub->get_name() == "verificar" ? kUsoVerificar
            : sub->get_name() == "sugerir"   ? kUsoSugerir
            : sub->get_name() == "abertos"   ? kUsoAbertos
                                             : kUsoXml;
    const auto extras = [&] {
        std::string lista;
        for (const std::string& x : (sub ? sub : &app)->remaining())
            lista += (lista.empty() ? "" : " ") + ParaExibir(x);
        return lista;
    };
    if (!sub && !app.remaining().empty())
        return "subcomando desconhecido: " + extras() + " (use verificar, sugerir, xml ou abertos)";
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (!sub)
            return "falta o subcomando: verificar, sugerir, xml ou abertos";
        return std::string("faltam argumentos; uso: ") + uso;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && sub)
        return "argumento a mais ou opção desconhecida: " + extras() + "; uso: " + uso;
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) || dynamic_cast<const CLI::ConversionError*>(&e)
        || dynamic_cast<const CLI::ValidationError*>(&e))
        return std::string("opção sem o valor que espera ou com valor onde não cabe; uso: ") + (uso ? uso : kUsoXml);
    return "uso incorreto";
}

#ifdef _WIN32
// Windows hands the command line over in UTF-16; the program works in
// UTF-8, and the console shows UTF-8 once its output code page says so.
std::vector<std::string> ArgumentosEmUtf8()
{
    int n = 0;
    wchar_t** argumentos = CommandLineToArgvW(GetCommandLineW(), &n);
    std::vector<std::string> saida;
    for (int i = 0; argumentos && i < n; ++i) {
        const int tamanho = WideCharToMultiByte(CP_UTF8, 0, argumentos[i], -1, nullptr, 0, nullptr, nullptr);
        std::string a(static_cast<std::size_t>(tamanho > 0 ? tamanho - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, argumentos[i], -1, a.data(), tamanho, nullptr, nullptr);
        saida.push_back(std::move(a));
    }
    LocalFree(argumentos);
    return saida;
}

// The console's code page as the user had it, given back however the
// program ends: returning, exit(), or Ctrl+C.
UINT gPaginaDoConsole = 0;

void RestauraPaginaDoConsole()
{
    if (gPaginaDoConsole != 0)
        SetConsoleOutputCP(gPaginaDoConsole);
}

BOOL WINAPI AoInterromper(DWORD)
{
    RestauraPaginaDoConsole();
    return FALSE; // and the default handler ends the program
}

// UTF-8 out for as long as the program runs, on a console only.
void EscreveEmUtf8NoConsole()
{
    gPaginaDoConsole = GetConsoleOutputCP();
    if (gPaginaDoConsole == 0 || gPaginaDoConsole == CP_UTF8)
        return;
    std::atexit(RestauraPaginaDoConsole);
    SetConsoleCtrlHandler(AoInterromper, TRUE);
    SetConsoleOutputCP(CP_UTF8);
}
#endif

} // namespace

int main(int argc, char** argv)
{
#ifdef _WIN32
    EscreveEmUtf8NoConsole();
    std::vector<std::string> argumentos = ArgumentosEmUtf8();
    std::vector<char*> ponteiros;
    for (std::string& a : argumentos)
        ponteiros.push_back(a.data());
    ponteiros.push_back(nullptr);
    argc = static_cast<int>(argumentos.size());
    argv = ponteiros.data();
#endif
    CLI::App app{"Verifica o percurso de MDF-e (UF inicial, UFs percorridas e UF final) pelas divisas entre as "
                 "UFs, também dentro de arquivos XML de MDF-e, e sugere os percursos mais curtos.",
                 kPrograma};
    Portugues(app);
    app.set_help_flag("-h,--help", "Mostra esta ajuda e sai");
    app.set_version_flag("--version", std::string(kPrograma) + " " TREVANDOR_VERSION, "Mostra a versão e sai");
    app.require_subcommand(1);
    app.footer("Exemplos:\n"
               "  trevandor-percurso verificar RS SP SC PR\n"
               "  trevandor-percurso sugerir --json RS AC\n"
               "  trevandor-percurso xml --json -j 4 notas/ outro.xml\n"
               "  trevandor-percurso montar -c \"Caxias do Sul/RS\" -d Curitiba/PR -d Campinas/SP\n\n"
               "Saída: 0 quando tudo é válido (ou não verificado), 1 quando algum percurso é inválido,\n"
               "2 em erro de leitura de algum documento, de escrita ou de uso.");

    std::string ini, fim;
    std::vector<std::string> percurso;
    CLI::App* verificar = app.add_subcommand(
        "verificar", "Verifica uma viagem: UF inicial, UF final e as UFs do percurso, em ordem.\n"
                     "Um percurso válido que cruza uma divisa sem estrada, ou só por balsa, tem\n"
                     "uma segunda linha: \"Atenção: …\".\n"
                     "Exemplo: trevandor-percurso verificar RS SP SC PR");
    verificar->group("Subcomandos");
    verificar->add_option("INI", ini, "UF inicial")->required()->type_name("UF");
    verificar->add_option("FIM", fim, "UF final")->required()->type_name("UF");
    verificar->add_option("UF", percurso, "UFs percorridas, em ordem")->type_name("UF");

    TOpcoesDoLote opcoes;
    bool resumo = false;
    CLI::App* sugerir = app.add_subcommand(
        "sugerir", "Lista os percursos de INI para FIM, um por linha, o melhor por estrada primeiro:\n"
                   "os que só cruzam rodovias, por km; depois os de rodovia com restrição; depois os que\n"
                   "precisam de balsa ou cruzam divisa sem estrada. Os de menos UFs estão sempre entre eles.\n"
                   "Uma linha vazia quando nenhum percurso é necessário (a mesma UF, ou UFs vizinhas); entre\n"
                   "vizinhas sem estrada, o aviso vai para a saída de erro.\n"
                   "Exemplo: trevandor-percurso sugerir RS AC");
    sugerir->group("Subcomandos");
    sugerir->add_option("INI", ini, "UF inicial")->required()->type_name("UF");
    sugerir->add_option("FIM", fim, "UF final")->required()->type_name("UF");
    sugerir->add_flag("--json", opcoes.Json, "Um objeto JSON em vez de linhas");
    bool detalhes = false;
    sugerir->add_flag("--detalhes", detalhes, "Os km estimados e os avisos de cada percurso");

    std::vector<std::string> caminhos;
    std::string tarefas;
    CLI::App* xml = app.add_subcommand(
        "xml", "Verifica cada MDF-e em arquivos XML, pastas (buscadas por *.xml) ou - (entrada padrão):\n"
               "o percurso, o leiaute do percurso e os municípios de carregamento e descarregamento.\n"
               "Exemplo: trevandor-percurso xml --json notas/");
    xml->group("Subcomandos");
    xml->add_option("CAMINHO", caminhos, "Arquivo, pasta ou -")->required()->type_name("CAMINHO");
    xml->add_flag("--json", opcoes.Json, "Um objeto JSON por documento, um por linha");
    xml->add_flag("--problemas", opcoes.SoProblemas, "Só os documentos inválidos ou com erro (o resumo conta todos)");
    xml->add_flag("--resumo", resumo, "O resumo também na saída padrão, ao fim (um objeto, com --json)");
    bool soPercurso = false;
    xml->add_flag("--so-percurso", soPercurso,
                  "Só o percurso e os municípios, sem o documento inteiro (esquema XML, assinatura, chave,\n"
                  "emitente, documentos, modal rodoviário, QR Code)");
    // The whole document is the default now; the old switch still parses.
    bool documento = false;
    xml->add_flag("--documento", documento)->group("");
    CLI::Option* opcaoTarefas = xml->add_option("-j,--tarefas", tarefas,
                    "Documentos lidos ao mesmo tempo, de 1 a 256 (padrão: os núcleos que o processo pode usar, até 8)")
        ->type_name("N");
    std::vector<std::string> pastaDosAbertos;
    std::string data;
    xml->add_option("--abertos", pastaDosAbertos,
                    "Confere cada MDF-e novo com os MDF-e em aberto nesta pasta (611, 662, 686, 462)")
        ->type_name("PASTA")
        ->allow_extra_args(false);
    CLI::Option* dataDoXml = xml->add_option("--data", data,
                                             "Data de referência para --abertos (padrão: hoje) e data de envio\n"
                                             "para as regras de datas do documento (212, 228, 518 a 520)")
                                 ->type_name("AAAA-MM-DD");

    CLI::App* abertos = app.add_subcommand(
        "abertos", "Lista os MDF-e autorizados ainda em aberto numa pasta de mdfeProc e procEventoMDFe,\n"
                   "o mais antigo primeiro, com os dias em aberto e o bloqueio que já causam (462, 686,\n"
                   "712); e os eventos que contradizem a pasta (609, 218, 222, 614, 615, 631, 636, 689, 461).\n"
                   "Exemplo: trevandor-percurso abertos --data 2026-12-16 autorizados/");
    abertos->group("Subcomandos");
    abertos->add_option("CAMINHO", caminhos, "Arquivo ou pasta")->required()->type_name("CAMINHO");
    abertos->add_flag("--json", opcoes.Json, "Um objeto JSON por MDF-e em aberto, um por linha");
    CLI::Option* dataDosAbertos =
        abertos->add_option("--data", data, "Data de referência (padrão: hoje)")->type_name("AAAA-MM-DD");
    CLI::Option* tarefasDosAbertos = abertos->add_option("-j,--tarefas", tarefas,
                    "Arquivos lidos ao mesmo tempo, de 1 a 256 (padrão: os núcleos que o processo pode usar, até 8)")
        ->type_name("N");

    std::vector<std::string> carregamento, descarregamento;
    bool emXml = false;
    CLI::App* montar = app.add_subcommand(
        "montar", "Monta os MDF-e de uma carga pelos municípios: um por UF de carregamento e UF de\n"
                  "descarregamento, cada um com UF inicial, UF final, municípios e o percurso mais curto\n"
                  "por estrada entre eles, com os km estimados. Cada município é o código IBGE, \"Nome/UF\"\n"
                  "ou o nome, quando só um município o tem; o exterior é 9999999.\n"
                  "Exemplo: trevandor-percurso montar -c \"Porto Alegre/RS\" -d Curitiba/PR -d 3550308");
    montar->group("Subcomandos");
    montar->add_option("-c,--carregamento", carregamento, "Município de carregamento (repita para vários)")
        ->required()
        ->allow_extra_args(false)
        ->type_name("MUNICÍPIO");
    montar->add_option("-d,--descarregamento", descarregamento, "Município de descarregamento (repita para vários)")
        ->required()
        ->allow_extra_args(false)
        ->type_name("MUNICÍPIO");
    CLI::Option* montarJson = montar->add_flag("--json", opcoes.Json, "Um objeto JSON em vez de texto");
    montar->add_flag("--xml", emXml, "Só XML: os trechos de ide e de infDoc de cada MDF-e, prontos para colar")
        ->excludes(montarJson);

    for (CLI::App* sub : {verificar, sugerir, xml, abertos, montar}) {
        Portugues(*sub);
        sub->set_help_flag("-h,--help", "Mostra esta ajuda e sai");
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0)
            return app.exit(e);
        const CLI::App* sub = nullptr;
        for (const CLI::App* s : {verificar, sugerir, xml, abertos, montar})
            if (s->parsed())
                sub = s;
        return ErroDeUso(MotivoDoErroDeUso(e, app, sub));
    }

    if (verificar->parsed())
        return Verificar(ini, fim, percurso);
    if (sugerir->parsed())
        return Sugerir(ini, fim, opcoes.Json, detalhes);
    if (montar->parsed())
        return Montar(carregamento, descarregamento, opcoes.Json, emXml);

    opcoes.Tarefas = TarefasPadrao();
    if (opcaoTarefas->count() > 0 || tarefasDosAbertos->count() > 0) {
        const bool digitos = !tarefas.empty() && tarefas.size() <= 3
            && std::all_of(tarefas.begin(), tarefas.end(), [](char c) { return c >= '0' && c <= '9'; });
        const unsigned long n = digitos ? std::stoul(tarefas) : 0;
        if (n < 1 || n > 256)
            return ErroDeUso("-j espera um número de 1 a 256, não \"" + ParaExibir(tarefas) + "\"");
        opcoes.Tarefas = static_cast<unsigned>(n);
    }
    long long dia = 0;
    if (dataDosAbertos->count() > 0 || dataDoXml->count() > 0) {
        const std::optional<long long> lida = LeData(data);
        if (!lida)
            return ErroDeUso("--data espera uma data AAAA-MM-DD, não \"" + ParaExibir(data) + "\"");
        if (!NaEraDoMdfe(*lida))
            return ErroDeUso("--data espera uma data de " + DataEmTexto(kPrimeiroDiaDoMdfe) + " a "
                             + DataEmTexto(kUltimoDiaDoMdfe) + ", a época do MDF-e, não " + data);
        dia = *lida;
    } else {
        dia = Hoje();
    }
    if (abertos->parsed()) {
        if (std::count(caminhos.begin(), caminhos.end(), "-") > 0)
            return ErroDeUso("abertos lê arquivos e pastas, não a entrada padrão (-)");
        return Abertos(caminhos, opcoes.Json, opcoes.Tarefas, dia);
    }
    if (soPercurso && documento)
        return ErroDeUso("--so-percurso e --documento se excluem");
    opcoes.Documento = !soPercurso;
    if (dataDoXml->count() > 0 && pastaDosAbertos.empty() && soPercurso)
        return ErroDeUso("--data só vale com --abertos ou sem --so-percurso");
    // A day given is taken whole: a manifest emitted on it is not late. No
    // day, no clock: the answer does not change with the day it is asked.
    if (dataDoXml->count() > 0)
        opcoes.Recebimento = FimDoDiaNoBrasil(dia);
    if (std::count(caminhos.begin(), caminhos.end(), "-") > 1)
        return ErroDeUso("a entrada padrão (-) só pode ser dada uma vez");
    TCarteira carteira;
    if (!pastaDosAbertos.empty()) {
        std::vector<std::string> semDocumentos;
        carteira = LeCarteira(pastaDosAbertos, opcoes.Tarefas, dia, semDocumentos);
        for (const std::string& pasta : semDocumentos)
            NenhumDocumento(pasta);
        for (const auto& [arquivo, erro] : carteira.Erros)
            std::fprintf(stderr, "%s: %s\n", kPrograma, LinhaDoErro(arquivo, erro).c_str());
        // Not a usage error: the command was right, the folder is not whole.
        if (!carteira.Erros.empty() || !semDocumentos.empty()) {
            std::fprintf(stderr, "%s: a pasta de --abertos tem arquivos que não puderam ser lidos; nada foi conferido\n",
                         kPrograma);
            return kErro;
        }
        opcoes.Abertos = &carteira;
    }
    return Xml(caminhos, opcoes, resumo);
}
