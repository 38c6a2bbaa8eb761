#pragma once

// The files of the batch, on each platform: which documents the paths name,
// and their bytes, within the size limit. Lists and reads, nothing else.

#include "print/OrdemDosCaminhos.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A folder kept open while its documents are read (each platform says what
// that is), so that a document is opened by its name in it.
struct TPastaAberta;

struct TDocumento {
    enum class TOrigem { Arquivo, ArquivoDaPasta, EntradaPadrao, Fifo };

    TDocumento() = default;
    TDocumento(std::string caminho, TOrigem origem, std::optional<std::string> inacessivel = std::nullopt,
               std::shared_ptr<const TPastaAberta> pasta = nullptr, std::string nome = {})
        : Caminho(std::move(caminho)), Origem(origem), Inacessivel(std::move(inacessivel)), Pasta(std::move(pasta)),
          Nome(std::move(nome))
    {
    }

    std::string Caminho;
    TOrigem Origem = TOrigem::Arquivo;
    std::optional<std::string> Inacessivel; // why the entry cannot be examined, or is no file to read
    std::shared_ptr<const TPastaAberta> Pasta; // the folder it was found in, when kept open
    std::string Nome;                          // its name there
};

// The documents under the paths given, in the order given. Like grep -r:
// links named on the command line are followed, links met inside a folder
// are not (those named *.xml or leading to a folder are listed as not
// followed); folders are searched for names ending in ".xml" (any case), each
// folder's documents sorted by path, a component at a time; a folder
// reached again (bind mounts) is not walked twice. FIFOs, devices and
// sockets inside folders are never opened. `semDocumentos` receives each
// folder given that held nothing.
std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos,
                                        std::vector<std::string>& semDocumentos);

// Reads the document into `bytes` (reused between calls; `tamanho` bytes of
// it are the document). Stops past kMaiorDocumento, which the reader then
// refuses. Returns why it could not be read, or nothing.
std::optional<std::string> LeArquivo(const TDocumento& documento, std::vector<char>& bytes, std::size_t& tamanho);

// CPUs this process may run on, at most `teto`.
unsigned TarefasPadrao(unsigned teto = 8);

#ifdef _WIN32
// Windows' side, reached by the tests. --------------------------------------

// Whether a folder walk passes over an entry: every name surrogate
// (symbolic links, junctions, and the like of other systems). Other reparse
// points (deduplicated, compressed, cloud files) are plain files and folders.
bool PulaNaVarredura(unsigned long atributos, unsigned long etiqueta);

// Where the names inside a folder given begin: the folder and a separator,
// none after one already there or after a drive alone ("C:" is that drive's
// current folder, as Windows takes it, not its root).
std::string PrefixoDaPasta(const std::string& pasta);

// A path as the system takes it, in UTF-16; when the whole path it names
// (the current folder's included) has 248 characters or more, that whole
// path in the "\\?\" form, which has no length limit.
std::wstring CaminhoDoSistema(const std::string& caminho);

// A whole path in the "\\?\" form: "\\.\" becomes "\\?\", a share
// "\\?\UNC\".
std::wstring FormaLonga(const std::wstring& inteiro);
#endif

// What the platforms' sides share. ------------------------------------------

// A link met inside a folder, named *.xml or leading to a folder: listed
// with this reason, never followed.
inline constexpr const char* kLinkNaoSeguido = "é um link simbólico (dentro de pastas, links não são seguidos)";

// Whether a name ends in ".xml", in any case.
bool TerminaEmXml(const std::string& nome);


// The documents found under one folder given, sorted and appended; a folder
// with none is noted.
void AcrescentaPasta(std::vector<TDocumento>& saida, std::vector<TDocumento> daPasta, const std::string& pasta,
                     std::vector<std::string>& semDocumentos, const char* separadores);

// Fills `bytes` through le(destino, cabe), which returns the bytes read, 0
// at the end or less on an error, stopping past kMaiorDocumento; false on an
// error.
template <typename F>
bool LeLimitado(F le, std::vector<char>& bytes, std::size_t& tamanho, std::size_t limite)
{
    tamanho = 0;
    for (;;) {
        if (bytes.size() < tamanho + 65536) {
            const std::size_t dobro = bytes.size() * 2 > tamanho + 65536 ? bytes.size() * 2 : tamanho + 65536;
            bytes.resize(dobro < limite + 65536 ? dobro : limite + 65536);
        }
        const std::size_t resta = limite + 1 - tamanho;
        const long long lido = le(bytes.data() + tamanho, bytes.size() - tamanho < resta ? bytes.size() - tamanho : resta);
        if (lido < 0)
            return false;
        if (lido == 0)
            return true;
        tamanho += static_cast<std::size_t>(lido);
        if (tamanho > limite)
            return true;
    }
}
