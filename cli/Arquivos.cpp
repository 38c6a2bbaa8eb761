#include "cli/Arquivos.h"

#include <algorithm>
#include <cctype>
#include <iterator>

bool TerminaEmXml(const std::string& nome)
{
    if (nome.size() < 4)
        return false;
    std::string fim = nome.substr(nome.size() - 4);
    std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return fim == ".xml";
}

bool AntesNoCaminho(const std::string& a, const std::string& b, const char* separadores)
{
    const auto separa = [separadores](char c) {
        for (const char* s = separadores; *s; ++s)
            if (c == *s)
                return true;
        return false;
    };
    std::size_t i = 0;
    const std::size_t n = std::min(a.size(), b.size());
    for (;;) {
        // Equal bytes order nothing; the first difference decides.
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n)
            return a.size() < b.size();
        const bool fimA = separa(a[i]), fimB = separa(b[i]);
        if (fimA && fimB) { // "/" and "\\" on Windows: the same separator
            ++i;
            continue;
        }
        if (fimA != fimB)
            return fimA; // "sub" ends where "sub-b" goes on: the shorter component first
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    }
}

void AcrescentaPasta(std::vector<TDocumento>& saida, std::vector<TDocumento> daPasta, const std::string& pasta,
                     std::vector<std::string>& semDocumentos, const char* separadores)
{
    if (daPasta.empty())
        semDocumentos.push_back(pasta);
    std::sort(daPasta.begin(), daPasta.end(), [separadores](const TDocumento& a, const TDocumento& b) {
        return AntesNoCaminho(a.Caminho, b.Caminho, separadores);
    });
    saida.insert(saida.end(), std::make_move_iterator(daPasta.begin()), std::make_move_iterator(daPasta.end()));
}
