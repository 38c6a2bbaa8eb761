#include "cli/Comandos.h"

#include "print/Frases.h"

#include "abertos/Datas.h"
#include "cli/Abertos.h"
#include "cli/Carga.h"
#include "print/Abertos.h"
#include "print/Formato.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"
#include "print/Plano.h"
#include "print/Resumo.h"
#include "print/Sugestoes.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugerePercursos.h"
#include "trip/SugereRotas.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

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
        return kSaidaErro;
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

int Imediata(const TSaidaImediata& s)
{
    std::fputs(s.Texto.c_str(), s.NaSaidaDeErro ? stderr : stdout);
    if (!s.NaSaidaDeErro)
        return gSaida.Termina(s.Codigo);
    return s.Codigo;
}

int Uso(const std::string& texto) { return Imediata(ErroDeUso(texto)); }

int Executa(const TVerificar& c)
{
    const TVeredito v = JulgaPercurso(c.Ini, c.Fim, c.Percurso);
    if (v.Resultado == TResultado::Erro)
        return Uso(v.Mensagem.Exibida());
    // The first line is the answer, always; the advice about roads follows.
    std::string linhas = FormatoEmTexto().Documento(nullptr, nullptr, v) + '\n';
    if (const std::string avisos = LinhaDeAvisos(v); !avisos.empty())
        linhas += avisos + '\n';
    gSaida.Escreve(linhas);
    return gSaida.Termina(v.Resultado == TResultado::Valido ? kSaidaValido : kSaidaInvalido);
}

int Executa(const TSugerir& c)
{
    const std::string& ini = c.Ini;
    const std::string& fim = c.Fim;
    const bool emJson = c.Json, detalhes = c.Detalhes;
    if (const std::optional<TMensagem> desconhecida = ConfereSiglas(ini, fim))
        return Uso(desconhecida->Exibida());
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
    return gSaida.Termina(kSaidaValido);
}

void NenhumDocumento(const std::string& pasta);

// The manifests from the cargo's documents: the plan on standard output,
// the files left out beside it (in JSON, inside the answer).
int MontaPelosDocumentos(const TMontar& c)
{
    std::vector<std::string> semDocumentos;
    const TPlanoDaCarga p = PlanejaCarga(LeCarga(c.Documentos, TarefasPadrao(), semDocumentos));
    for (const std::string& pasta : semDocumentos)
        NenhumDocumento(pasta);
    if (!c.Json)
        std::fputs(LinhasDoQueFicouDeFora(p).c_str(), stderr);
    if (p.Erro && !c.Json) {
        std::fprintf(stderr, "%s: %s\n", kPrograma, p.Erro->Exibida().c_str());
        return gSaida.Termina(kSaidaErro);
    }
    gSaida.Escreve(c.Json ? JsonDoPlano(p) + '\n' : c.Xml ? XmlDoPlano(p) : TextoDoPlano(p));
    return gSaida.Termina(p.Erro || !semDocumentos.empty() ? kSaidaErro : kSaidaValido);
}

int Executa(const TMontar& c)
{
    if (!c.Documentos.empty())
        return MontaPelosDocumentos(c);
    const TMontagem m = Monta(c.Carregamento, c.Descarregamento);
    if (m.Erro)
        return Uso(m.Erro->Mensagem.Exibida());
    gSaida.Escreve(c.Xml ? XmlDaMontagem(m) : c.Json ? FormatoEmJson().Montagem(m) + '\n' : FormatoEmTexto().Montagem(m));
    return gSaida.Termina(kSaidaValido);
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
int Executa(const TAbertos& comando)
{
    const bool json = comando.Json;
    const long long dia = comando.Data ? *comando.Data : Hoje();
    std::vector<std::string> semDocumentos;
    const TCarteira c = LeCarteira(comando.Caminhos, comando.Tarefas, dia, semDocumentos);
    for (const std::string& pasta : semDocumentos)
        NenhumDocumento(pasta);
    const TFormato& f = json ? FormatoEmJson() : FormatoEmTexto();
    std::string saida;
    for (const TManifestoAberto& a : c.Abertos)
        saida += f.Aberto(a) + '\n';
    for (const TEventoContraditorio& e : c.Contraditorios)
        saida += f.Contraditorio(e) + '\n';
    for (const auto& [arquivo, erro] : c.Erros)
        saida += f.Erro(arquivo, erro) + '\n';
    // In JSON the files set aside are answers too; as text they are said
    // beside the answers, with the summary.
    std::string postos;
    for (const TIgnorado& i : c.Ignorados)
        (json ? saida : postos) += f.Ignorado(i) + '\n';
    if (!gSaida.Escreve(saida))
        return gSaida.Termina(kSaidaErro);
    std::fputs(postos.c_str(), stderr);
    std::fprintf(stderr, "%s\n", ResumoDaCarteira(c, dia).c_str());
    if (!c.Erros.empty() || !semDocumentos.empty())
        return gSaida.Termina(kSaidaErro);
    return gSaida.Termina(c.Abertos.empty() ? kSaidaValido : kSaidaInvalido);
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
        return gSaida.Termina(kSaidaErro);

    std::fprintf(stderr, "%s\n", FormatoEmTexto().Resumo(fim.Resumo).c_str());
    if (resumo)
        gSaida.Escreve((o.Json ? FormatoEmJson() : FormatoEmTexto()).Resumo(fim.Resumo) + '\n');
    int codigo = kSaidaValido;
    if (fim.Resumo.Por[static_cast<std::size_t>(TResultado::Erro)] > 0 || fim.PastaSemDocumentos)
        codigo = kSaidaErro;
    else if (fim.Resumo.Por[static_cast<std::size_t>(TResultado::Invalido)] > 0)
        codigo = kSaidaInvalido;
    return gSaida.Termina(codigo);
}

int Executa(const TXml& c)
{
    TOpcoesDoLote opcoes = c.Lote;
    TCarteira carteira;
    if (!c.PastaDosAbertos.empty()) {
        std::vector<std::string> semDocumentos;
        carteira = LeCarteira(c.PastaDosAbertos, opcoes.Tarefas, c.Data ? *c.Data : Hoje(), semDocumentos);
        for (const std::string& pasta : semDocumentos)
            NenhumDocumento(pasta);
        for (const auto& [arquivo, erro] : carteira.Erros)
            std::fprintf(stderr, "%s: %s\n", kPrograma, FormatoEmTexto().Erro(arquivo, erro).c_str());
        // Not a usage error: the command was right, the folder is not whole.
        if (!carteira.Erros.empty() || !semDocumentos.empty()) {
            std::fprintf(stderr, "%s: a pasta de --abertos tem arquivos que não puderam ser lidos; nada foi conferido\n",
                         kPrograma);
            return kSaidaErro;
        }
        opcoes.Abertos = &carteira;
    }
    return Xml(c.Caminhos, opcoes, c.Resumo);
}

int Executa(const TSaidaImediata& s) { return Imediata(s); }

} // namespace

int Executa(const TComando& comando)
{
    return std::visit([](const auto& c) { return Executa(c); }, comando);
}
