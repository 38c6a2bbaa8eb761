#pragma once

// Reads the trip of one MDF-e XML document (libxml2): bytes in, the fields
// out, or why none could be read, with its place in the file. Judges
// nothing, touches no file: the bytes are given.

#include "trip/Mensagem.h"
#include "trip/Viagem.h"

#include <cstddef>
#include <optional>
#include <string>

// No MDF-e comes near this; a larger document is refused unread.
inline constexpr std::size_t kMaiorDocumento = 16u * 1024u * 1024u;

inline constexpr const char* kNamespaceMdfe = "http://www.portalfiscal.inf.br/mdfe";

// Who issued a manifest and which it is (empty where the document does not
// say): what a folder of authorised manifests needs besides the trip.
struct TIdentificacao {
    std::string Serie, Numero, DhEmi;
    std::string Cnpj, Cpf; // of emit
    std::string PlacaDeTracao; // of veicTracao, in a road manifest
};

// The authority's answer kept beside a manifest or an event (protMDFe,
// retEventoMDFe).
struct TProtocolo {
    std::string Chave, CStat, XMotivo, NProt;
    std::string Data; // dhRecbto of a manifest, dhRegEvento of an event
    std::string TpEvento, NSeqEvento; // which event a retEventoMDFe answers
};

struct TLeituraMdfe {
    // Why the document gives no trip; what was read before it stays below.
    std::optional<TMensagem> Falha;
    // Where the XML broke (1-based), when that was the failure and the text
    // has a place for it; 0 otherwise.
    std::size_t LinhaDaFalha = 0, ColunaDaFalha = 0;
    std::optional<std::string> Chave; // the 44 digits of the Id, when well formed
    bool TemUFs = false;   // UFIni, UFFim and the route were read
    bool TemModal = false; // and the modal
    TViagem Viagem;        // complete when there is no Falha
    TIdentificacao Identificacao;
    std::optional<TProtocolo> Protocolo; // a protMDFe beside the MDFe element
};

// "arquivo grande demais para um MDF-e (mais de 16 MiB)"
std::string MensagemGrandeDemais();

// Any byte string is accepted and left unchanged; more than kMaiorDocumento
// bytes is a failure, as for a file. The first MDFe element of the document
// is the one read. Time and memory are linear in the size.
TLeituraMdfe LeMdfe(const char* dados, std::size_t tamanho);

// The same reading from a tree already parsed (xml/Documento.h, for the
// documents kMaiorDocumento admits); `mdfe`, when given, gets the MDFe
// element read (null when there is none).
struct _xmlDoc;
struct _xmlNode;
TLeituraMdfe LeMdfeDaArvore(const _xmlDoc* arvore, const _xmlNode** mdfe = nullptr);
