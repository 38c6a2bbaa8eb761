#pragma once

// A manifest's XML signature checked offline, as the authority checks it
// before its database: the digest of infMDFe (canonical XML 1.0, SHA-1), the
// RSA value of SignedInfo with the key of the certificate in KeyInfo, the
// reference to infMDFe's Id, the certificate's validity at dhEmi and the
// emitter's CNPJ or CPF in it. libxml2 canonicalises; mbedTLS hashes,
// decodes and verifies. The certificate's chain up to the ICP-Brasil roots
// and its revocation cannot be checked offline, and are not.

#include "trip/Veredito.h"

#include <libxml/tree.h>

#include <string>
#include <string_view>
#include <vector>

struct TVerificacaoDaAssinatura {
    bool Assinado = false; // the manifest has a Signature
    std::vector<TProblema> Falhas; // rule assinatura
    // What the certificate says of its holder (ICP-Brasil's fields), when
    // it could be read: the CNPJ of an e-CNPJ, the CPF of an e-CPF.
    std::string CnpjDoCertificado, CpfDoCertificado;
};

// `mdfe` is the MDFe element; `cnpj` or `cpf` the emitter's (emit), `dhEmi`
// as the document writes it.
TVerificacaoDaAssinatura VerificaAssinatura(const xmlNode* mdfe, std::string_view cnpj, std::string_view cpf,
                                            std::string_view dhEmi);

// The canonical form (XML 1.0 inclusive, without comments) of `elemento`
// and what it holds, less the element `fora` (the enveloped signature): the
// bytes a signature of it digests.
std::string FormaCanonica(const xmlNode* elemento, const xmlNode* fora = nullptr);
