#pragma once

// Whether a document pugixml parsed is well-formed XML 1.0 (fifth edition)
// with Namespaces in XML 1.0: what the parse itself leaves unchecked is
// checked here, over the tree and the bytes, in time linear in their size.
// Left to the parse: the markup's own syntax, the nesting of tags and the
// internal subset of a DOCTYPE (skipped, not read).

#include <pugixml.hpp>

#include <cstddef>
#include <optional>
#include <string>

// The parse the check relies on: every node kept (the declaration, the
// DOCTYPE, comments, processing instructions, text outside the root), text
// left as written and the first text of an element kept in it.
inline constexpr unsigned kOpcoesDoParse = pugi::parse_cdata | pugi::parse_embed_pcdata | pugi::parse_declaration
    | pugi::parse_doctype | pugi::parse_pi | pugi::parse_comments | pugi::parse_fragment;

struct TMalformacao {
    // Where, in the text pugixml parsed (its UTF-8 of the document); none
    // for what the whole document lacks.
    std::optional<std::size_t> Deslocamento;
    std::string Descricao;
};

// The first fault in document order, or nothing. `dados` are the bytes as
// read and `codificacao` the one the parse detected in them.
std::optional<TMalformacao> ProcuraMalformacao(const pugi::xml_document& documento, const char* dados,
                                               std::size_t tamanho, pugi::xml_encoding codificacao);
