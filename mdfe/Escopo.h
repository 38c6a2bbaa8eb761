#pragma once

// The namespaces in scope while a walk goes down a pugixml tree: each
// element's declarations are read once, when it is entered, so a document
// costs time linear in its size however many declarations or children it
// piles up.

#include <pugixml.hpp>

#include <forward_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

inline constexpr const char* kNamespaceXml = "http://www.w3.org/XML/1998/namespace";

class TEscopo {
public:
    // Pushes the element's declarations (xmlns and xmlns:p); Sai pops them.
    // Every Entra has its Sai, in the reverse order.
    void Entra(pugi::xml_node elemento);
    void Sai();

    // The namespace a prefix is bound to; "" the default when none is
    // declared ("xml" is always bound). Nothing for an unbound prefix.
    std::optional<std::string_view> Namespace(std::string_view prefixo);

    // The local name of an element already entered, when its namespace is
    // `uri`; empty otherwise. One pass over the name; the answer for the
    // last prefix is kept while the declarations stay the same.
    std::string_view LocalEm(pugi::xml_node elemento, std::string_view uri);

private:
    static constexpr std::size_t kPoucas = 32;

    // Ordinary documents declare one or two, looked up from the innermost
    // out. The default namespace, asked of nearly every element, has a
    // stack of its own; past a few dozen declarations in scope, an index per
    // prefix, made at the first prefix asked, answers in one step.
    std::vector<std::pair<std::string_view, std::string_view>> Pilha; // innermost last
    std::vector<std::size_t> Padroes; // of Pilha, the default declarations
    std::vector<std::size_t> Marcas;
    std::unordered_map<std::string_view, std::vector<std::size_t>> Indice;
    bool Indexado = false;
    std::forward_list<std::string> Convertidos; // values written otherwise than they read (never moved)

    bool Lembrada = false;
    std::string_view UltimoPrefixo;
    std::string_view UltimoUri;
    bool UltimaResposta = false;
};
