// The batch runner on its own: answers in list order whatever the threads
// do, an exception in one document never ends the run, and a consumer that
// stops stops the batch.

#include "cli/Lote.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace {

// The names run doc0 to doc(n-1), so a test can pick one document by its name and know its place
// in the list.
std::vector<TDocumento> Documentos(std::size_t n)
{
    std::vector<TDocumento> d;
    for (std::size_t i = 0; i < n; ++i)
        d.push_back({"doc" + std::to_string(i), TDocumento::TOrigem::Arquivo, std::nullopt});
    return d;
}

TAvaliacao Valida(const TDocumento&)
{
    TAvaliacao a;
    a.Resultado = TResultado::Valido;
    a.Mensagem = TMensagem("ok");
    return a;
}

std::string Formata(const TDocumento& d, const TAvaliacao& a) { return d.Caminho + ": " + a.Mensagem.Exata; }

TEST(Lote, ExcecaoViraErroDoDocumentoEOResto)
{
    // One thread and four must satisfy the same expectations.
    for (unsigned tarefas : {1u, 4u}) {
        const auto avalia = [](const TDocumento& d) -> TAvaliacao {
            if (d.Caminho == "doc3")
                throw std::bad_alloc();
            if (d.Caminho == "doc5")
                throw std::runtime_error("falhou o disco");
            // An int does not derive from std::exception and has no text of its own, hence the
            // generic "falha inesperada" below.
            if (d.Caminho == "doc7")
                throw 42;
            return Valida(d);
        };
        std::vector<std::string> linhas;
        std::vector<TResultado> resultados;
        RodaLote(Documentos(9), tarefas, avalia, Formata, [&](std::size_t i, const TAvaliacao& a, std::string& l) {
            // linhas.size() is the number of lines delivered so far, so equality holds only if
            // indexes arrive as 0, 1, 2 and so on. The vectors have no lock: the test counts on
            // deliveries not overlapping.
            EXPECT_EQ(i, linhas.size());
            linhas.push_back(l);
            resultados.push_back(a.Resultado);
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

TEST(Lote, FormatacaoQueFalhaAindaDaUmaLinha)
{
    int chamadas = 0;
    const auto formata = [&](const TDocumento& d, const TAvaliacao& a) -> std::string {
        // The && counts calls for doc1 alone. The first two throw, so a retry with the error's own
        // evaluation fails too; had that retry worked, Formata would give "doc1: memória
        // insuficiente", without the "erro: " expected below.
        if (d.Caminho == "doc1" && ++chamadas <= 2)
            throw std::bad_alloc();
        return Formata(d, a);
    };
    std::vector<std::string> linhas;
    RodaLote(Documentos(3), 1, Valida, formata, [&](std::size_t, const TAvaliacao&, std::string& l) {
        linhas.push_back(l);
        return true;
    });
    EXPECT_EQ(linhas, (std::vector<std::string>{"doc0: ok", "doc1: erro: memória insuficiente", "doc2: ok"}));
}

TEST(Lote, EntregaQueParaNaoComecaOutros)
{
    std::atomic<int> avaliados{0};
    const auto avalia = [&](const TDocumento& d) {
        ++avaliados;
        return Valida(d);
    };
    std::size_t entregues = 0;
    RodaLote(Documentos(1000), 1, avalia, Formata, [&](std::size_t i, const TAvaliacao&, std::string&) {
        ++entregues;
        // True for 0 to 3 and false at 4; the refused delivery was already counted, which makes
        // five.
        return i < 4;
    });
    EXPECT_EQ(entregues, 5u);
    // With one thread nothing is evaluated ahead of delivery, so the count is exact.
    EXPECT_EQ(avaliados.load(), 5);
}

TEST(Lote, TarefasPadraoDentroDoTeto)
{
    EXPECT_GE(TarefasPadrao(), 1u);
    EXPECT_LE(TarefasPadrao(), 8u);
    EXPECT_EQ(TarefasPadrao(1), 1u);
}

} // namespace
