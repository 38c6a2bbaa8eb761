#pragma once

// What one file of an emitter's folder is: an MDF-e (authorised or not), an
// event on one, or some other XML. The same strict reading as LeMdfe.

#include "mdfe/LeMdfe.h"

#include <cstddef>
#include <optional>
#include <string>

inline constexpr const char* kEventoEncerramento = "110112";
inline constexpr const char* kEventoCancelamento = "110111";
inline constexpr const char* kEventoInclusaoDFe = "110115";

// An event (eventoMDFe, with its retEventoMDFe when kept beside it).
struct TEventoMdfe {
    std::string Chave, TpEvento, NSeqEvento, DhEvento, COrgao;
    std::string Cnpj, Cpf; // of its author
    // From detEvento: the manifest's protocol, and where and when a closing
    // says it ended.
    std::string NProt, DtEnc, CUF, CMun;
    std::string Detalhe; // the local name of that group: whose event the body is
    std::optional<TMensagem> ForaDoEsquema; // that group's first fault against the event's schema
    std::optional<TProtocolo> Retorno;
};

struct TDocumentoFiscal {
    enum class TTipo { Manifesto, Evento, Outro };
    TTipo Tipo = TTipo::Outro;
    // Why the file could not be read (malformed XML, a manifest or an event
    // whose fields break the layout); then Tipo says how far it got.
    std::optional<TMensagem> Falha;
    TLeituraMdfe Manifesto;
    TEventoMdfe Evento;
};

TDocumentoFiscal LeDocumentoFiscal(const char* dados, std::size_t tamanho);
