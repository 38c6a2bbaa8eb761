/*
 * Turns the paths given into a portfolio: lists the documents, classifies them in parallel, then
 * analyses the results together. A file that fails becomes a TErroDaPasta item beside the others,
 * so it does not stop the rest.
 */
#include "cli/Abertos.h"

#include "abertos/Datas.h"
#include "cli/Arquivos.h"
#include "cli/Lote.h"

#include <ctime>

TItemDaPasta LeItemDaPasta(const TDocumento& d)
{
    // Filled only inside the callback, so falha is tested before this is dereferenced.
    std::optional<TItemDaPasta> item;
    const std::optional<std::string> falha = ComBytes(d, [&](const char* dados, std::size_t tamanho) {
        item = ClassificaDocumento(d.Caminho, LeDocumentoFiscal(dados, tamanho));
    });
    if (falha)
        return TErroDaPasta{d.Caminho, TMensagem(*falha)};
    return std::move(*item);
}

TCarteira LeCarteira(const std::vector<std::string>& caminhos, unsigned tarefas, long long dia,
                     std::vector<std::string>& semDocumentos, const TLeItem& le)
{
    std::vector<TDocumento> documentos = ListaDocumentos(caminhos, semDocumentos);
    // One slot per document, sized before the tasks start: each writes only its own index, and
    // results keep the list's order whichever finishes first.
    std::vector<TItemDaPasta> itens(documentos.size());
    // The batch's own engine: its threads, its memory budget, and whatever
    // a file throws is that file's error.
    ProcessaEmOrdem(
        documentos.size(), tarefas,
        [&](std::size_t i) {
            try {
                itens[i] = le(documentos[i]);
            } catch (...) {
                itens[i] = TErroDaPasta{documentos[i].Caminho, TMensagem(MotivoDaExcecao())};
            }
        },
        [](std::size_t) { return true; });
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
    // tm_year counts from 1900 and tm_mon from 0: 5 March 2024 arrives as 124, 2, 5.
    return DiasDesde1970(local.tm_year + 1900, static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
}
