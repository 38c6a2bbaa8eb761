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
    case ELOOP: return kLinkNaoSeguido;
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

// Folders kept open at once, at most; the rest are opened again, a name at
// a time from the nearest one still open, when their documents are read.
constexpr int kPastasAbertas = 128;
std::atomic<int> gPastasAbertas{0};

} // namespace

// The very folder walked, not whatever bears its name when the documents
// are read. Kept open while few are; otherwise opened again from the folder
// above it, by its name there and never through a link, and checked to be
// the same folder (device and inode) before anything in it is read.
struct TPastaAberta {
    int Fd = -1;
    std::shared_ptr<const TPastaAberta> Acima; // none for a folder given on the command line
    std::string Nome;                          // in the folder above, or the path given
    dev_t Dispositivo = 0;
    ino_t Inode = 0;

    TPastaAberta() = default;
    TPastaAberta(const TPastaAberta&) = delete;
    TPastaAberta& operator=(const TPastaAberta&) = delete;
    ~TPastaAberta() { Fecha(); }

    void Fecha()
    {
        if (Fd >= 0) {
            ::close(Fd);
            Fd = -1;
            --gPastasAbertas;
        }
    }
};

namespace {

constexpr const char* kPastaTrocada = "a pasta foi trocada enquanto era lida: nada nela é lido";

// The folder opened and what it is; false with errno on failure, with errno
// 0 when it is not the folder `esperada` says (device and inode).
bool AbrePasta(int acima, const char* nome, bool seguirLink, int& fd, struct stat& st,
               const struct stat* esperada = nullptr)
{
    fd = ::openat(acima, nome, O_RDONLY | O_DIRECTORY | O_CLOEXEC | (seguirLink ? 0 : O_NOFOLLOW));
    if (fd < 0)
        return false;
    if (::fstat(fd, &st) != 0 || (esperada && (st.st_dev != esperada->st_dev || st.st_ino != esperada->st_ino))) {
        const int e = errno;
        ::close(fd);
        fd = -1;
        errno = esperada ? 0 : e;
        return false;
    }
    return true;
}

// A descriptor of the folder to read in; `proprio` when the caller must
// close it. -1 with errno when it cannot be opened, or with errno 0 when
// what bears its name now is not the folder walked (a link, another one).
int DescritorDaPasta(const TPastaAberta& p, bool& proprio)
{
    proprio = false;
    if (p.Fd >= 0)
        return p.Fd;
    bool acimaProprio = false;
    const int acima = p.Acima ? DescritorDaPasta(*p.Acima, acimaProprio) : AT_FDCWD;
    if (acima < 0 && acima != AT_FDCWD)
        return -1;
    struct stat esperada {};
    esperada.st_dev = p.Dispositivo;
    esperada.st_ino = p.Inode;
    int fd = -1;
    struct stat st {};
    // Given on the command line, a link is followed, as it was by the walk.
    const bool ok = AbrePasta(acima, p.Nome.c_str(), !p.Acima, fd, st, &esperada);
    const int e = errno;
    if (acimaProprio)
        ::close(acima);
    if (!ok) {
        errno = e == ELOOP || e == ENOTDIR ? 0 : e;
        return -1;
    }
    proprio = true;
    return fd;
}

// Walks the folder open at pasta->Fd (its path for the answers in
// `caminhoDaPasta`): each entry examined and each subfolder opened by its
// name in it, never through a link.
void Percorre(const std::shared_ptr<TPastaAberta>& pasta, const std::string& caminhoDaPasta, TVisitadas& visitadas,
              std::vector<TDocumento>& saida)
{
    // readdir takes a descriptor of its own: the folder's stays for openat.
    const int paraLer = ::fcntl(pasta->Fd, F_DUPFD_CLOEXEC, 0);
    DIR* d = paraLer >= 0 ? ::fdopendir(paraLer) : nullptr;
    if (!d) {
        const int e = errno;
        if (paraLer >= 0)
            ::close(paraLer);
        saida.push_back({caminhoDaPasta, TDocumento::TOrigem::ArquivoDaPasta,
                         "não foi possível abrir a pasta: " + DescricaoDoErrno(e)});
        return;
    }
    const std::string prefixo = caminhoDaPasta.back() == '/' ? caminhoDaPasta : caminhoDaPasta + "/";
    for (;;) {
        errno = 0;
        const dirent* e = ::readdir(d);
        if (!e) {
            if (errno != 0)
                saida.push_back({caminhoDaPasta, TDocumento::TOrigem::ArquivoDaPasta,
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
            if (::fstatat(pasta->Fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                                 "não foi possível examinar: " + DescricaoDoErrno(errno)});
                continue;
            }
            tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : S_ISLNK(st.st_mode) ? DT_LNK : DT_FIFO;
        }
        if (tipo == DT_LNK) {
            // Not followed, but named where it could hold documents: a
            // closing event behind a link must not vanish from the answer.
            struct stat alvo {};
            if (TerminaEmXml(nome) || (::fstatat(pasta->Fd, nome.c_str(), &alvo, 0) == 0 && S_ISDIR(alvo.st_mode)))
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::string(kLinkNaoSeguido)});
            continue;
        }
        if (tipo == DT_DIR) {
            if (!visitadas.insert({st.st_dev, st.st_ino}).second)
                continue;
            auto sub = std::make_shared<TPastaAberta>();
            struct stat aberta {};
            if (!AbrePasta(pasta->Fd, nome.c_str(), false, sub->Fd, aberta, &st)) {
                if (errno == ELOOP) { // became a link since it was examined: not followed
                    saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::string(kLinkNaoSeguido)});
                    continue;
                }
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                                 errno == 0 ? std::string(kPastaTrocada)
                                            : "não foi possível abrir a pasta: " + DescricaoDoErrno(errno)});
                continue;
            }
            ++gPastasAbertas;
            sub->Acima = pasta;
            sub->Nome = nome;
            sub->Dispositivo = aberta.st_dev;
            sub->Inode = aberta.st_ino;
            const std::size_t antes = saida.size();
            Percorre(sub, caminho, visitadas, saida);
            // Open while few are; past that its documents open it again.
            const bool temDocumentos = std::any_of(saida.begin() + static_cast<std::ptrdiff_t>(antes), saida.end(),
                                                   [&](const TDocumento& x) { return x.Pasta == sub; });
            if (!temDocumentos || gPastasAbertas > kPastasAbertas)
                sub->Fecha();
        } else if (TerminaEmXml(nome)) {
            if (tipo == DT_REG) {
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::nullopt, pasta, nome});
            } else {
                if (!precisaStat && ::fstatat(pasta->Fd, nome.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                    st.st_mode = S_IFIFO;
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, DescricaoDoTipo(st.st_mode)});
            }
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
        const std::string nome = caminho.empty() ? "." : caminho;
        auto raiz = std::make_shared<TPastaAberta>();
        struct stat aberta {};
        if (!AbrePasta(AT_FDCWD, nome.c_str(), true, raiz->Fd, aberta, &st)) {
            daPasta.push_back({nome, TDocumento::TOrigem::ArquivoDaPasta,
                               errno == 0 ? std::string(kPastaTrocada)
                                          : "não foi possível abrir a pasta: " + DescricaoDoErrno(errno)});
        } else {
            ++gPastasAbertas;
            raiz->Nome = nome;
            raiz->Dispositivo = aberta.st_dev;
            raiz->Inode = aberta.st_ino;
            Percorre(raiz, nome, visitadas, daPasta);
            if (gPastasAbertas > kPastasAbertas)
                raiz->Fecha();
        }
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
    int fd = -1;
    if (d.Pasta) {
        // In the folder walked, by the name found there: never by its path.
        bool proprio = false;
        const int pasta = DescritorDaPasta(*d.Pasta, proprio);
        if (pasta < 0)
            return errno == 0 ? std::string(kPastaTrocada) : "não foi possível abrir a pasta: " + DescricaoDoErrno(errno);
        fd = ::openat(pasta, d.Nome.c_str(), flags);
        const int e = errno;
        if (proprio)
            ::close(pasta);
        errno = e;
    } else {
        fd = ::open(d.Caminho.c_str(), flags);
    }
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
