#pragma once

// Reads the route of one MDF-e XML document and checks it with the route
// rules. Plain C++ (pugixml for the XML); never writes anything.

#include "window/SugerePercurso.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class TResultado { Valido, Invalido, NaoVerificado, Erro };

struct TAvaliacao {
    TResultado Resultado = TResultado::Erro;
    std::string Mensagem; // the rules' sentence, or why it was not checked
    std::optional<std::string> Chave;
    std::optional<std::string> UFIni;
    std::optional<std::string> UFFim;
    std::optional<std::vector<std::string>> Percurso;
    std::optional<long> Modal;
};

// No MDF-e comes near this; a larger file is refused before it is read.
inline constexpr std::size_t kMaiorDocumento = 16u * 1024u * 1024u;

inline constexpr const char* kNamespaceMdfe = "http://www.portalfiscal.inf.br/mdfe";

// Judges one document held in memory. The buffer may be changed (the XML is
// parsed in place); any byte string is accepted.
TAvaliacao AvaliaDocumento(char* dados, std::size_t tamanho);

// Reads a file (or standard input for "-") with the size limit, then judges
// it. A file that cannot be read is an Erro naming why.
TAvaliacao AvaliaArquivo(const std::string& caminho);

struct TDocumento {
    std::string Caminho;
    std::optional<std::string> Erro; // set when a folder could not be walked
};

// The documents under the paths given, in the order given: files as they
// are, folders searched recursively for names ending in ".xml" (any case),
// "-" for standard input. Each folder's documents are sorted by path; a
// folder reached again through links (a loop) is not walked twice.
std::vector<TDocumento> ListaDocumentos(const std::vector<std::string>& caminhos);
