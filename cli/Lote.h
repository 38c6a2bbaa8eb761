#pragma once

// The batch behind `trevandor-percurso xml`: which documents the paths name,
// reading each within the size limit, and judging them on several threads
// with the answers handed back in the order of the list.

#include "mdfe/LeituraMdfe.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

struct TDocumento {
    enum class TOrigem { Arquivo, ArquivoDaPasta, EntradaPadrao, Fifo };
    std::string Caminho;
    TOrigem Origem = TOrigem::Arquivo;
    std::optional<std::string> Erro; // set when the entry could not be examined or is no file
};

// The documents under the paths given, in the order given. Like grep -r:
// links named on the command line are followed, links met inside a folder
// are not; folders are searched for names ending in ".xml" (any case), each
// folder's documents sorted by path; a folder reached again (bind mounts) is
// not walked twice. FIFOs, devices and sockets inside folders are never
// opened. `semDocumentos` receives each folder given that held nothing.
std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos,
                                        std::vector<std::string>& semDocumentos);

// Reads the document (at most kMaiorDocumento bytes) and judges it.
TAvaliacao AvaliaArquivo(const TDocumento& d);

// Judges every document on `tarefas` threads; `formata` runs there too.
// `entrega` runs on the calling thread, in list order, as soon as a document
// and those before it are done; when it returns false no further document
// is started. An exception from `avalia` or `formata` makes that document
// an error ("memória insuficiente" or the exception's text), never the end
// of the run.
using TAvalia = std::function<TAvaliacao(const TDocumento&)>;
using TFormata = std::function<std::string(const TDocumento&, const TAvaliacao&)>;
using TEntrega = std::function<bool(std::size_t, const TAvaliacao&, std::string&)>;
void RodaLote(const std::vector<TDocumento>& documentos, unsigned tarefas, const TAvalia& avalia,
              const TFormata& formata, const TEntrega& entrega);

// CPUs this process may run on, at most `teto`.
unsigned TarefasPadrao(unsigned teto = 8);

// Whether a name ends in ".xml", in any case.
bool TerminaEmXml(const std::string& nome);

// Errors as the lines show them.
TAvaliacao ErroDeTexto(std::string motivo);

// What the platforms' file sides share. The documents found under one
// folder given, sorted by path and appended; a folder with none is noted.
void AcrescentaPasta(std::vector<TDocumento>& saida, std::vector<TDocumento> daPasta, const std::string& pasta,
                     std::vector<std::string>& semDocumentos);

// The calling thread's buffer, reused across its documents.
std::vector<char>& BufferDaTarefa();

// Fills BufferDaTarefa() through le(destino, cabe), which returns the bytes
// read, 0 at the end or less on an error, stopping past kMaiorDocumento;
// false on an error.
template <typename F>
bool LeLimitado(F le, std::size_t& tamanho)
{
    std::vector<char>& b = BufferDaTarefa();
    tamanho = 0;
    for (;;) {
        if (b.size() < tamanho + 65536)
            b.resize(std::min(std::max(b.size() * 2, tamanho + 65536), kMaiorDocumento + 65536));
        const long long lido = le(b.data() + tamanho, std::min(b.size() - tamanho, kMaiorDocumento + 1 - tamanho));
        if (lido < 0)
            return false;
        if (lido == 0)
            return true;
        tamanho += static_cast<std::size_t>(lido);
        if (tamanho > kMaiorDocumento)
            return true;
    }
}
