#pragma once

// A document's answer as one JSON object on one line, the same for the
// command line and the C interface.

#include "mdfe/LeMdfe.h"
#include "trip/Veredito.h"

#include <string>

// versao_saida, then, when a file is named, arquivo (and arquivoBytes, the
// name in base64, when the name is not UTF-8), then resultado, mensagem,
// and of what was read (`lido` may be null: a file that could not be read)
// chave, ufIni, ufFim, percurso and modal, each when known; then, when the
// trip was judged, problemas (each with its rule, sentence, the authority's
// cStat and xMotivo where confirmed, and the municipality it speaks of),
// problemas_omitidos (when a rule listed fewer than it found), sugestoes
// (when the route rules were broken) and avisos (when there are any).
std::string JsonDoDocumento(const TLeituraMdfe* lido, const TVeredito& veredito, const std::string* arquivo = nullptr);

// xMotivo and its complement as the authority returns them, for every
// answer that names a rejection.
std::string MotivoCompleto(const TProblema& problema);

// A municipality of the table on its own line:
// {"versao_saida":1,"codigo":"3550308","nome":"São Paulo","uf":"SP"}.
std::string JsonDoMunicipio(const TMunicipio& municipio);

// The trip a document names, as a table shows it: "RS → SC → PR → SP";
// empty when its units were not read.
std::string ViagemEmTexto(const TLeituraMdfe& lido);
