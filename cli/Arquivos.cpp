/*
 * Recognizes document names and adds one folder's documents to the overall list, sorting only
 * within that folder so the folders keep the order given.
 */
#include "cli/Arquivos.h"

#include "print/OrdemDosCaminhos.h"

#include <algorithm>
#include <cctype>
#include <iterator>

bool TerminaEmXml(const std::string& nome)
{
    // Without this, size() - 4 would wrap around and substr would throw.
    if (nome.size() < 4)
        return false;
    std::string fim = nome.substr(nome.size() - 4);
    std::transform(fim.begin(), fim.end(), fim.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return fim == ".xml";
}


void AcrescentaPasta(std::vector<TDocumento>& saida, std::vector<TDocumento> daPasta, const std::string& pasta,
                     std::vector<std::string>& semDocumentos, const char* separadores)
{
    // An entry that only reports an error counts too, so an unreadable folder is not noted as
    // empty.
    if (daPasta.empty())
        semDocumentos.push_back(pasta);
    std::sort(daPasta.begin(), daPasta.end(), [separadores](const TDocumento& a, const TDocumento& b) {
        return AntesNoCaminho(a.Caminho, b.Caminho, separadores);
    });
    saida.insert(saida.end(), std::make_move_iterator(daPasta.begin()), std::make_move_iterator(daPasta.end()));
}
