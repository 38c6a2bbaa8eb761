// Files and folders on Windows: names are UTF-8 here and UTF-16 for the
// system, so any name works (a folder "Manifestos Março" included), at any
// length; links, junctions and every other name surrogate met inside
// folders are not followed, and a folder reached again is known by its
// volume and 128-bit file id, as Windows has no inode. A folder's documents
// are opened by the folder's whole path in the long form (no device names,
// no length limit) and, once open, checked to lie in the very folder walked.

#include "cli/Arquivos.h"

#include "mdfe/LeMdfe.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

std::wstring Largo(const std::string& s)
{
    if (s.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
    return w;
}

std::string Estreito(const std::wstring& w)
{
    if (w.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

std::string DescricaoDoErro(DWORD e)
{
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return "arquivo não encontrado";
    case ERROR_ACCESS_DENIED: return "permissão negada";
    case ERROR_SHARING_VIOLATION: return "arquivo em uso por outro programa";
    case ERROR_FILENAME_EXCED_RANGE: return "nome longo demais";
    case ERROR_INVALID_NAME: return "caminho inválido";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return "memória insuficiente";
    default: return "não foi possível ler (erro " + std::to_string(e) + ")";
    }
}

// Reads at most kMaiorDocumento + 1 bytes; false with GetLastError set.
bool LeHandle(HANDLE h, std::vector<char>& bytes, std::size_t& tamanho)
{
    return LeLimitado(
        [h](char* destino, std::size_t cabe) -> long long {
            DWORD lido = 0;
            if (ReadFile(h, destino, static_cast<DWORD>(cabe), &lido, nullptr))
                return lido;
            return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1; // the writer closed: the end
        },
        bytes, tamanho, kMaiorDocumento);
}

// Below this, every call takes a path as it is; FindFirstFile's folders stop
// at MAX_PATH - 12.
constexpr std::size_t kCaminhoCurto = MAX_PATH - 12;

// Volume and file id: the 128-bit id where the system has it (ReFS and some
// servers keep the 64-bit index unique no longer), else the 64-bit index.
using TIdentidade = std::pair<ULONGLONG, std::array<unsigned char, 16>>;
using TVisitadas = std::set<TIdentidade>;

std::optional<TIdentidade> Identidade(HANDLE h)
{
    FILE_ID_INFO id{};
    if (GetFileInformationByHandleEx(h, FileIdInfo, &id, sizeof id)) {
        TIdentidade i{id.VolumeSerialNumber, {}};
        std::memcpy(i.second.data(), id.FileId.Identifier, 16);
        return i;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return std::nullopt;
    TIdentidade i{info.dwVolumeSerialNumber, {}};
    const ULONGLONG indice = (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    std::memcpy(i.second.data(), &indice, sizeof indice);
    return i;
}

// Where an open handle really is, resolved through every link and junction
// on its way ("\\?\C:\..."); empty when the system cannot say.
std::wstring CaminhoFinal(HANDLE h)
{
    std::wstring w(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(h, w.data(), static_cast<DWORD>(w.size()), FILE_NAME_NORMALIZED);
        if (n == 0)
            return {};
        if (n < w.size()) {
            w.resize(n);
            return w;
        }
        w.resize(n + 1);
    }
}

bool MesmoCaminho(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size()
        && CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE)
        == CSTR_EQUAL;
}

constexpr const char* kPastaTrocada = "a pasta foi trocada enquanto era lida: nada nela é lido";

} // namespace

// A folder walked: its whole path in the long form and its identity.
// Nothing is kept open between the walk and the reading.
struct TPastaAberta {
    std::wstring Sistema;
    TIdentidade Id;
};

namespace {

// The folder at `sistema` opened to be known: its identity and where it
// really is. Inside folders a name surrogate is not entered.
std::optional<std::pair<TIdentidade, std::wstring>> ExaminaPasta(const std::wstring& sistema, bool dentroDePasta)
{
    const HANDLE h = CreateFileW(sistema.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | (dentroDePasta ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    const std::optional<TIdentidade> id = Identidade(h);
    std::wstring final = CaminhoFinal(h);
    if (!final.empty() && final.back() == L'\\')
        final.pop_back(); // a drive's root, written as its documents' folder is
    const DWORD e = GetLastError();
    CloseHandle(h);
    SetLastError(e);
    if (!id)
        return std::nullopt;
    return std::pair{*id, std::move(final)};
}

void Percorre(const std::shared_ptr<const TPastaAberta>& pastaAberta, const std::string& pasta, TVisitadas& visitadas,
              std::vector<TDocumento>& saida)
{
    const std::string prefixo = PrefixoDaPasta(pasta);
    WIN32_FIND_DATAW item;
    const HANDLE busca = FindFirstFileW((pastaAberta->Sistema + L"\\*").c_str(), &item);
    if (busca == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        if (e != ERROR_FILE_NOT_FOUND)
            saida.push_back({pasta, TDocumento::TOrigem::ArquivoDaPasta,
                             "não foi possível abrir a pasta: " + DescricaoDoErro(e)});
        return;
    }
    do {
        const std::wstring nomeLargo = item.cFileName;
        if (nomeLargo == L"." || nomeLargo == L"..")
            continue;
        const std::string nome = Estreito(nomeLargo);
        const std::string caminho = prefixo + nome;
        if (PulaNaVarredura(item.dwFileAttributes, item.dwReserved0)) {
            // Not followed, but named where it could hold documents: a
            // closing event behind a link must not vanish from the answer.
            if (TerminaEmXml(nome) || (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::string(kLinkNaoSeguido)});
            continue;
        }
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            auto sub = std::make_shared<TPastaAberta>();
            sub->Sistema = pastaAberta->Sistema + L"\\" + nomeLargo;
            const auto examinada = ExaminaPasta(sub->Sistema, true);
            if (!examinada) {
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                                 "não foi possível examinar: " + DescricaoDoErro(GetLastError())});
            } else if (visitadas.insert(examinada->first).second) {
                sub->Id = examinada->first;
                Percorre(sub, caminho, visitadas, saida);
            }
        } else if (TerminaEmXml(nome)) {
            saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::nullopt, pastaAberta, nome});
        }
    } while (FindNextFileW(busca, &item));
    const DWORD e = GetLastError();
    FindClose(busca);
    if (e != ERROR_NO_MORE_FILES)
        saida.push_back({pasta, TDocumento::TOrigem::ArquivoDaPasta, "erro ao ler a pasta: " + DescricaoDoErro(e)});
}

} // namespace

bool PulaNaVarredura(unsigned long atributos, unsigned long etiqueta)
{
    return (atributos & FILE_ATTRIBUTE_REPARSE_POINT) && IsReparseTagNameSurrogate(etiqueta);
}

std::string PrefixoDaPasta(const std::string& pasta)
{
    const bool soUnidade = pasta.size() == 2 && pasta[1] == ':'
        && ((pasta[0] >= 'A' && pasta[0] <= 'Z') || (pasta[0] >= 'a' && pasta[0] <= 'z'));
    if (pasta.empty() || pasta.back() == '/' || pasta.back() == '\\' || soUnidade)
        return pasta;
    return pasta + "\\";
}

std::wstring CaminhoDoSistema(const std::string& caminho)
{
    std::wstring w = Largo(caminho);
    if (w.rfind(L"\\\\?\\", 0) == 0)
        return w;
    // The whole path decides, as Windows would make it: a short name in a
    // deep current folder is a long path too.
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return w;
    std::wstring inteiro(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, inteiro.data(), nullptr);
    if (n == 0 || n >= inteiro.size())
        return w;
    inteiro.resize(n);
    if (inteiro.size() < kCaminhoCurto)
        return w;
    return FormaLonga(inteiro);
}

std::wstring FormaLonga(const std::wstring& inteiro)
{
    // The long form takes no relative part, no "/" and no "..": a whole path.
    if (inteiro.rfind(L"\\\\?\\", 0) == 0)
        return inteiro;
    if (inteiro.rfind(L"\\\\.\\", 0) == 0) // \\.\device\…: the same namespace
        return L"\\\\?\\" + inteiro.substr(4);
    if (inteiro.rfind(L"\\\\", 0) == 0) // \\server\share\…
        return L"\\\\?\\UNC\\" + inteiro.substr(2);
    return L"\\\\?\\" + inteiro;
}

std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos,
                                        std::vector<std::string>& semDocumentos)
{
    std::vector<TDocumento> saida;
    for (const std::string& caminho : caminhos) {
        if (caminho == "-") {
            saida.push_back({caminho, TDocumento::TOrigem::EntradaPadrao, std::nullopt});
            continue;
        }
        const DWORD atributos = GetFileAttributesW(CaminhoDoSistema(caminho).c_str());
        if (atributos == INVALID_FILE_ATTRIBUTES || !(atributos & FILE_ATTRIBUTE_DIRECTORY)) {
            saida.push_back({caminho, TDocumento::TOrigem::Arquivo, std::nullopt});
            continue;
        }
        // The folder given, whole and in the long form: the names inside it
        // are appended to it, never read by Windows as device names.
        auto raiz = std::make_shared<TPastaAberta>();
        const std::wstring dado = Largo(caminho.empty() ? "." : caminho);
        DWORD n = GetFullPathNameW(dado.c_str(), 0, nullptr, nullptr);
        std::wstring inteiro(n, L'\0');
        n = n ? GetFullPathNameW(dado.c_str(), n, inteiro.data(), nullptr) : 0;
        inteiro.resize(n);
        while (inteiro.size() > 3 && (inteiro.back() == L'\\' || inteiro.back() == L'/'))
            inteiro.pop_back();
        raiz->Sistema = FormaLonga(inteiro);
        if (!raiz->Sistema.empty() && raiz->Sistema.back() == L'\\')
            raiz->Sistema.pop_back(); // "C:\\": the root, written without its separator here
        TVisitadas visitadas;
        std::vector<TDocumento> daPasta;
        const bool unidade = !raiz->Sistema.empty() && raiz->Sistema.back() == L':';
        if (const auto examinada = ExaminaPasta(unidade ? raiz->Sistema + L"\\" : raiz->Sistema, false)) {
            visitadas.insert(examinada->first);
            raiz->Id = examinada->first;
            Percorre(raiz, caminho, visitadas, daPasta);
        } else {
            daPasta.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                               "não foi possível abrir a pasta: " + DescricaoDoErro(GetLastError())});
        }
        AcrescentaPasta(saida, std::move(daPasta), caminho, semDocumentos, "/\\");
    }
    return saida;
}

std::optional<std::string> LeArquivo(const TDocumento& d, std::vector<char>& bytes, std::size_t& tamanho)
{
    tamanho = 0;
    if (d.Inacessivel)
        return d.Inacessivel;
    if (d.Origem == TDocumento::TOrigem::EntradaPadrao) {
        if (!LeHandle(GetStdHandle(STD_INPUT_HANDLE), bytes, tamanho))
            return DescricaoDoErro(GetLastError());
        return std::nullopt;
    }
    const bool daPasta = d.Pasta != nullptr;
    const std::wstring sistema = daPasta ? d.Pasta->Sistema + L"\\" + Largo(d.Nome) : CaminhoDoSistema(d.Caminho);
    // A folder's document is read only from the folder walked: that folder
    // is held (it cannot be renamed or removed meanwhile) and must be the
    // same, and the document opened by its path must lie in it, not where a
    // link or a junction put in the way since leads.
    HANDLE pasta = INVALID_HANDLE_VALUE;
    if (daPasta) {
        const std::wstring& p = d.Pasta->Sistema;
        pasta = CreateFileW((p.back() == L':' ? p + L"\\" : p).c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (pasta == INVALID_HANDLE_VALUE)
            return "não foi possível abrir a pasta: " + DescricaoDoErro(GetLastError());
        if (Identidade(pasta) != std::optional<TIdentidade>(d.Pasta->Id)) {
            CloseHandle(pasta);
            return std::string(kPastaTrocada);
        }
    }
    struct TFecha {
        HANDLE H;
        ~TFecha()
        {
            if (H != INVALID_HANDLE_VALUE)
                CloseHandle(H);
        }
    } fechaPasta{pasta};
    const HANDLE h = CreateFileW(sistema.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL | (daPasta ? FILE_FLAG_OPEN_REPARSE_POINT : 0), nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        const DWORD atributos = GetFileAttributesW(sistema.c_str());
        if (e == ERROR_ACCESS_DENIED && atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY))
            return std::string("é uma pasta");
        return DescricaoDoErro(e);
    }
    if (daPasta) {
        FILE_ATTRIBUTE_TAG_INFO etiqueta{};
        const bool link = GetFileInformationByHandleEx(h, FileAttributeTagInfo, &etiqueta, sizeof etiqueta)
            && PulaNaVarredura(etiqueta.FileAttributes, etiqueta.ReparseTag);
        std::wstring final = CaminhoFinal(h), final_da_pasta = CaminhoFinal(pasta);
        if (!final_da_pasta.empty() && final_da_pasta.back() == L'\\')
            final_da_pasta.pop_back();
        const std::size_t barra = final.find_last_of(L'\\');
        if (link || (!final.empty() && !final_da_pasta.empty()
                     && (barra == std::wstring::npos || !MesmoCaminho(final.substr(0, barra), final_da_pasta)))) {
            CloseHandle(h);
            return std::string(link ? kLinkNaoSeguido : kPastaTrocada);
        }
    }
    const DWORD tipo = GetFileType(h);
    LARGE_INTEGER tamanhoNoDisco{};
    if (tipo == FILE_TYPE_DISK && GetFileSizeEx(h, &tamanhoNoDisco)
        && static_cast<unsigned long long>(tamanhoNoDisco.QuadPart) > kMaiorDocumento) {
        CloseHandle(h);
        return MensagemGrandeDemais();
    }
    if (tipo != FILE_TYPE_DISK && tipo != FILE_TYPE_PIPE) {
        CloseHandle(h);
        return std::string("não é um arquivo comum");
    }
    const bool ok = LeHandle(h, bytes, tamanho);
    const DWORD e = GetLastError();
    CloseHandle(h);
    if (!ok)
        return DescricaoDoErro(e);
    return std::nullopt;
}

unsigned TarefasPadrao(unsigned teto)
{
    DWORD_PTR processo = 0, sistema = 0;
    unsigned n = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &processo, &sistema))
        for (; processo; processo &= processo - 1)
            ++n;
    return std::clamp(n, 1u, teto);
}
