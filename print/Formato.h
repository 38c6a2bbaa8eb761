#pragma once

// The printers of one format, in one record, for every front-end: the
// program picks text or JSON once and calls the same record as the C
// interface and the page do, so no front-end writes an answer of its own.

#include "abertos/Carteira.h"
#include "mdfe/LeMdfe.h"
#include "montagem/Montagem.h"
#include "print/Resumo.h"
#include "trip/Veredito.h"

#include <string>

struct TFormato {
    // A judged document; `arquivo` and `lido` may be null (a trip given by
    // hand has neither).
    std::string (*Documento)(const std::string* arquivo, const TLeituraMdfe* lido, const TVeredito& veredito);
    std::string (*Resumo)(const TResumo& resumo);
    // A file that could not be read or judged.
    std::string (*Erro)(const std::string& arquivo, const TMensagem& erro);
    // A carrier's folder.
    std::string (*Aberto)(const TManifestoAberto& aberto);
    std::string (*Contraditorio)(const TEventoContraditorio& evento);
    std::string (*Ignorado)(const TIgnorado& ignorado);
    // The manifests built from towns.
    std::string (*Montagem)(const TMontagem& montagem);
};

// Lines for a terminal: every text from a file shown safely.
const TFormato& FormatoEmTexto();

// One JSON object a line, each starting with "versao_saida".
const TFormato& FormatoEmJson();
