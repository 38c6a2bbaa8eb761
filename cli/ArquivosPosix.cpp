// Files and folders on POSIX systems: reading a document within the size
// limit and walking folders the way grep -r does.

#include "cli/Arquivos.h"

#include "mdfe/LeMdfe.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <set>
#include <thread>
#include <utility>

namespace {

std::string DescricaoDoErrno(int e)
{
    switch (e) {
    case ENOENT: return "arquivo não encontrado";
    case EACCES:
    case EPERM: return "permissão negada";
    case EISDIR: return "é uma pasta";
    case ELOOP: return "é um link simbólico (dentro de pastas, links não são seguidos)";
    case ENAMETOOLONG: return "nome longo demais";
    case ENOTDIR: return "caminho inválido";
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    case EIO: return "erro de entrada e saída";
    case ENOMEM: return "memória insuficiente";
    default: return "não foi possível ler (errno " + std::to_string(e) + ")";
    }
}

// What a path that is neither a file nor a folder is, in words.
std::string DescricaoDoTipo(mode_t modo)
{
    if (S_ISFIFO(modo))
        return "é um FIFO (pipe nomeado): dentro de pastas não é aberto";
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return "é um dispositivo: não é aberto";
    if (S_ISSOCK(modo))
        return "é um socket: não é aberto";
    if (S_ISDIR(modo))
        return "é uma pasta";
    return "não é um arquivo comum";
}

// Reads at most kMaiorDocumento + 1 bytes; true with tamanho set, or false
// with errno set.
bool LeDescritor(int fd, std::vector<char>& bytes, std::size_t& tamanho)
{
    return LeLimitado(
        [fd](char* destino, std::size_t cabe) -> long long {
            for (;;) {
                const ssize_t lido = ::read(fd, destino, cabe);
                if (lido >= 0 || errno != EINTR)
                    return lido;
            }
        },
        bytes, tamanho, kMaiorDocumento);
}

// A regular file of `esperado` bytes: read until that many came (or the end,
// if it shrank), never past kMaiorDocumento + 1.
bool LeDescritorAte(int fd, std::vector<char>& bytes, std::size_t& tamanho, std::size_t esperado)
{
    if (bytes.size() < esperado + 1)
        bytes.resize(esperado + 1);
    tamanho = 0;
    while (tamanho < esperado) {
        const ssize_t lido = ::read(fd, bytes.data() + tamanho, esperado - tamanho);
        if (lido < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (lido == 0)
            break;
        tamanho += static_cast<std::size_t>(lido);
    }
    return true;
}

// A regular file read to its end, where a read that returns less than it
// was asked for is the end; at most kMaiorDocumento + 1 bytes.
bool LeRegular(int fd, std::vector<char>& bytes, std::size_t& tamanho)
{
    bool fim = false;
    return LeLimitado(
        [fd, &fim](char* destino, std::size_t cabe) -> long long {
            if (fim)
                return 0;
            for (;;) {
                const ssize_t lido = ::read(fd, destino, cabe);
                if (lido >= 0) {
                    fim = static_cast<std::size_t>(lido) < cabe;
                    return lido;
                }
                if (errno != EINTR)
                    return lido;
            }
        },
        bytes, tamanho, kMaiorDocumento);
}

using TVisitadas = std::set<std::pair<dev_t, ino_t>>;

// Folders kept open at once, at most; the rest are read by path.
constexpr int kPastasAbertas = 128;
std::atomic<int> gPastasAbertas{0};

} // namespace

// The very folder walked, not whatever bears its name when the documents
// are read: opening by name in it also spares the system the whole path.
struct TPastaAberta {
    int Fd = -1;
    explicit TPastaAberta(int fd) : Fd(fd) { ++gPastasAbertas; }
    ~TPastaAberta()
    {
        ::close(Fd);
        --gPastasAbertas;
    }
    TPastaAberta(const TPastaAberta&) = delete;
    TPastaAberta& operator=(const TPastaAberta&) = delete;
};

namespace {

void Percorre(const std::string& pasta, TVisitadas& visitadas, std::vector<TDocumento>& saida)
{
    DIR* d = ::opendir(pasta.c_str());
    if (!d) {
        saida.push_back({pasta, TDocumento::TOrigem::ArquivoDaPasta,
                         "não foi possível abrir a pasta: " + DescricaoDoErrno(errno)});
        return;
    }
    const std::string prefixo = pasta.back() == '/' ? pasta : pasta + "/";
    std::vector<std::size_t> daqui; // this folder's documents, not its subfolders'
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            if (errno != 0)
                saida.push_back({pasta, TDocumento::TOrigem::ArquivoDaPasta,
                                 "erro ao ler a pasta: " + DescricaoDoErrno(errno)});
            break;
        }
        const std::string nome = e->d_name;
        if (nome == "." || nome == "..")
            continue;
        const std::string caminho = prefixo + nome;
        unsigned char tipo = e->d_type;
        struct stat st {};
        const bool precisaStat = tipo == DT_UNKNOWN || tipo == DT_DIR;
        if (precisaStat) {
            if (::lstat(caminho.c_str(), &st) != 0) {
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                                 "não foi possível examinar: " + DescricaoDoErrno(errno)});
                continue;
            }
            tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
        }
        if (tipo == DT_LNK)
            continue; // links inside folders are not followed
        if (tipo == DT_DIR) {
            if (visitadas.insert({st.st_dev, st.st_ino}).second)
                Percorre(caminho, visitadas, saida);
        } else if (TerminaEmXml(nome)) {
            if (tipo == DT_REG) {
                daqui.push_back(saida.size());
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::nullopt, nullptr, nome});
            } else {
                if (!precisaStat && ::lstat(caminho.c_str(), &st) != 0)
                    st.st_mode = S_IFIFO;
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, DescricaoDoTipo(st.st_mode)});
            }
        }
    }
    if (daqui.size() > 1 && gPastasAbertas < kPastasAbertas) {
        const int fd = ::fcntl(::dirfd(d), F_DUPFD_CLOEXEC, 0);
        if (fd >= 0) {
            const auto aberta = std::make_shared<const TPastaAberta>(fd);
            for (const std::size_t i : daqui)
                saida[i].Pasta = aberta;
        }
    }
    ::closedir(d);
}

} // namespace

std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos,
                                        std::vector<std::string>& semDocumentos)
{
    std::vector<TDocumento> saida;
    for (const std::string& caminho : caminhos) {
        struct stat st {};
        if (caminho == "-") {
            saida.push_back({caminho, TDocumento::TOrigem::EntradaPadrao, std::nullopt});
            continue;
        }
        if (::stat(caminho.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            const bool fifo = S_ISFIFO(st.st_mode);
            saida.push_back({caminho, fifo ? TDocumento::TOrigem::Fifo : TDocumento::TOrigem::Arquivo, std::nullopt});
            continue;
        }
        TVisitadas visitadas{{st.st_dev, st.st_ino}};
        std::vector<TDocumento> daPasta;
        Percorre(caminho.empty() ? "." : caminho, visitadas, daPasta);
        AcrescentaPasta(saida, std::move(daPasta), caminho, semDocumentos, "/");
    }
    return saida;
}

std::optional<std::string> LeArquivo(const TDocumento& d, std::vector<char>& bytes, std::size_t& tamanho)
{
    tamanho = 0;
    if (d.Inacessivel)
        return d.Inacessivel;
    if (d.Origem == TDocumento::TOrigem::EntradaPadrao) {
        if (!LeDescritor(STDIN_FILENO, bytes, tamanho))
            return DescricaoDoErrno(errno);
        return std::nullopt;
    }
    // A FIFO named on the command line is read as standard input is; any
    // other path is opened without waiting and must be a regular file.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY;
    if (d.Origem != TDocumento::TOrigem::Fifo)
        flags |= O_NONBLOCK;
    if (d.Origem == TDocumento::TOrigem::ArquivoDaPasta)
        flags |= O_NOFOLLOW;
    const int fd = d.Pasta ? ::openat(d.Pasta->Fd, d.Nome.c_str(), flags) : ::open(d.Caminho.c_str(), flags);
    if (fd < 0)
        return DescricaoDoErrno(errno);
    if (d.Origem == TDocumento::TOrigem::ArquivoDaPasta) {
        // The walk saw a regular file here: no fstat, and a short read is
        // its end (a document costs open, read, close). Swapped meanwhile
        // for anything else, it reads as empty or fails, as it should.
        const bool ok = LeRegular(fd, bytes, tamanho);
        const int e = errno;
        ::close(fd);
        if (!ok)
            return DescricaoDoErrno(e);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return DescricaoDoErrno(e);
    }
    const bool fifo = d.Origem == TDocumento::TOrigem::Fifo && S_ISFIFO(st.st_mode);
    if (!S_ISREG(st.st_mode) && !fifo) {
        ::close(fd);
        return S_ISFIFO(st.st_mode) ? "é um FIFO (pipe nomeado)" : DescricaoDoTipo(st.st_mode);
    }
    if (!fifo && static_cast<std::size_t>(st.st_size) > kMaiorDocumento) {
        ::close(fd);
        return MensagemGrandeDemais();
    }
    // A regular file is read up to the size it has: the read that would
    // only confirm its end is one system call a document saved. Files that
    // say they are empty (/proc) are read to their end.
    const bool ok = fifo || st.st_size == 0 ? LeDescritor(fd, bytes, tamanho)
                         : LeDescritorAte(fd, bytes, tamanho, static_cast<std::size_t>(st.st_size));
    const int e = errno;
    ::close(fd);
    if (!ok)
        return DescricaoDoErrno(e);
    return std::nullopt;
}

unsigned TarefasPadrao(unsigned teto)
{
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    unsigned n = 0;
    if (::sched_getaffinity(0, sizeof cpus, &cpus) == 0)
        n = static_cast<unsigned>(CPU_COUNT(&cpus));
    if (n == 0)
        n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, teto);
}
