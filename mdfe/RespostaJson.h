#pragma once

// An MDF-e document's answer as one JSON object, the same for the command
// line and the C interface.

#include "mdfe/LeituraMdfe.h"

#include <nlohmann/json.hpp>

#include <string>

using TJson = nlohmann::ordered_json;

// Raised when a field changes meaning or goes away; added fields keep it.
inline constexpr int kVersaoSaida = 1;

// Appends `texto` as a JSON string, quotes included, as nlohmann-json
// writes it with error_handler_t::replace (bytes that are not UTF-8 become
// U+FFFD); the answers are written by hand because they are written for
// every document, where building a JSON tree cost as much as the parse.
void AcrescentaTextoJson(std::string& saida, std::string_view texto);

// One line, exact text kept; bytes that are not UTF-8 become U+FFFD.
std::string JsonEmUmaLinha(const TJson& j);

// A document's answer as one line: versao_saida, then, when a file is
// named, arquivo (and arquivoBytes, base64 of the name, when the name is
// not UTF-8), then resultado, mensagem, chave, ufIni, ufFim, percurso,
// modal, problemas and sugestoes, each when known.
std::string JsonDaAvaliacao(const TAvaliacao& a, const std::string* arquivo = nullptr);

// The shortest routes between two units as one line:
// {"versao_saida":1,"ini":…,"fim":…,"percursos":[[…],…]}.
std::string JsonDaSugestao(const std::string& ini, const std::string& fim);

const char* NomeDoResultado(TResultado r);
