#include "cli/Lote.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

TAvaliacao ErroDeTexto(std::string motivo)
{
    return Erro(TMensagem(std::move(motivo)));
}

void AcrescentaPasta(std::vector<TDocumento>& saida, std::vector<TDocumento> daPasta, const std::string& pasta,
                     std::vector<std::string>& semDocumentos)
{
    if (daPasta.empty())
        semDocumentos.push_back(pasta);
    std::sort(daPasta.begin(), daPasta.end(),
              [](const TDocumento& a, const TDocumento& b) { return a.Caminho < b.Caminho; });
    saida.insert(saida.end(), std::make_move_iterator(daPasta.begin()), std::make_move_iterator(daPasta.end()));
}

std::vector<char>& BufferDaTarefa()
{
    thread_local std::vector<char> buffer;
    return buffer;
}

bool TerminaEmXml(const std::string& nome)
{
    if (nome.size() < 4)
        return false;
    std::string fim = nome.substr(nome.size() - 4);
    std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return fim == ".xml";
}

namespace {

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

// Never throws: what cannot be judged or written becomes an error line.
std::pair<TAvaliacao, std::string> Processa(const TDocumento& d, const TAvalia& avalia, const TFormata& formata)
{
    TAvaliacao a;
    try {
        a = avalia(d);
    } catch (...) {
        a = ErroDeTexto(MotivoDaExcecao());
    }
    try {
        std::string linha = formata(d, a);
        return {std::move(a), std::move(linha)};
    } catch (...) {
        a = ErroDeTexto(MotivoDaExcecao());
    }
    try {
        std::string linha = formata(d, a);
        return {std::move(a), std::move(linha)};
    } catch (...) {
        return {std::move(a), d.Caminho + ": erro: " + a.Mensagem.Exibida};
    }
}

} // namespace

void RodaLote(const std::vector<TDocumento>& documentos, unsigned tarefas, const TAvalia& avalia,
              const TFormata& formata, const TEntrega& entrega)
{
    const std::size_t n = documentos.size();
    std::vector<std::optional<std::pair<TAvaliacao, std::string>>> feitos(n);
    std::mutex trava;
    std::condition_variable avisa;
    std::atomic<std::size_t> proxima{0};

    tarefas = std::min<unsigned>(tarefas, static_cast<unsigned>(std::max<std::size_t>(n, 1)));
    std::vector<std::thread> trabalhadores;
    if (tarefas > 1)
        for (unsigned t = 0; t < tarefas; ++t)
            trabalhadores.emplace_back([&] {
                for (std::size_t i; (i = proxima.fetch_add(1)) < n;) {
                    auto feito = Processa(documentos[i], avalia, formata);
                    {
                        const std::lock_guard<std::mutex> l(trava);
                        feitos[i] = std::move(feito);
                    }
                    avisa.notify_one();
                }
            });

    for (std::size_t i = 0; i < n; ++i) {
        std::pair<TAvaliacao, std::string> feito;
        if (trabalhadores.empty()) {
            feito = Processa(documentos[i], avalia, formata);
        } else {
            std::unique_lock<std::mutex> l(trava);
            avisa.wait(l, [&] { return feitos[i].has_value(); });
            feito = std::move(*feitos[i]);
            feitos[i].reset();
        }
        if (!entrega(i, feito.first, feito.second)) {
            proxima = n;
            break;
        }
    }
    for (std::thread& t : trabalhadores)
        t.join();
}

