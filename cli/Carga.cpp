/*
 * Lists the documents under the given paths and reads each into the slot of its own index, so the
 * result keeps the listing's order whichever reading ends first. A failure stays with its document
 * and the others go on.
 */
#include "cli/Carga.h"

#include "cli/Arquivos.h"
#include "cli/Lote.h"

namespace {

// One file of the cargo: its bytes read and what it is, or why not.
TLeituraDaCarga Le(const TDocumento& d)
{
    TLeituraDaCarga r;
    std::optional<std::string> falha;
    try {
        falha = ComBytes(d, [&](const char* dados, std::size_t tamanho) { r = LeDocumentoDaCarga(dados, tamanho); });
    } catch (...) {
        falha = MotivoDaExcecao();
    }
    if (falha) {
        // Starts afresh, so nothing stored before an exception goes out beside the failure.
        r = TLeituraDaCarga{};
        r.Falha.emplace(std::move(*falha));
    }
    return r;
}

} // namespace

std::vector<TArquivoDaCarga> LeCarga(const std::vector<std::string>& caminhos, unsigned tarefas,
                                     std::vector<std::string>& semDocumentos)
{
    const std::vector<TDocumento> documentos = ListaDocumentos(caminhos, semDocumentos);
    std::vector<TArquivoDaCarga> arquivos(documentos.size());
    ProcessaEmOrdem(
        documentos.size(), tarefas,
        [&](std::size_t i) {
            arquivos[i].Arquivo = documentos[i].Caminho;
            arquivos[i].Leitura = Le(documentos[i]);
        },
        [](std::size_t) { return true; });
    return arquivos;
}
