// The batch's engine on its own: answers in list order whatever the threads
// do, an exception in one document never ends the run, a consumer that stops
// stops the batch, a slow document holds back only a few answers, and a
// thread that cannot start leaves the work to others.

#include "cli/Abertos.h"
#include "cli/Lote.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

std::vector<TDocumento> Documentos(std::size_t n)
{
    std::vector<TDocumento> d;
    for (std::size_t i = 0; i < n; ++i)
        d.push_back({"doc" + std::to_string(i), TDocumento::TOrigem::Arquivo, std::nullopt});
    return d;
}

TDocumentoJulgado Valido(const TDocumento&)
{
    TDocumentoJulgado j;
    j.Veredito.Resultado = TResultado::Valido;
    j.Veredito.Mensagem = TMensagem("ok");
    return j;
}

std::string Imprime(const TDocumento& d, const TDocumentoJulgado& j) { return d.Caminho + ": " + j.Veredito.Mensagem.Exata; }

// The lines handed over, checking they come in list order.
std::vector<std::string> Roda(std::size_t n, unsigned tarefas, const TJulga& julga, const TImprime& imprime = Imprime,
                              const TIniciaTarefa& inicia = {})
{
    std::vector<std::string> linhas;
    ProcessaDocumentos(Documentos(n), tarefas, julga, imprime, [&](std::size_t i, const TVeredito&, std::string& l) {
        EXPECT_EQ(i, linhas.size());
        linhas.push_back(l);
        return true;
    }, inicia);
    return linhas;
}

TEST(Lote, ExcecaoViraErroDoDocumentoEOResto)
{
    for (unsigned tarefas : {1u, 4u}) {
        const auto julga = [](const TDocumento& d) -> TDocumentoJulgado {
            if (d.Caminho == "doc3")
                throw std::bad_alloc();
            if (d.Caminho == "doc5")
                throw std::runtime_error("falhou o disco");
            if (d.Caminho == "doc7")
                throw 42;
            return Valido(d);
        };
        std::vector<TResultado> resultados;
        std::vector<std::string> linhas;
        ProcessaDocumentos(Documentos(9), tarefas, julga, Imprime, [&](std::size_t, const TVeredito& v, std::string& l) {
            linhas.push_back(l);
            resultados.push_back(v.Resultado);
            return true;
        });
        ASSERT_EQ(linhas.size(), 9u) << tarefas;
        EXPECT_EQ(linhas[2], "doc2: ok");
        EXPECT_EQ(linhas[3], "doc3: memória insuficiente");
        EXPECT_EQ(linhas[5], "doc5: falhou o disco");
        EXPECT_EQ(linhas[7], "doc7: falha inesperada");
        EXPECT_EQ(linhas[8], "doc8: ok");
        EXPECT_EQ(resultados[3], TResultado::Erro);
        EXPECT_EQ(resultados[4], TResultado::Valido);
    }
}

// The carrier's folder is read by the same engine: whatever one file throws
// is that file's error, and the others are read.
TEST(Lote, PastaDosAbertosExcecaoViraErroDoArquivo)
{
    for (unsigned tarefas : {1u, 4u}) {
        std::vector<std::string> semDocumentos;
        const auto le = [](const TDocumento& d) -> TItemDaPasta {
            if (d.Caminho.find("b-encerramento.xml") != std::string::npos)
                throw std::runtime_error("falhou o disco");
            if (d.Caminho.find("c-cancelado.xml") != std::string::npos)
                throw std::bad_alloc();
            return LeItemDaPasta(d);
        };
        const TCarteira c = LeCarteira({ABERTOS_DIR}, tarefas, 20819, semDocumentos, le);
        ASSERT_EQ(c.Erros.size(), 2u) << tarefas;
        EXPECT_NE(c.Erros[0].first.find("b-encerramento.xml"), std::string::npos);
        EXPECT_EQ(c.Erros[0].second.Exata, "falhou o disco");
        EXPECT_EQ(c.Erros[1].second.Exata, "memória insuficiente");
        EXPECT_GT(c.Autorizados, 3u);
        // b's manifest lost the file that closed it: open now.
        const bool bAberto = std::any_of(c.Abertos.begin(), c.Abertos.end(), [](const TManifestoAberto& a) {
            return a.Manifesto.Arquivo.find("b-encerrado.xml") != std::string::npos;
        });
        EXPECT_TRUE(bAberto);
    }
}

TEST(Lote, ImpressaoQueFalhaAindaDaUmaLinha)
{
    int chamadas = 0;
    const auto imprime = [&](const TDocumento& d, const TDocumentoJulgado& j) -> std::string {
        if (d.Caminho == "doc1" && ++chamadas <= 2)
            throw std::bad_alloc();
        return Imprime(d, j);
    };
    EXPECT_EQ(Roda(3, 1, Valido, imprime),
              (std::vector<std::string>{"doc0: ok", "doc1: erro: memória insuficiente", "doc2: ok"}));
}

TEST(Lote, EntregaQueParaNaoComecaOutros)
{
    std::atomic<int> julgados{0};
    const auto julga = [&](const TDocumento& d) {
        ++julgados;
        return Valido(d);
    };
    std::size_t entregues = 0;
    ProcessaDocumentos(Documentos(1000), 1, julga, Imprime, [&](std::size_t i, const TVeredito&, std::string&) {
        ++entregues;
        return i < 4;
    });
    EXPECT_EQ(entregues, 5u);
    EXPECT_EQ(julgados.load(), 5);
}

// ulimit -u, or a machine out of threads: the run goes on with what started.
TEST(Lote, TarefaQueNaoComecaDeixaOTrabalhoParaAsOutras)
{
    std::vector<std::string> esperado;
    for (int i = 0; i < 50; ++i)
        esperado.push_back("doc" + std::to_string(i) + ": ok");
    for (int comecam : {0, 1, 3}) {
        int pedidas = 0;
        const TIniciaTarefa inicia = [&](std::function<void()> f) {
            if (pedidas++ >= comecam)
                throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(f));
        };
        EXPECT_EQ(Roda(50, 8, Valido, Imprime, inicia), esperado) << comecam << " started";
    }
}

// A document that takes long (a FIFO whose writer is slow) holds back at
// most two answers a task: no document past that window starts before it
// is handed over.
TEST(Lote, DocumentoLentoSeguraPoucasRespostas)
{
    constexpr unsigned kTarefas = 2;
    constexpr std::size_t kJanela = 2 * kTarefas;
    std::mutex trava;
    std::condition_variable avisa;
    std::size_t outrosFeitos = 0;
    bool primeiroPronto = false, alemDaJanelaAntes = false;
    const auto julga = [&](const TDocumento& d) {
        const std::size_t i = std::stoul(d.Caminho.substr(3));
        std::unique_lock<std::mutex> l(trava);
        if (i == 0) {
            // Held until every document the window admits beside it is done.
            avisa.wait(l, [&] { return outrosFeitos >= kJanela - 1; });
            primeiroPronto = true;
        } else {
            alemDaJanelaAntes = alemDaJanelaAntes || (i >= kJanela && !primeiroPronto);
            ++outrosFeitos;
            avisa.notify_all();
        }
        return Valido(d);
    };
    EXPECT_EQ(Roda(200, kTarefas, julga).size(), 200u);
    EXPECT_FALSE(alemDaJanelaAntes);
}

TEST(Lote, TarefasPadraoDentroDoTeto)
{
    EXPECT_GE(TarefasPadrao(), 1u);
    EXPECT_LE(TarefasPadrao(), 8u);
    EXPECT_EQ(TarefasPadrao(1), 1u);
}

} // namespace
