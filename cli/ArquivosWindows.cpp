// Files and folders on Windows: names are UTF-8 here and UTF-16 for the
// system, so any name works (a folder "Manifestos Março" included), at any
// length; links and junctions met inside folders are not followed, and a
// folder reached again is known by its volume and file index, as Windows
// has no inode.

#include "cli/Arquivos.h"

#include "mdfe/LeMdfe.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <tuple>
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

using TIdentidade = std::tuple<DWORD, DWORD, DWORD>; // volume, index high, index low
using TVisitadas = std::set<TIdentidade>;

std::optional<TIdentidade> Identidade(const std::string& caminho)
{
    const HANDLE h = CreateFileW(CaminhoDoSistema(caminho).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return std::nullopt;
    return TIdentidade{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

void Percorre(const std::string& pasta, TVisitadas& visitadas, std::vector<TDocumento>& saida)
{
    const std::string prefixo = PrefixoDaPasta(pasta);
    WIN32_FIND_DATAW item;
    const HANDLE busca = FindFirstFileW(CaminhoDoSistema(prefixo + "*").c_str(), &item);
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
        if (PulaNaVarredura(item.dwFileAttributes, item.dwReserved0))
            continue; // links and junctions inside folders are not followed
        if (item.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            const std::optional<TIdentidade> id = Identidade(caminho);
            if (!id)
                saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta,
                                 "não foi possível examinar: " + DescricaoDoErro(GetLastError())});
            else if (visitadas.insert(*id).second)
                Percorre(caminho, visitadas, saida);
        } else if (TerminaEmXml(nome)) {
            saida.push_back({caminho, TDocumento::TOrigem::ArquivoDaPasta, std::nullopt});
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
    return (atributos & FILE_ATTRIBUTE_REPARSE_POINT)
        && (etiqueta == IO_REPARSE_TAG_SYMLINK || etiqueta == IO_REPARSE_TAG_MOUNT_POINT);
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
    if (w.size() < kCaminhoCurto || w.rfind(L"\\\\?\\", 0) == 0)
        return w;
    // The long form takes no relative part, no "/" and no "..": the whole
    // path first, as Windows would have made it.
    DWORD n = GetFullPathNameW(w.c_str(), 0, nullptr, nullptr);
    if (n == 0)
        return w;
    std::wstring inteiro(n, L'\0');
    n = GetFullPathNameW(w.c_str(), n, inteiro.data(), nullptr);
    if (n == 0 || n >= inteiro.size())
        return w;
    inteiro.resize(n);
    if (inteiro.rfind(L"\\\\?\\", 0) == 0)
        return inteiro;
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
        TVisitadas visitadas;
        if (const std::optional<TIdentidade> id = Identidade(caminho))
            visitadas.insert(*id);
        std::vector<TDocumento> daPasta;
        Percorre(caminho, visitadas, daPasta);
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
    const HANDLE h = CreateFileW(CaminhoDoSistema(d.Caminho).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        const DWORD atributos = GetFileAttributesW(CaminhoDoSistema(d.Caminho).c_str());
        if (e == ERROR_ACCESS_DENIED && atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY))
            return std::string("é uma pasta");
        return DescricaoDoErro(e);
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
