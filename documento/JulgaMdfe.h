#pragma once

// The one path of a document's bytes: read them, then judge the trip read,
// or say why there is none. Every front-end (the batch, the C interface,
// the page, the fuzzers) goes through here.

#include "mdfe/LeMdfe.h"
#include "trip/Veredito.h"

#include <cstddef>
#include <optional>

struct TMdfeJulgado {
    TLeituraMdfe Leitura;
    TVeredito Veredito;
};

struct TOpcoesDoJulgamento {
    // Also the document as the authority reads it before every rule: its
    // schemas (the manifest, 225; its modal's group, 580), its signature
    // (297, 298, 290-292, 213, 202) and its own fields' rules (227, 253,
    // 616, 667, 668, 669, 604, 601, 649, 638, 639, 540, 541, 207, 210, 229,
    // 232-234, 407), the road modal's, the QR Code's and the responsible
    // technician's. A manifest not yet signed gets a notice. Without it,
    // only the trip and its towns, as the route's rules read them.
    bool Documento = true;
    // The moment the manifest would reach the authority (seconds since
    // 1970 UTC), for the rules of dates (212, 228, 666, 518-520); the
    // protocol's dhRecbto takes its place in an authorised manifest.
    // Without either, only the keys' age is judged, from dhEmi: no clock is
    // read, so every front-end gives the same answer on any day.
    std::optional<long long> Recebimento;
};

TMdfeJulgado JulgaMdfe(const char* dados, std::size_t tamanho, const TOpcoesDoJulgamento& opcoes = {});
