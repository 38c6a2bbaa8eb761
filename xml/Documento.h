#pragma once

// One parse of an XML document by libxml2: well-formedness, namespaces and
// encodings are the library's; what it admits and we do not (entities
// besides XML's five, more tree than a fiscal document needs) is refused
// here. Nothing is fetched, no DTD is loaded, no entity is expanded.

#include "trip/Mensagem.h"

#include <libxml/tree.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The memory one tree may take, as estimated while it is built: the densest
// real manifest of 16 MiB (keys of documents, units of transport) needs
// about 150 MiB; 16 MiB of empty elements would need 600. Past it the
// document is an error, so no reading ever holds more.
inline constexpr std::size_t kMemoriaDaLeitura = 192u * 1024u * 1024u;

struct TLiberaXml {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
using TArvoreXml = std::unique_ptr<xmlDoc, TLiberaXml>;

struct TAnaliseXml {
    TArvoreXml Arvore; // when there is no Falha
    std::optional<TMensagem> Falha;
    // Where the fault is, when the text has a place for it (1-based).
    std::size_t Linha = 0, Coluna = 0;
};

// Sets the library up, once per process; every use of it calls this first.
void IniciaXml();

// Any bytes; the encoding is the document's own (UTF-8 when undeclared,
// UTF-16 by its mark, ISO-8859-1 and US-ASCII when declared). Safe on any
// thread.
TAnaliseXml AnalisaXml(const char* dados, std::size_t tamanho);

// The element's local name when it is in namespace `uri`; empty otherwise.
std::string_view LocalEm(const xmlNode* elemento, std::string_view uri);

// The element's line in the file.
std::size_t LinhaDe(const xmlNode* no);

// The element's character data and CDATA sections in order, untrimmed.
// Text longer than any value the layout admits is kept bounded, as
// Limitado writes it: a hostile field costs no more than a short one, and
// no check can take it for a value.
std::string TextoDoElemento(const xmlNode* elemento);

// The element's text whole, for the few fields longer than any value a
// message quotes (a certificate, a signature's value).
std::string TextoInteiro(const xmlNode* elemento);

// The value of an attribute in no namespace; nothing when it is absent.
std::optional<std::string> Atributo(const xmlNode* elemento, std::string_view nome);

// The first element child from `no` on (`no` itself when it is one).
const xmlNode* Elemento(const xmlNode* no);
inline const xmlNode* PrimeiroFilho(const xmlNode* pai) { return Elemento(pai->children); }
inline const xmlNode* Seguinte(const xmlNode* elemento) { return Elemento(elemento->next); }

// The first child element of `pai` named `nome` in namespace `uri`; none
// when `pai` is none.
const xmlNode* Filho(const xmlNode* pai, std::string_view uri, std::string_view nome);
