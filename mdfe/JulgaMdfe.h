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
    // Also the authority's schemas, before every rule: the manifest (225)
    // and its modal's group (580). A manifest not yet signed gets a notice.
    bool Esquema = false;
};

TMdfeJulgado JulgaMdfe(const char* dados, std::size_t tamanho, const TOpcoesDoJulgamento& opcoes = {});
