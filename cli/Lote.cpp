#include "cli/Lote.h"

#include "abertos/Carteira.h"

#include "print/Formato.h"
#include "documento/JulgaMdfe.h"
#include "xml/Documento.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <system_error>
#include <utility>

namespace {

// The read buffer of the batch's thread running here, kept across its
// documents. Only a pointer is thread_local: with mingw's threads, a
// thread_local that has a destructor is destroyed after its storage is
// freed, and that corrupts the heap as each thread ends.
thread_local std::vector<char>* tBytes = nullptr;

struct TBufferDaTarefa {
    std::vector<char> Bytes;
    std::vector<char>* const Anterior = tBytes;
    TBufferDaTarefa() { tBytes = &Bytes; }
    ~TBufferDaTarefa() { tBytes = Anterior; }
    TBufferDaTarefa(const TBufferDaTarefa&) = delete;
    TBufferDaTarefa& operator=(const TBufferDaTarefa&) = delete;
};

// The memory of the documents being read at once, whatever -j is: a large
// document's tree can take up to 16 times its bytes (up to the reader's own
// bound, kMemoriaDaLeitura), so each reserves that much before it is read
// and frees it after; one alone always goes. Small documents (most
// manifests) take little and pass without a word.
class TOrcamentoDoLote {
public:
    static constexpr std::size_t kTotal = 256u * 1024u * 1024u;
    static constexpr std::size_t kPequeno = 64u * 1024u;

    std::size_t Reserva(std::size_t tamanho)
    {
        if (tamanho <= kPequeno)
            return 0;
        const std::size_t quanto = std::min(tamanho * 16, kMemoriaDaLeitura);
        std::unique_lock<std::mutex> l(Trava);
        Vez.wait(l, [&] { return Reservado == 0 || Reservado + quanto <= kTotal; });
        Reservado += quanto;
        return quanto;
    }

    void Libera(std::size_t quanto)
    {
        if (quanto == 0)
            return;
#ifdef __GLIBC__
        // The tree was freed into this thread's own arena, which keeps it:
        // given back, or each thread would hold the largest it ever read.
        malloc_trim(0);
#endif
        {
            const std::lock_guard<std::mutex> l(Trava);
            Reservado -= quanto;
        }
        Vez.notify_all();
    }

private:
    std::mutex Trava;
    std::condition_variable Vez;
    std::size_t Reservado = 0;
};

TOrcamentoDoLote gOrcamento;

} // namespace

std::optional<std::string> ComBytes(const TDocumento& d, const std::function<void(const char*, std::size_t)>& usa)
{
    std::vector<char> proprio;
    std::vector<char>& bytes = tBytes ? *tBytes : proprio;
    std::size_t tamanho = 0;
    if (std::optional<std::string> falha = LeArquivo(d, bytes, tamanho))
        return falha;
    struct TReserva {
        std::size_t Quanto;
        ~TReserva() { gOrcamento.Libera(Quanto); }
    } reserva{gOrcamento.Reserva(tamanho)};
    usa(bytes.data(), tamanho);
    return std::nullopt;
}

TDocumentoJulgado JulgaDocumento(const TDocumento& d, const TOpcoesDoJulgamento& opcoes)
{
    TDocumentoJulgado j;
    const std::optional<std::string> falha = ComBytes(d, [&](const char* dados, std::size_t tamanho) {
        TMdfeJulgado julgado = JulgaMdfe(dados, tamanho, opcoes);
        j.Leitura = std::move(julgado.Leitura);
        j.Veredito = std::move(julgado.Veredito);
    });
    if (falha)
        j.Veredito = NaoJulgado(TMensagem(*falha));
    return j;
}

std::string MotivoDaExcecao()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return "memória insuficiente";
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "falha inesperada";
    }
}

namespace {

struct TFeito {
    TVeredito Veredito;
    std::string Linha;
};

// Never throws: what cannot be judged or printed becomes an error line.
TFeito Processa(const TDocumento& d, const TJulga& julga, const TImprime& imprime)
{
    TDocumentoJulgado j;
    try {
        j = julga(d);
    } catch (...) {
        j = TDocumentoJulgado{std::nullopt, NaoJulgado(TMensagem(MotivoDaExcecao()))};
    }
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            std::string linha = imprime(d, j);
            return {std::move(j.Veredito), std::move(linha)};
        } catch (...) {
            j = TDocumentoJulgado{std::nullopt, NaoJulgado(TMensagem(MotivoDaExcecao()))};
        }
    }
    return {j.Veredito, d.Caminho + ": erro: " + j.Veredito.Mensagem.Exibida()};
}

} // namespace

void ProcessaEmOrdem(std::size_t n, unsigned tarefas, const std::function<void(std::size_t)>& faz1,
                     const std::function<bool(std::size_t)>& entrega, const TIniciaTarefa& inicia)
{
    tarefas = std::max(1u, std::min<unsigned>(tarefas, static_cast<unsigned>(std::max<std::size_t>(n, 1))));
    // Answers done but not yet handed over wait here; a slow document holds
    // back at most this many behind it.
    const std::size_t janela = 2 * std::size_t{tarefas};
    std::vector<char> feitos(n, 0);
    std::mutex trava;
    std::condition_variable pronto, vez;
    std::size_t proxima = 0, entregues = 0;
    bool parar = false;

    // Takes the next document the window admits, if any; with the lock held.
    const auto pega = [&](std::size_t& i) {
        if (parar || proxima >= n || proxima >= entregues + janela)
            return false;
        i = proxima++;
        return true;
    };
    const auto faz = [&](std::size_t i) {
        faz1(i);
        {
            const std::lock_guard<std::mutex> l(trava);
            feitos[i] = 1;
        }
        pronto.notify_one();
    };
    const auto trabalha = [&] {
        const TBufferDaTarefa buffer;
        for (;;) {
            std::size_t i = 0;
            bool tem = false;
            {
                std::unique_lock<std::mutex> l(trava);
                vez.wait(l, [&] { return parar || proxima >= n || (tem = pega(i)); });
                if (!tem)
                    return; // stopped, or nothing left to take
            }
            faz(i);
        }
    };

    // The calling thread works too; the others are started beside it.
    const TBufferDaTarefa buffer;
    std::vector<std::thread> trabalhadores;
    for (unsigned t = 1; t < tarefas; ++t) {
        try {
            trabalhadores.push_back(inicia ? inicia(trabalha) : std::thread(trabalha));
        } catch (const std::system_error&) {
            break; // the system gives no more threads: those running do the work
        }
    }

    for (std::size_t i = 0; i < n; ++i) {
        for (;;) {
            std::unique_lock<std::mutex> l(trava);
            if (feitos[i])
                break;
            // Rather than wait, take a document of its own.
            std::size_t outro;
            if (pega(outro)) {
                l.unlock();
                faz(outro);
                continue;
            }
            pronto.wait(l);
        }
        const bool segue = entrega(i);
        {
            const std::lock_guard<std::mutex> l(trava);
            entregues = i + 1;
            parar = !segue;
        }
        vez.notify_all();
        if (!segue)
            break;
    }
    {
        const std::lock_guard<std::mutex> l(trava);
        parar = true;
    }
    vez.notify_all();
    for (std::thread& t : trabalhadores)
        t.join();
}

void ProcessaDocumentos(const std::vector<TDocumento>& documentos, unsigned tarefas, const TJulga& julga,
                        const TImprime& imprime, const TEntrega& entrega, const TIniciaTarefa& inicia)
{
    std::vector<std::optional<TFeito>> feitos(documentos.size());
    ProcessaEmOrdem(
        documentos.size(), tarefas, [&](std::size_t i) { feitos[i] = Processa(documentos[i], julga, imprime); },
        [&](std::size_t i) {
            TFeito feito = std::move(*feitos[i]);
            feitos[i].reset();
            return entrega(i, feito.Veredito, feito.Linha);
        },
        inicia);
}

TFimDoLote RodaLote(const std::vector<std::string>& caminhos, const TOpcoesDoLote& o, const TSaidaDoLote& saida)
{
    TFimDoLote fim;
    std::vector<std::string> semDocumentos;
    const std::vector<TDocumento> documentos = ListaDocumentos(caminhos, semDocumentos);
    fim.PastaSemDocumentos = !semDocumentos.empty();
    if (saida.SemDocumentos)
        for (const std::string& pasta : semDocumentos)
            saida.SemDocumentos(pasta);
    const std::size_t n = documentos.size();
    const TImprime imprime = [&o](const TDocumento& d, const TDocumentoJulgado& j) {
        return (o.Json ? FormatoEmJson() : FormatoEmTexto()).Documento(&d.Caminho, j.Leitura ? &*j.Leitura : nullptr,
                                                                         j.Veredito);
    };
    std::string bloco;
    const TJulga julga = [&o](const TDocumento& d) {
        TDocumentoJulgado j = JulgaDocumento(d, {o.Documento, o.Recebimento});
        if (o.Abertos && j.Leitura)
            AcrescentaBloqueios(*o.Abertos, *j.Leitura, j.Veredito);
        return j;
    };
    ProcessaDocumentos(documentos, o.Tarefas, julga, imprime,
                       [&](std::size_t i, const TVeredito& v, std::string& linha) {
                           Acrescenta(fim.Resumo, v);
                           constexpr std::size_t kBloco = 65536;
                           if (!o.SoProblemas || v.Resultado == TResultado::Invalido || v.Resultado == TResultado::Erro) {
                               if (linha.size() < kBloco) {
                                   bloco += linha;
                                   bloco += '\n';
                               } else {
                                   // A large answer goes out as it is, never
                                   // copied into the block.
                                   if (!bloco.empty())
                                       fim.Escreveu = saida.Escreve(bloco);
                                   bloco.clear();
                                   fim.Escreveu = fim.Escreveu && saida.Escreve(linha) && saida.Escreve("\n");
                               }
                           }
                           if (fim.Escreveu && (bloco.size() > kBloco || i + 1 == n)) {
                               fim.Escreveu = saida.Escreve(bloco);
                               bloco.clear();
                           }
                           if (saida.Progresso)
                               saida.Progresso(i + 1, n);
                           return fim.Escreveu;
                       });
    return fim;
}
