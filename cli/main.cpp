// trevandor-percurso: checks MDF-e routes from the command line and inside
// MDF-e XML files, and suggests the shortest routes. Only reads.

#include "catalog/uUFClass.h"
#include "cli/LeituraMdfe.h"
#include "window/SugerePercurso.h"
#include "window/VerificaPercurso.h"

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <thread>

namespace {

constexpr int kValido = 0;
constexpr int kInvalido = 1;
constexpr int kErro = 2;

constexpr const char* kPrograma = "trevandor-percurso";

using json = nlohmann::ordered_json;

// Lower case typed on the command line is a convenience of this program;
// the rules themselves compare exactly.
std::string Maiusculas(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool NoCatalogo(const std::string& s)
{
    const auto& siglas = SiglasDoCatalogo();
    return std::any_of(siglas.begin(), siglas.end(), [&](const char* x) { return s == x; });
}

std::string Junta(const std::vector<std::string>& v, const char* separador)
{
    std::string s;
    for (std::size_t i = 0; i < v.size(); ++i)
        s += (i ? separador : "") + v[i];
    return s;
}

std::string JsonEmUmaLinha(const json& j)
{
    // A file name or a text need not be valid UTF-8; it must not stop the run.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

int ErroDeUso(const std::string& texto)
{
    std::cerr << kPrograma << ": " << texto << "\nUse --help para ver o uso.\n";
    return kErro;
}

int Verificar(const std::string& ini, const std::string& fim, const std::vector<std::string>& percurso)
{
    std::vector<std::string> rota;
    rota.reserve(percurso.size());
    for (const std::string& s : percurso)
        rota.push_back(Maiusculas(s));
    try {
        VerificaPercurso(Maiusculas(ini), Maiusculas(fim), rota);
        std::cout << kPercursoValido << '\n';
        return kValido;
    } catch (const Exception& e) {
        std::cout << e.what() << '\n';
        return kInvalido;
    }
}

int Sugerir(std::string ini, std::string fim, bool emJson)
{
    ini = Maiusculas(ini);
    fim = Maiusculas(fim);
    for (const std::string* s : {&ini, &fim})
        if (!NoCatalogo(*s))
            return ErroDeUso("sigla desconhecida: \"" + *s + "\" (use uma das 27 UFs, de AC a TO)");
    const std::vector<TPercurso> rotas = SugerePercursos(ini, fim);
    if (emJson) {
        json j;
        j["ini"] = ini;
        j["fim"] = fim;
        j["percursos"] = rotas;
        std::cout << JsonEmUmaLinha(j) << '\n';
    } else {
        for (const TPercurso& r : rotas)
            std::cout << Junta(r, " ") << '\n';
    }
    return kValido;
}

const char* NomeDoResultado(TResultado r)
{
    switch (r) {
    case TResultado::Valido: return "valido";
    case TResultado::Invalido: return "invalido";
    case TResultado::NaoVerificado: return "nao_verificado";
    case TResultado::Erro: break;
    }
    return "erro";
}

std::string Linha(const std::string& caminho, const TAvaliacao& a, bool emJson)
{
    if (!emJson) {
        switch (a.Resultado) {
        case TResultado::Valido:
        case TResultado::Invalido: return caminho + ": " + a.Mensagem;
        case TResultado::NaoVerificado: return caminho + ": não verificado: " + a.Mensagem;
        case TResultado::Erro: break;
        }
        return caminho + ": erro: " + a.Mensagem;
    }
    json j;
    j["arquivo"] = caminho;
    j["resultado"] = NomeDoResultado(a.Resultado);
    j["mensagem"] = a.Mensagem;
    if (a.Chave)
        j["chave"] = *a.Chave;
    if (a.UFIni)
        j["ufIni"] = *a.UFIni;
    if (a.UFFim)
        j["ufFim"] = *a.UFFim;
    if (a.Percurso)
        j["percurso"] = *a.Percurso;
    if (a.Modal)
        j["modal"] = *a.Modal;
    if (a.Resultado == TResultado::Invalido)
        j["sugestoes"] = SugerePercursos(*a.UFIni, *a.UFFim);
    return JsonEmUmaLinha(j);
}

struct TContagem {
    std::size_t Por[4] = {};
};

// Judges the documents on `tarefas` threads and prints their lines in the
// order of the list, each as soon as it and those before it are ready.
int Xml(const std::vector<std::string>& caminhos, bool emJson, unsigned tarefas)
{
    const std::vector<TDocumento> documentos = ListaDocumentos(caminhos);
    const std::size_t n = documentos.size();
    std::vector<std::string> linhas(n);
    std::vector<char> pronta(n, 0);
    std::vector<TResultado> resultados(n, TResultado::Erro);
    std::mutex trava;
    std::condition_variable avisa;
    std::atomic<std::size_t> proxima{0};

    const auto avalia = [&](std::size_t i) {
        const TDocumento& d = documentos[i];
        TAvaliacao a;
        if (d.Erro)
            a.Mensagem = *d.Erro;
        else
            a = AvaliaArquivo(d.Caminho);
        std::string linha = Linha(d.Caminho, a, emJson);
        {
            const std::lock_guard<std::mutex> l(trava);
            linhas[i] = std::move(linha);
            resultados[i] = a.Resultado;
            pronta[i] = 1;
        }
        avisa.notify_one();
    };

    tarefas = std::min<unsigned>(tarefas, static_cast<unsigned>(std::max<std::size_t>(n, 1)));
    std::vector<std::thread> trabalhadores;
    if (tarefas > 1)
        for (unsigned t = 0; t < tarefas; ++t)
            trabalhadores.emplace_back([&] {
                for (std::size_t i; (i = proxima.fetch_add(1)) < n;)
                    avalia(i);
            });

    const bool progresso = ::isatty(STDERR_FILENO) && n >= 200;
    TContagem contagem;
    std::string saida;
    for (std::size_t i = 0; i < n; ++i) {
        if (trabalhadores.empty()) {
            avalia(i);
        } else {
            std::unique_lock<std::mutex> l(trava);
            avisa.wait(l, [&] { return pronta[i] != 0; });
        }
        saida += linhas[i];
        saida += '\n';
        std::string().swap(linhas[i]);
        ++contagem.Por[static_cast<int>(resultados[i])];
        if (saida.size() > 65536 || i + 1 == n) {
            std::fwrite(saida.data(), 1, saida.size(), stdout);
            std::fflush(stdout);
            saida.clear();
        }
        if (progresso && (i % 256 == 0 || i + 1 == n))
            std::fprintf(stderr, "\r%zu/%zu documentos", i + 1, n);
    }
    for (std::thread& t : trabalhadores)
        t.join();
    if (progresso)
        std::fprintf(stderr, "\r\033[K");

    const std::size_t* c = contagem.Por;
    std::fprintf(stderr, "%zu documento(s): %zu válido(s), %zu inválido(s), %zu não verificado(s), %zu erro(s)\n", n,
                 c[0], c[1], c[2], c[3]);
    if (c[static_cast<int>(TResultado::Erro)] > 0)
        return kErro;
    return c[static_cast<int>(TResultado::Invalido)] > 0 ? kInvalido : kValido;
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

// CLI11 words its parse errors in English; the user reads Portuguese.
std::string MotivoDoErroDeUso(const CLI::ParseError& e)
{
    const std::string detalhe = e.what();
    if (dynamic_cast<const CLI::RequiredError*>(&e) || dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return "faltam argumentos (" + detalhe + ")";
    if (dynamic_cast<const CLI::ExtrasError*>(&e))
        return "argumentos a mais ou desconhecidos (" + detalhe + ")";
    if (dynamic_cast<const CLI::ConversionError*>(&e) || dynamic_cast<const CLI::ValidationError*>(&e))
        return "valor inválido (" + detalhe + ")";
    return "uso incorreto (" + detalhe + ")";
}

} // namespace

int main(int argc, char** argv)
{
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
               "  trevandor-percurso xml --json -j 4 notas/ outro.xml\n\n"
               "Saída: 0 quando tudo é válido (ou não verificado), 1 quando algum percurso é inválido,\n"
               "2 em erro de leitura de algum documento ou de uso.");

    std::string ini, fim;
    std::vector<std::string> percurso;
    CLI::App* verificar = app.add_subcommand(
        "verificar", "Verifica uma viagem: UF inicial, UF final e as UFs do percurso, em ordem.\n"
                     "Exemplo: trevandor-percurso verificar RS SP SC PR");
    verificar->group("Subcomandos");
    verificar->add_option("INI", ini, "UF inicial")->required()->type_name("UF");
    verificar->add_option("FIM", fim, "UF final")->required()->type_name("UF");
    verificar->add_option("UF", percurso, "UFs percorridas, em ordem")->type_name("UF");

    bool json = false;
    CLI::App* sugerir = app.add_subcommand(
        "sugerir", "Lista os percursos mais curtos de INI para FIM, um por linha.\n"
                   "Exemplo: trevandor-percurso sugerir RS AC");
    sugerir->group("Subcomandos");
    sugerir->add_option("INI", ini, "UF inicial")->required()->type_name("UF");
    sugerir->add_option("FIM", fim, "UF final")->required()->type_name("UF");
    sugerir->add_flag("--json", json, "Um objeto JSON em vez de linhas");

    std::vector<std::string> caminhos;
    unsigned tarefas = std::max(1u, std::thread::hardware_concurrency());
    CLI::App* xml = app.add_subcommand(
        "xml", "Verifica o percurso de cada MDF-e em arquivos XML, pastas (buscadas por *.xml) ou - (entrada padrão).\n"
               "Exemplo: trevandor-percurso xml --json notas/");
    xml->group("Subcomandos");
    xml->add_option("CAMINHO", caminhos, "Arquivo, pasta ou -")->required()->type_name("CAMINHO");
    xml->add_flag("--json", json, "Um objeto JSON por documento, um por linha");
    xml->add_option("-j,--tarefas", tarefas, "Documentos lidos ao mesmo tempo (padrão: um por núcleo)")
        ->check(CLI::Range(1u, 256u))
        ->type_name("N");

    for (CLI::App* sub : {verificar, sugerir, xml}) {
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
        return ErroDeUso(MotivoDoErroDeUso(e));
    }

    if (verificar->parsed())
        return Verificar(ini, fim, percurso);
    if (sugerir->parsed())
        return Sugerir(ini, fim, json);
    return Xml(caminhos, json, tarefas);
}
