#pragma once

// The judge of a document's trip: the checks the authority makes of a
// trip's units before it authorises a manifest, in its order. The route
// rules (by road, within the country), the layout of the route and of the
// municipalities, then the loading and unloading municipalities against the
// starting and final units. Plain C++; a reader gives the fields.

#include "trip/Veredito.h"
#include "trip/Viagem.h"

TVeredito JulgaViagem(const TViagem& viagem);

// "rodoviário", "aéreo", "aquaviário", "ferroviário", "desconhecido" (for
// anything not 1-4).
const char* NomeDoModal(long modal);
