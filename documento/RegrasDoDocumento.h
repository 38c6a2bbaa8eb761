#pragma once

// The rules the authority applies to a manifest's own fields beyond its
// trip, read from the tree: the access key in Id and its check digit, the
// totals against the documents, a key given twice, a town of unloading
// without documents, and the kinds of document each kind of emitter may
// relate. Each with its code and the authority's words.

#include "trip/Veredito.h"

#include <libxml/tree.h>

#include <optional>
#include <string>
#include <vector>

// `mdfe` is the MDFe element.
std::vector<TProblema> RegrasDoDocumento(const xmlNode* mdfe);

// The road modal's rules (modal 1): the vehicle and its owner, the drivers,
// the insurance, the carrier's type, the CIOT, the predominant product of a
// single-document load and the freight's payment. Rules that came into
// force on a date are judged by dhEmi against it.
std::vector<TProblema> RegrasDoRodoviario(const xmlNode* mdfe);

// What follows infMDFe and closes it: the QR Code (infMDFeSupl) and the
// responsible technician (infRespTec).
std::vector<TProblema> RegrasDoSuplemento(const xmlNode* mdfe);

// The dates against the moment the authority receives the manifest
// (seconds since 1970 UTC): dhEmi neither after it nor long before it, and
// the related documents' keys no older than six months. Without that
// moment the keys are measured from dhEmi and the rest is not judged.
std::vector<TProblema> RegrasDasDatas(const xmlNode* mdfe, std::optional<long long> recebimento);

// All of the above, in the order the answer lists them: the manifest's own
// fields, the road modal's, the supplement's, the dates'.
std::vector<TProblema> RegrasDosCampos(const xmlNode* mdfe, std::optional<long long> recebimento);

// Why an access key of model `modelo` ("55", "57", "58") cannot be, in the
// order the authority lists its reasons ("UF inválida", "DV inválido"…);
// empty when none, or when the key is not 44 digits (the schema's to say).
// `primeiroAno` the first year a key of that model can have (0: any).
std::string MotivoDaChave(const std::string& chave, const char* modelo, int primeiroAno);

// The modulo-11 check digit of an access key's first 43 digits (weights 2
// to 9 from the right; a remainder of 0 or 1 gives 0).
int DigitoDaChave(const std::string& digitos43);
