/*
 * Judges MDF-e documents and finds them in folders. AvaliaArquivo reads a path or standard input
 * whole into a buffer kept per thread, then AvaliaDocumento parses those bytes in place, finds the
 * MDFe element, copies out the fields it needs and hands the two UFs and the route to
 * VerificaPercurso. Read and parse failures come back as a TAvaliacao with Resultado Erro and a
 * message. ListaDocumentos works apart from that path: it expands folders into a list of documents
 * and judges none of them.
 */
#include "cli/LeituraMdfe.h"

#include "window/VerificaPercurso.h"

#include <pugixml.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <set>
#include <utility>

namespace {

// Wrappers seen around an MDF-e are shallow; the bound keeps a document of
// millions of nested elements from costing more than its parse.
constexpr int kProfundidadeDaBusca = 32;

// Cuts at the first colon, so "ns0:MDFe" and "MDFe" both give "MDFe". The view points into the
// name passed in and lives no longer than it.
std::string_view NomeLocal(std::string_view nome)
{
    const std::size_t dois = nome.find(':');
    return dois == std::string_view::npos ? nome : nome.substr(dois + 1);
}

// The namespace of an element, from the xmlns declarations in scope.
std::string_view NamespaceDe(pugi::xml_node no)
{
    // A name such as "a:MDFe" is looked up as "xmlns:a", an unprefixed one as plain "xmlns". The
    // climb goes from the element outwards, so the nearest declaration wins, and it ends at the
    // document node, which is not an element.
    const std::string_view nome = no.name();
    const std::size_t dois = nome.find(':');
    const std::string atributo = dois == std::string_view::npos
        ? std::string("xmlns")
        : "xmlns:" + std::string(nome.substr(0, dois));
    for (pugi::xml_node n = no; n.type() == pugi::node_element; n = n.parent())
        if (const pugi::xml_attribute a = n.attribute(atributo.c_str()))
            return a.value();
    return {};
}

// The prefix a document chose does not matter, but the namespace does: an element with the right
// name in another namespace is not a match.
bool Eh(pugi::xml_node no, std::string_view local)
{
    return no.type() == pugi::node_element && NomeLocal(no.name()) == local
        && NamespaceDe(no) == kNamespaceMdfe;
}

// Looks at direct children only and takes the first match; a null node when there is none, which
// callers test before going on.
pugi::xml_node Filho(pugi::xml_node pai, std::string_view local)
{
    for (pugi::xml_node n = pai.first_child(); n; n = n.next_sibling())
        if (Eh(n, local))
            return n;
    return {};
}

// The first MDFe element in document order, looked for without recursion.
pugi::xml_node BuscaMdfe(pugi::xml_node documento)
{
    // The depth counts levels below the document node: its children are at 1. Elements at depth 32
    // are still compared, but their children are not entered.
    pugi::xml_node n = documento.first_child();
    int profundidade = 1;
    while (n) {
        if (n.type() == pugi::node_element) {
            if (NomeLocal(n.name()) == "MDFe" && NamespaceDe(n) == kNamespaceMdfe)
                return n;
            if (profundidade < kProfundidadeDaBusca && n.first_child()) {
                n = n.first_child();
                ++profundidade;
                continue;
            }
        }
        // With no sibling left, climbs until an ancestor has one. Depth 0 means the climb is back
        // at the document node, so the whole tree was seen.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --profundidade;
            if (profundidade == 0)
                return {};
        }
        if (n)
            n = n.next_sibling();
    }
    return {};
}

// The element's text exactly as written (entities resolved, no trimming).
std::string Texto(pugi::xml_node no)
{
    // An element may hold several text nodes: S<![CDATA[P]]> is two, and joining them gives "SP".
    // Child elements add nothing.
    std::string t;
    for (pugi::xml_node n = no.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            t += n.value();
    return t;
}

std::optional<long> Numero(const std::string& s)
{
    // Nine digits at most keep the value at 999999999, which fits a 32-bit long, so stol cannot
    // overflow. Signs and spaces are refused, while leading zeros pass: "01" gives 1.
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(s);
}

const char* NomeDoModal(long modal)
{
    switch (modal) {
    case 2: return "aéreo";
    case 3: return "aquaviário";
    case 4: return "ferroviário";
    default: return "desconhecido";
    }
}

std::string PosicaoNoTexto(const char* dados, std::size_t tamanho, std::ptrdiff_t deslocamento)
{
    // An offset outside the buffer cannot be counted up to, so only its number is told.
    if (deslocamento < 0 || static_cast<std::size_t>(deslocamento) > tamanho)
        return "no byte " + std::to_string(deslocamento);
    const std::size_t ate = static_cast<std::size_t>(deslocamento);
    const std::size_t linha = 1 + static_cast<std::size_t>(std::count(dados, dados + ate, '\n'));
    return "na linha " + std::to_string(linha) + " (byte " + std::to_string(ate) + ")";
}

const char* DescricaoDoErroXml(pugi::xml_parse_status s)
{
    switch (s) {
    case pugi::status_out_of_memory: return "memória insuficiente";
    case pugi::status_unrecognized_tag: return "marcação não reconhecida";
    case pugi::status_bad_pi: return "instrução de processamento ou declaração malformada";
    case pugi::status_bad_comment: return "comentário malformado";
    case pugi::status_bad_cdata: return "seção CDATA malformada";
    case pugi::status_bad_doctype: return "declaração de tipo de documento malformada";
    case pugi::status_bad_pcdata: return "texto malformado";
    case pugi::status_bad_start_element: return "marca de abertura malformada";
    case pugi::status_bad_attribute: return "atributo malformado";
    case pugi::status_bad_end_element: return "marca de fechamento malformada";
    case pugi::status_end_element_mismatch: return "marca de fechamento não corresponde à de abertura, ou falta";
    case pugi::status_append_invalid_root: return "raiz inválida";
    case pugi::status_no_document_element: return "nenhum elemento no documento";
    default: return "erro de leitura";
    }
}

TAvaliacao Erro(std::string motivo)
{
    TAvaliacao a;
    a.Resultado = TResultado::Erro;
    a.Mensagem = std::move(motivo);
    return a;
}

std::string DescricaoDoErrno(int e)
{
    switch (e) {
    case ENOENT: return "arquivo não encontrado";
    case EACCES:
    case EPERM: return "permissão negada";
    case EISDIR: return "é uma pasta";
    case ELOOP: return "laço de links simbólicos";
    case ENAMETOOLONG: return "nome longo demais";
    case ENOTDIR: return "caminho inválido";
    case EMFILE:
    case ENFILE: return "arquivos abertos demais";
    case EIO: return "erro de entrada e saída";
    default: return "não foi possível ler (errno " + std::to_string(e) + ")";
    }
}

// The caller's buffer is reused across documents of one thread.
thread_local std::vector<char> tBuffer;

// Reads at most kMaiorDocumento + 1 bytes; true with tamanho set, or false
// with errno set.
bool LeDescritor(int fd, std::size_t& tamanho)
{
    // Starts over at the front of the buffer: what the previous document left there is
    // overwritten, and only the first `tamanho` bytes mean anything afterwards.
    tamanho = 0;
    for (;;) {
        // Keeps at least 65536 bytes free before each read. An empty buffer grows to 65536; after
        // a first read of 1000 bytes it doubles to 131072. The cap still leaves that room, as
        // `tamanho` is at most kMaiorDocumento here.
        if (tBuffer.size() < tamanho + 65536)
            tBuffer.resize(std::min(std::max(tBuffer.size() * 2, tamanho + 65536), kMaiorDocumento + 65536));
        // The one byte past the limit is what tells a document too large from one of exactly the
        // limit. It also keeps `cabe` above zero, so a read of 0 can only mean the end.
        const std::size_t cabe = std::min(tBuffer.size() - tamanho, kMaiorDocumento + 1 - tamanho);
        const ssize_t lido = ::read(fd, tBuffer.data() + tamanho, cabe);
        if (lido < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (lido == 0)
            return true;
        tamanho += static_cast<std::size_t>(lido);
        if (tamanho > kMaiorDocumento)
            return true;
    }
}

std::string Grande()
{
    return "arquivo grande demais para um MDF-e (mais de " + std::to_string(kMaiorDocumento / (1024 * 1024))
        + " MiB)";
}

} // namespace

// `dados` must be writable and outlive the parse: pugixml alters it and its nodes point into it.
// What the result keeps is copied into strings, so the buffer is free for the next document after
// the return.
TAvaliacao AvaliaDocumento(char* dados, std::size_t tamanho)
{
    if (tamanho == 0)
        return Erro("arquivo vazio");
    pugi::xml_document doc;
    // Entities other than the five of XML are never expanded by pugixml, and
    // nothing is fetched; the DOCTYPE is skipped.
    const pugi::xml_parse_result r = doc.load_buffer_inplace(dados, tamanho, pugi::parse_default, pugi::encoding_auto);
    if (!r)
        return Erro("XML malformado " + PosicaoNoTexto(dados, tamanho, r.offset) + ": "
                    + DescricaoDoErroXml(r.status));

    const pugi::xml_node mdfe = BuscaMdfe(doc);
    if (!mdfe)
        return Erro(std::string("não é um MDF-e: falta o elemento MDFe do namespace ") + kNamespaceMdfe);
    const pugi::xml_node inf = Filho(mdfe, "infMDFe");
    if (!inf)
        return Erro("falta o elemento infMDFe");

    // From here an error keeps what was read before it.
    TAvaliacao a;
    // Returns a copy of `a` as filled so far, so a missing modal, for example, still comes with
    // the UFs and the route.
    const auto erro = [&a](std::string motivo) {
        a.Resultado = TResultado::Erro;
        a.Mensagem = std::move(motivo);
        return a;
    };
    const std::string id = inf.attribute("Id").value();
    // 48 characters are "MDFe" and 44 digits, and the key is those digits. An Id of another shape
    // is no error: the key just stays unset.
    if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0
        && std::all_of(id.begin() + 4, id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        a.Chave = id.substr(4);

    const pugi::xml_node ide = Filho(inf, "ide");
    if (!ide)
        return erro("falta o elemento ide em infMDFe");
    const pugi::xml_node ini = Filho(ide, "UFIni"), fim = Filho(ide, "UFFim");
    if (!ini || !fim)
        return erro(!ini ? "falta o elemento UFIni" : "falta o elemento UFFim");
    a.UFIni = Texto(ini);
    a.UFFim = Texto(fim);
    // Set before the loop, so a manifest with no infPercurso has an empty route, distinct from one
    // whose route was never reached. The UFs go in document order.
    a.Percurso.emplace();
    for (pugi::xml_node per = ide.first_child(); per; per = per.next_sibling())
        if (Eh(per, "infPercurso"))
            if (const pugi::xml_node uf = Filho(per, "UFPer"))
                a.Percurso->push_back(Texto(uf));

    const pugi::xml_node modal = Filho(ide, "modal");
    if (!modal)
        return erro("falta o elemento modal");
    a.Modal = Numero(Texto(modal));
    if (!a.Modal)
        return erro("modal inválido: \"" + Texto(modal) + "\"");

    // The modal is judged before the UFs, so a manifest of another modal gets this answer even
    // when a UF is "EX".
    if (*a.Modal != 1) {
        a.Resultado = TResultado::NaoVerificado;
        a.Mensagem = "modal " + std::to_string(*a.Modal) + " (" + NomeDoModal(*a.Modal)
            + "): o percurso só é verificado no modal rodoviário (1)";
        return a;
    }
    if (*a.UFIni == "EX" || *a.UFFim == "EX") {
        a.Resultado = TResultado::NaoVerificado;
        a.Mensagem = "viagem de ou para o exterior (UF EX): não há divisas a verificar";
        return a;
    }
    // An Exception from VerificaPercurso is the verdict of an invalid route, and its text becomes
    // the message. Exceptions of other types pass on to the caller.
    try {
        VerificaPercurso(*a.UFIni, *a.UFFim, *a.Percurso);
        a.Resultado = TResultado::Valido;
        a.Mensagem = kPercursoValido;
    } catch (const Exception& e) {
        a.Resultado = TResultado::Invalido;
        a.Mensagem = e.what();
    }
    return a;
}

TAvaliacao AvaliaArquivo(const std::string& caminho)
{
    std::size_t tamanho = 0;
    if (caminho == "-") {
        if (!LeDescritor(STDIN_FILENO, tamanho))
            return Erro(DescricaoDoErrno(errno));
    } else {
        // O_NONBLOCK keeps the open of a named pipe with no writer from waiting forever; the pipe
        // is then refused by its type below. O_NOCTTY keeps a terminal opened by path from
        // becoming the controlling one.
        const int fd = ::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return Erro(DescricaoDoErrno(errno));
        struct stat st {};
        if (::fstat(fd, &st) != 0) {
            // Saved first, as close may change errno.
            const int e = errno;
            ::close(fd);
            return Erro(DescricaoDoErrno(e));
        }
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            return Erro("é uma pasta");
        }
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            return Erro("não é um arquivo comum");
        }
        // Refuses by the size on disk before reading a byte.
        if (static_cast<std::size_t>(st.st_size) > kMaiorDocumento) {
            ::close(fd);
            return Erro(Grande());
        }
        const bool ok = LeDescritor(fd, tamanho);
        const int e = errno;
        ::close(fd);
        if (!ok)
            return Erro(DescricaoDoErrno(e));
    }
    // Standard input has had no size check until here, and a file may have grown since fstat.
    if (tamanho > kMaiorDocumento)
        return Erro(Grande());
    return AvaliaDocumento(tBuffer.data(), tamanho);
}

namespace {

bool TerminaEmXml(const std::string& nome)
{
    // A name of just ".xml" counts, and so does "NOTA.XML".
    if (nome.size() < 4)
        return false;
    std::string fim = nome.substr(nome.size() - 4);
    // Taken as unsigned char because tolower is undefined for negative values, which the bytes of
    // accented letters can be.
    std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return fim == ".xml";
}

using TVisitadas = std::set<std::pair<dev_t, ino_t>>;

// Adds the documents under `pasta` in the order the system lists them; the caller sorts. A folder
// that cannot be opened becomes an entry carrying its own error, so it shows up among the results.
void Percorre(const std::string& pasta, TVisitadas& visitadas, std::vector<TDocumento>& saida)
{
    DIR* d = ::opendir(pasta.c_str());
    if (!d) {
        saida.push_back({pasta, "não foi possível abrir a pasta: " + DescricaoDoErrno(errno)});
        return;
    }
    const std::string prefixo = pasta.empty() || pasta.back() == '/' ? pasta : pasta + "/";
    while (const dirent* e = ::readdir(d)) {
        const std::string nome = e->d_name;
        if (nome == "." || nome == "..")
            continue;
        const std::string caminho = prefixo + nome;
        struct stat st {};
        // stat follows links, so a linked folder is walked and a linked file is listed under the
        // link's name.
        if (::stat(caminho.c_str(), &st) != 0) {
            // A broken link named like a document is reported, not hidden.
            if (TerminaEmXml(nome))
                saida.push_back({caminho, std::nullopt});
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            // Device and inode identify a folder whatever path led to it, so a link back to an
            // ancestor ends here instead of recursing without end. A folder reached twice is
            // listed under the first path only.
            if (visitadas.insert({st.st_dev, st.st_ino}).second)
                Percorre(caminho, visitadas, saida);
        } else if (TerminaEmXml(nome)) {
            saida.push_back({caminho, std::nullopt});
        }
    }
    ::closedir(d);
}

} // namespace

std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos)
{
    std::vector<TDocumento> saida;
    for (const std::string& caminho : caminhos) {
        struct stat st {};
        // "-" is tested first, so it means standard input even if a folder has that name. A path
        // that stat cannot examine stays in the list, and the error comes when it is read.
        if (caminho == "-" || ::stat(caminho.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            saida.push_back({caminho, std::nullopt});
            continue;
        }
        // Seeded with the folder itself, so a link inside leading back to it is not walked again.
        // The set is new for each path given: a folder given twice is listed twice.
        TVisitadas visitadas{{st.st_dev, st.st_ino}};
        std::vector<TDocumento> daPasta;
        Percorre(caminho, visitadas, daPasta);
        // Sorted within this folder only, so the order of the paths given is kept. The comparison
        // is by bytes of the whole path: "p/a-1.xml" comes before "p/a/1.xml", as '-' is below
        // '/'.
        std::sort(daPasta.begin(), daPasta.end(),
                  [](const TDocumento& a, const TDocumento& b) { return a.Caminho < b.Caminho; });
        saida.insert(saida.end(), std::make_move_iterator(daPasta.begin()), std::make_move_iterator(daPasta.end()));
    }
    return saida;
}
