#pragma once

// The authority's schemas (the package in esquemas/, carried inside the
// build): a manifest, its modal's group and an event's detail validated as
// the authority validates them before any rule, by libxml2. Compiled once
// per process, at first use; each validation has a context of its own.

#include <libxml/tree.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TEsquema { Mdfe, Rodoviario, Aereo, Aquaviario, Ferroviario, Evento };

struct TErroDeEsquema {
    std::string Caminho;    // the field, from the document's root: /MDFe/infMDFe/ide/serie, .../infMDFe/@Id
    std::size_t Linha = 0;  // 0 where the validator names none
    std::string Biblioteca; // the validator's own words
    std::string Explicacao; // what is wrong, in Portuguese, for the person who fills the field
};

// A document with more faults than this lists this many and counts the rest.
inline constexpr std::size_t kMaisErrosDeEsquema = 25;

struct TValidacao {
    std::vector<TErroDeEsquema> Erros; // in document order
    std::size_t Omitidos = 0;
    // A manifest without its Signature: a draft, not yet signed. The
    // schema's complaint about it is not among the Erros.
    bool SemAssinatura = false;
};

// `elemento` against the declaration of its name in `esquema` (MDFe; rodo,
// aereo, aquav or ferrov; an event's ev* group). Safe on any thread.
TValidacao Valida(TEsquema esquema, const xmlNode* elemento);

// The modal's schema for the code in ide/modal ("1" road ... "4" rail).
std::optional<TEsquema> EsquemaDoModal(std::string_view modal);

// What a validator's message says, in Portuguese (pattern, enumeration,
// lengths, a missing or unexpected element or attribute, ...).
std::string Explica(std::string_view mensagem);
