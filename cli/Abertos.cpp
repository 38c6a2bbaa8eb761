#include "cli/Abertos.h"

#include "abertos/Datas.h"
#include "cli/Arquivos.h"

#include <atomic>
#include <ctime>
#include <system_error>
#include <thread>

namespace {

TItemDaPasta LeItem(const TDocumento& d, std::vector<char>& bytes)
{
    std::size_t tamanho = 0;
    if (std::optional<std::string> falha = LeArquivo(d, bytes, tamanho))
        return TErroDaPasta{d.Caminho, TMensagem(std::move(*falha))};
    try {
        return ClassificaDocumento(d.Caminho, LeDocumentoFiscal(bytes.data(), tamanho));
    } catch (const std::bad_alloc&) {
        return TErroDaPasta{d.Caminho, TMensagem("memória insuficiente")};
    }
}

} // namespace

TCarteira LeCarteira(const std::vector<std::string>& caminhos, unsigned tarefas, long long dia,
                     std::vector<std::string>& semDocumentos)
{
    std::vector<TDocumento> documentos = ListaDocumentos(caminhos, semDocumentos);
    std::vector<TItemDaPasta> itens(documentos.size());
    std::atomic<std::size_t> proximo{0};
    const auto trabalha = [&] {
        std::vector<char> bytes;
        for (std::size_t i; (i = proximo.fetch_add(1)) < documentos.size();)
            itens[i] = LeItem(documentos[i], bytes);
    };
    std::vector<std::thread> outras;
    for (unsigned t = 1; t < tarefas && t < documentos.size(); ++t) {
        try {
            outras.emplace_back(trabalha);
        } catch (const std::system_error&) {
            break; // those running do the work
        }
    }
    trabalha();
    for (std::thread& t : outras)
        t.join();
    std::vector<TDocumento>().swap(documentos); // a folder's list is as large as what was kept of it
    return AnalisaCarteira(std::move(itens), dia);
}

long long Hoje()
{
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &agora);
#else
    localtime_r(&agora, &local);
#endif
    return DiasDesde1970(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}
