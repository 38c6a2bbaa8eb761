#pragma once

// The one path of a document's bytes: read them, then judge the trip read,
// or say why there is none. Every front-end (the batch, the C interface,
// the page, the fuzzers) goes through here.

#include "mdfe/LeMdfe.h"
#include "trip/Veredito.h"

#include <cstddef>

struct TMdfeJulgado {
    TLeituraMdfe Leitura;
    TVeredito Veredito;
};

struct TOpcoesDoJulgamento {
    // Also the document as the authority reads it before every rule: its
    // schemas (the manifest, 225; its modal's group, 580), its signature
    // (297, 298, 290-292, 213, 202) and its own fields' rules (227, 253,
    // 616, 667, 668, 669, 604, 601, 649, 638, 639, 540, 207, 210, 232-234,
    // 407). A manifest not yet signed gets a notice.
    bool Documento = false;
};

TMdfeJulgado JulgaMdfe(const char* dados, std::size_t tamanho, const TOpcoesDoJulgamento& opcoes = {});
