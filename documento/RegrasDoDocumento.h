#pragma once

// The rules the authority applies to a manifest's own fields beyond its
// trip, read from the tree: the access key in Id and its check digit, the
// totals against the documents, a key given twice, a town of unloading
// without documents, and the kinds of document each kind of emitter may
// relate. Each with its code and the authority's words.

#include "trip/Mensagem.h"

#include <libxml/tree.h>

#include <string>
#include <vector>

struct TFalhaDoDocumento {
    int CStat = 0;
    const char* XMotivo = "";
    std::string Complemento; // what the authority appends: "[chNFe: …]"
    TMensagem Mensagem;
    bool Provavel = false;   // the condition is not confirmed
};

// `mdfe` is the MDFe element.
std::vector<TFalhaDoDocumento> RegrasDoDocumento(const xmlNode* mdfe);

// The modulo-11 check digit of an access key's first 43 digits (weights 2
// to 9 from the right; a remainder of 0 or 1 gives 0).
int DigitoDaChave(const std::string& digitos43);
