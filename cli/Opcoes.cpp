/*
 * Turns the argument list into one command value for the subcommand that was typed, or into a
 * ready text with an exit code when the answer is help, the version or a usage error. CLI11 does
 * the parsing into local variables. LeComando then applies the checks left to it, in plain code
 * after the parse, and copies the locals into the result. The subcommands bind several of the same
 * locals, which works because exactly one of them can be used in a run. Parse errors are reworded
 * in Portuguese by MotivoDoErroDeUso, while errors found after the parse go straight to ErroDeUso.
 */
#include "cli/Opcoes.h"

#include "abertos/Datas.h"
#include "trip/JulgaPercurso.h"
#include "trip/Mensagem.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>

namespace {

// Puts the help headings of one app or subcommand into Portuguese. The labels live in the
// formatter and the option group in the app's defaults, so both have to be set.
void Portugues(CLI::App& app)
{
    // A shared pointer: a subcommand starts with its parent's formatter, so labels set on the main
    // app show in the subcommands' help too.
    auto f = app.get_formatter();
    f->label("Usage", "Uso");
    f->label("OPTIONS", "OPÇÕES");
    f->label("SUBCOMMAND", "SUBCOMANDO");
    f->label("SUBCOMMANDS", "SUBCOMANDOS");
    f->label("Positionals", "Argumentos");
    f->label("REQUIRED", "OBRIGATÓRIO");
    f->label("TEXT", "TEXTO");
    f->column_width(30);
    // Defaults are copied into an option when it is added. Options already there keep their old
    // group.
    app.option_defaults()->group("Opções");
}

// These usage lines are quoted in error messages and written by hand, not generated from the
// options declared in LeComando. An option added or renamed there must be changed here too.
constexpr const char* kUsoVerificar = "trevandor-percurso verificar INI FIM [UF ...]";
constexpr const char* kUsoSugerir = "trevandor-percurso sugerir [--json] [--detalhes] INI FIM";
constexpr const char* kUsoXml = "trevandor-percurso xml [--json] [--problemas] [--resumo] [--so-percurso] [-j N] "
                                "[--abertos PASTA] [--data AAAA-MM-DD] CAMINHO ...";
constexpr const char* kUsoAbertos = "trevandor-percurso abertos [--json] [--data AAAA-MM-DD] [-j N] CAMINHO ...";
constexpr const char* kUsoMontar = "trevandor-percurso montar [--json | --xml] (-c MUNICÍPIO ... -d MUNICÍPIO ... | "
                                   "--documentos CAMINHO ...)";
constexpr const char* kSubcomandos = "verificar, sugerir, montar, xml ou abertos";

// CLI11 words its parse errors in English; the user reads Portuguese, so
// every kind of parse error gets our own words.
std::string MotivoDoErroDeUso(const CLI::ParseError& e, const CLI::App& app, const CLI::App* sub)
{
    // Stays null only when no subcommand was reached. With one, the last choice is the xml line,
    // so a new subcommand needs its own case here or its errors would quote the usage of xml.
    const char* uso = nullptr;
    if (sub)
        uso = sub->get_name() == "verificar" ? kUsoVerificar
            : sub->get_name() == "sugerir"   ? kUsoSugerir
            : sub->get_name() == "abertos"   ? kUsoAbertos
            : sub->get_name() == "montar"    ? kUsoMontar
                                             : kUsoXml;
    // Joins the words the parser could not place, taken from the subcommand when there is one,
    // otherwise from the main app.
    const auto extras = [&] {
        std::string lista;
        for (const std::string& x : (sub ? sub : &app)->remaining())
            lista += (lista.empty() ? "" : " ") + ParaExibir(x);
        return lista;
    };
    // Has to come before the RequiredError test: a misspelled subcommand also leaves the
    // requirement of one unmet, and the user would be told that it is missing instead of which
    // word was wrong.
    if (!sub && !app.remaining().empty())
        return "subcomando desconhecido: " + extras() + " (use " + kSubcomandos + ")";
    if (dynamic_cast<const CLI::RequiredError*>(&e)) {
        if (!sub)
            return std::string("falta o subcomando: ") + kSubcomandos;
        // A null usage line cannot get here, since the case without a subcommand returned just
        // above.
        return std::string("faltam argumentos; uso: ") + uso;
    }
    if (dynamic_cast<const CLI::ExtrasError*>(&e) && sub)
        return "argumento a mais ou opção desconhecida: " + extras() + "; uso: " + uso;
    // This kind of error can arise with no subcommand reached, hence the fallback for a null usage
    // line.
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e) || dynamic_cast<const CLI::ConversionError*>(&e)
        || dynamic_cast<const CLI::ValidationError*>(&e))
        return std::string("opção sem o valor que espera ou com valor onde não cabe; uso: ") + (uso ? uso : kUsoXml);
    // Only two exclusions are declared below: --documentos with -c or -d, and --xml with --json.
    // CLI11's message names both options of the pair, so finding --documentos in it tells which
    // one was broken, whichever was typed first.
    if (dynamic_cast<const CLI::ExcludesError*>(&e) && sub)
        return std::string(std::string(e.what()).find("--documentos") != std::string::npos
                               ? "--documentos não vai com -c nem -d"
                               : "--json e --xml se excluem")
            + "; uso: " + uso;
    return "uso incorreto";
}

} // namespace

TSaidaImediata ErroDeUso(const std::string& texto)
{
    // The flag is true when the text is an error, the same meaning it has in the results built by
    // imediata below.
    return {std::string(kPrograma) + ": " + texto + "\nUse --help para ver o uso.\n", true, kSaidaErro};
}

// Declares the options, parses, then checks in plain code what the declarations do not express.
// The first argument is taken as the program's name and is not parsed, as in main's argv.
TComando LeComando(const std::vector<std::string>& argumentos, unsigned tarefasPadrao)
{
    CLI::App app{"Verifica o percurso de MDF-e (UF inicial, UFs percorridas e UF final) pelas divisas entre as "
                 "UFs, também dentro de arquivos XML de MDF-e, e sugere os percursos mais curtos.",
                 kPrograma};
    // Must run before anything is added: later options take the group from these defaults, and a
    // subcommand copies them from its parent when it is created.
    Portugues(app);
    app.set_help_flag("-h,--help", "Mostra esta ajuda e sai");
    app.set_version_flag("--version", std::string(kPrograma) + " " TREVANDOR_VERSION, "Mostra a versão e sai");
    // Exactly one, neither none nor two. The sharing of variables between subcommands below
    // depends on this.
    app.require_subcommand(1);
    app.footer("Exemplos:\n"
               "  trevandor-percurso verificar RS SP SC PR\n"
               "  trevandor-percurso sugerir --json RS AC\n"
               "  trevandor-percurso xml --json -j 4 notas/ outro.xml\n"
               "  trevandor-percurso montar -c \"Caxias do Sul/RS\" -d Curitiba/PR -d Campinas/SP\n\n"
               "Saída: 0 quando tudo é válido (ou não verificado), 1 quando algum percurso é inválido,\n"
               "2 em erro de leitura de algum documento, de escrita ou de uso.");

    // Bound by both verificar and sugerir.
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
    // Takes whatever follows the first two: RS SP SC PR gives INI RS, FIM SP and the route SC, PR.
    // It is not required, so an empty route is accepted.
    verificar->add_option("UF", percurso, "UFs percorridas, em ordem")->type_name("UF");

    // Its Json field is the target of --json in four subcommands; the fields about the batch
    // matter only to xml and, for the number of tasks, abertos.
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
    // Kept as text, not a number, so that a bad value reaches the check after the parse and can be
    // quoted back as it was typed.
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
    // An empty group hides the switch from the help. Its value is read only to refuse it together
    // with --so-percurso.
    xml->add_flag("--documento", documento)->group("");
    CLI::Option* opcaoTarefas = xml->add_option("-j,--tarefas", tarefas,
                    "Documentos lidos ao mesmo tempo, de 1 a 256 (padrão: os núcleos que o processo pode usar, até 8)")
        ->type_name("N");
    std::vector<std::string> pastaDosAbertos;
    std::string data;
    // One value for each time it is given. Without that limit the vector would also swallow the
    // paths after it: in "--abertos pasta notas/", notas/ has to remain a CAMINHO.
    xml->add_option("--abertos", pastaDosAbertos,
                    "Confere cada MDF-e novo com os MDF-e em aberto nesta pasta (611, 662, 686, 462)")
        ->type_name("PASTA")
        ->allow_extra_args(false);
    // The pointer is kept because data is shared with abertos: count() tells whether the option
    // was given, which the string alone does not.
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
    // One value each time, so a name with a space must be quoted: -c Porto Alegre/RS takes Porto
    // and leaves Alegre/RS over, which is refused as an extra argument. The pointer is kept for
    // the exclusions of --documentos.
    CLI::Option* opcaoCarga =
        montar->add_option("-c,--carregamento", carregamento, "Município de carregamento (repita para vários)")
            ->allow_extra_args(false)
            ->type_name("MUNICÍPIO");
    CLI::Option* opcaoDescarga =
        montar->add_option("-d,--descarregamento", descarregamento, "Município de descarregamento (repita para vários)")
            ->allow_extra_args(false)
            ->type_name("MUNICÍPIO");
    std::vector<std::string> documentos;
    // Neither this nor -c and -d can be marked as required, since each way replaces the other; the
    // check after the parse asks for one of them.
    montar->add_option("--documentos", documentos,
                       "As NF-e ou os CT-e autorizados da carga, em arquivos ou pastas (buscadas por *.xml): os\n"
                       "municípios, as chaves e os totais de cada MDF-e vêm deles; os cancelados por um evento na\n"
                       "pasta ficam de fora")
        ->type_name("CAMINHO")
        ->excludes(opcaoCarga)
        ->excludes(opcaoDescarga);
    CLI::Option* montarJson = montar->add_flag("--json", opcoes.Json, "Um objeto JSON em vez de texto");
    montar->add_flag("--xml", emXml, "Só XML: os trechos de ide e de infDoc (e tot, com --documentos) de cada\n"
                                     "MDF-e, prontos para colar")
        ->excludes(montarJson);

    for (CLI::App* sub : {verificar, sugerir, xml, abertos, montar}) {
        Portugues(*sub);
        sub->set_help_flag("-h,--help", "Mostra esta ajuda e sai");
    }

    // Holds pointers into argumentos, with no copy of the text.
    std::vector<const char*> argv;
    for (const std::string& a : argumentos)
        argv.push_back(a.c_str());
    // Has CLI11 write into strings, so nothing is printed here. Code 0 means help or version,
    // whose text is on the output stream; any other code takes the error stream's.
    const auto imediata = [&app](const CLI::Error& e) {
        std::ostringstream saida, erro;
        const int codigo = app.exit(e, saida, erro);
        return TSaidaImediata{codigo == 0 ? saida.str() : erro.str(), codigo != 0, codigo};
    };
    // Help and version arrive as exceptions derived from ParseError, so their handlers must stand
    // before the general one.
    try {
        app.parse(static_cast<int>(argv.size()), argv.data());
    } catch (const CLI::CallForHelp& e) {
        return imediata(e);
    } catch (const CLI::CallForVersion& e) {
        return imediata(e);
    } catch (const CLI::ParseError& e) {
        // Other parse exceptions may also carry a success code; they are answers to show, not
        // usage errors.
        if (e.get_exit_code() == 0)
            return imediata(e);
        // A subcommand counts as parsed once its name is reached, even if its own arguments then
        // fail, so the message can quote the right usage line.
        const CLI::App* sub = nullptr;
        for (const CLI::App* s : {verificar, sugerir, xml, abertos, montar})
            if (s->parsed())
                sub = s;
        return ErroDeUso(MotivoDoErroDeUso(e, app, sub));
    }

    if (verificar->parsed()) {
        TVerificar v{SiglaDigitada(ini), SiglaDigitada(fim), {}};
        for (std::string& uf : percurso)
            v.Percurso.push_back(SiglaDigitada(std::move(uf)));
        return v;
    }
    if (sugerir->parsed())
        return TSugerir{SiglaDigitada(ini), SiglaDigitada(fim), opcoes.Json, detalhes};
    if (montar->parsed()) {
        // With no documents, both ends of the trip are needed: -c Curitiba/PR alone leaves
        // descarregamento empty and is refused.
        if (documentos.empty() && (carregamento.empty() || descarregamento.empty()))
            return ErroDeUso(std::string("faltam argumentos; uso: ") + kUsoMontar);
        return TMontar{carregamento, descarregamento, opcoes.Json, emXml, documentos};
    }

    opcoes.Tarefas = tarefasPadrao;
    // Only the subcommand typed can have a count above zero, so testing both options covers xml
    // and abertos with the one shared string.
    if (opcaoTarefas->count() > 0 || tarefasDosAbertos->count() > 0) {
        // The limit of three digits keeps std::stoul from overflowing, and the digit test keeps it
        // from throwing or accepting a sign. Anything else becomes 0 and fails the range check:
        // "008" gives 8, while "300", "+4" and "0256" are refused.
        const bool digitos = !tarefas.empty() && tarefas.size() <= 3
            && std::all_of(tarefas.begin(), tarefas.end(), [](char c) { return c >= '0' && c <= '9'; });
        const unsigned long n = digitos ? std::stoul(tarefas) : 0;
        if (n < 1 || n > 256)
            return ErroDeUso("-j espera um número de 1 a 256, não \"" + ParaExibir(tarefas) + "\"");
        opcoes.Tarefas = static_cast<unsigned>(n);
    }
    // Empty means that no --data was given. Once the checks below are passed, a given --data
    // guarantees a value, which the later use of *dia relies on.
    std::optional<long long> dia;
    if (dataDosAbertos->count() > 0 || dataDoXml->count() > 0) {
        dia = LeData(data);
        if (!dia)
            return ErroDeUso("--data espera uma data AAAA-MM-DD, não \"" + ParaExibir(data) + "\"");
        if (!NaEraDoMdfe(*dia))
            return ErroDeUso("--data espera uma data de " + DataEmTexto(kPrimeiroDiaDoMdfe) + " a "
                             + DataEmTexto(kUltimoDiaDoMdfe) + ", a época do MDF-e, não " + data);
    }
    if (abertos->parsed()) {
        // Stops "-" here, before it could travel on as if it were a path.
        if (std::count(caminhos.begin(), caminhos.end(), "-") > 0)
            return ErroDeUso("abertos lê arquivos e pastas, não a entrada padrão (-)");
        return TAbertos{caminhos, opcoes.Json, opcoes.Tarefas, dia};
    }
    if (soPercurso && documento)
        return ErroDeUso("--so-percurso e --documento se excluem");
    opcoes.Documento = !soPercurso;
    // The date has two uses, the open manifests and the document's rules of dates. With no
    // --abertos folder and the document's rules turned off, it would be silently ignored, so it is
    // refused.
    if (dataDoXml->count() > 0 && pastaDosAbertos.empty() && soPercurso)
        return ErroDeUso("--data só vale com --abertos ou sem --so-percurso");
    // A day given is taken whole: a manifest emitted on it is not late. No
    // day, no clock: the answer does not change with the day it is asked.
    if (dataDoXml->count() > 0)
        opcoes.Recebimento = FimDoDiaNoBrasil(*dia);
    // Standard input can be read to its end only once; a second "-" would find nothing left.
    if (std::count(caminhos.begin(), caminhos.end(), "-") > 1)
        return ErroDeUso("a entrada padrão (-) só pode ser dada uma vez");
    // The folders of open manifests go as paths beside the options; opcoes.Abertos is still null
    // here and has to be set by whoever loads them.
    return TXml{caminhos, opcoes, resumo, pastaDosAbertos, dia};
}
