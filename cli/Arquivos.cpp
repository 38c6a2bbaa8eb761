#include "cli/Arquivos.h"

#include <algorithm>
#include <cctype>
#include <cstring>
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
    const auto separa = [&](char c) { return c != '\0' && std::strchr(separadores, c) != nullptr; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const bool fimA = separa(a[i]), fimB = separa(b[j]);
        if (fimA || fimB) {
            if (fimA != fimB)
                return fimA; // "sub" ends where "sub-b" goes on: the shorter component first
        } else if (a[i] != b[j]) {
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        }
        ++i;
        ++j;
    }
    return a.size() - i < b.size() - j;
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
