#pragma once

// An MDF-e document's answer as one JSON object, the same for the command
// line and the C interface.

#include "mdfe/LeituraMdfe.h"

#include <nlohmann/json.hpp>

#include <string>

using TJson = nlohmann::ordered_json;

// Raised when a field changes meaning or goes away; added fields keep it.
inline constexpr int kVersaoSaida = 1;

// Appends the answer's fields (resultado, mensagem, chave, ufIni, ufFim,
// percurso, modal, problemas, sugestoes) to `j`.
void AcrescentaAvaliacao(TJson& j, const TAvaliacao& a);

// One line, exact text kept; bytes that are not UTF-8 become U+FFFD.
std::string JsonEmUmaLinha(const TJson& j);

// A document's answer as one line: versao_saida, then, when a file is
// named, arquivo (and arquivoBytes, base64 of the name, when the name is
// not UTF-8), then the answer's fields.
std::string JsonDaAvaliacao(const TAvaliacao& a, const std::string* arquivo = nullptr);

// The shortest routes between two units as one line:
// {"versao_saida":1,"ini":…,"fim":…,"percursos":[[…],…]}.
std::string JsonDaSugestao(const std::string& ini, const std::string& fim);

const char* NomeDoResultado(TResultado r);
