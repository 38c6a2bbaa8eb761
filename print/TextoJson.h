#pragma once

// The pieces every JSON answer is written with, by hand: the answers are
// written for every document, where building a tree cost as much as the
// parse. nlohmann-json reads them back in the tests, byte for byte.

#include <string>
#include <string_view>
#include <vector>

// Raised when a field changes meaning or goes away; added fields keep it.
inline constexpr int kVersaoSaida = 1;

// Appends `texto` as a JSON string, quotes included, as nlohmann-json
// writes it with error_handler_t::replace (bytes that are not UTF-8 become
// U+FFFD).
void AcrescentaTextoJson(std::string& saida, std::string_view texto);

// ,"chave":
void AcrescentaChave(std::string& saida, std::string_view chave);

// ["a","b"]
void AcrescentaListaJson(std::string& saida, const std::vector<std::string>& itens);

// ,"arquivo":"…", and ,"arquivoBytes":"…" (the name's bytes in base64)
// when the name is not UTF-8 and the text cannot keep it.
void AcrescentaArquivoJson(std::string& saida, std::string_view arquivo);

// The start of every answer: {"versao_saida":1
std::string InicioDaResposta();
