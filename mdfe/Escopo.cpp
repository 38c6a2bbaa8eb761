/*
 * Keeps one flat stack of namespace declarations for a walk down a tree, with a mark per entered
 * element that tells Sai how far to unwind. Padroes and, once built, Indice hold positions in that
 * stack, so pushes and pops must update them in step. Namespace answers from these, and LocalEm
 * reuses its last answer until a declaration is pushed or popped.
 */
#include "mdfe/Escopo.h"

#include "mdfe/TextoXml.h"

void TEscopo::Entra(pugi::xml_node no)
{
    // Pushed even when the element declares nothing, so that each Sai finds the mark of its own
    // Entra.
    Marcas.push_back(Pilha.size());
    for (pugi::xml_attribute a = no.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view nome = a.name();
        if (nome.compare(0, 5, "xmlns") != 0)
            continue;
        std::string_view prefixo;
        if (nome.size() > 5) {
            if (nome[5] != ':')
                continue;
            prefixo = nome.substr(6);
        }
        std::string_view valor = a.value();
        if (!ComoEscrito(valor)) {
            // Pilha holds views, so the converted text needs storage that stays put; it is kept
            // until the scope itself is destroyed, not until Sai.
            Convertidos.push_front(ValorDoAtributo(valor));
            valor = Convertidos.front();
        }
        Pilha.emplace_back(prefixo, valor);
        Lembrada = false;
        if (prefixo.empty())
            Padroes.push_back(Pilha.size() - 1);
        else if (Indexado)
            Indice[prefixo].push_back(Pilha.size() - 1);
    }
}

void TEscopo::Sai()
{
    const std::size_t marca = Marcas.back();
    Marcas.pop_back();
    while (Pilha.size() > marca) {
        Lembrada = false;
        if (Pilha.back().first.empty())
            Padroes.pop_back();
        else if (Indexado)
            Indice[Pilha.back().first].pop_back();
        Pilha.pop_back();
    }
}

std::optional<std::string_view> TEscopo::Namespace(std::string_view prefixo)
{
    // With no default in scope the answer is an empty view, not nullopt, which is kept for unbound
    // prefixes.
    if (prefixo.empty())
        return Padroes.empty() ? std::string_view() : Pilha[Padroes.back()].second;
    // Built once, outermost first, so the back of each list is the innermost declaration. From
    // then on Entra and Sai maintain it, even if the stack shrinks to 32 or fewer.
    if (!Indexado && Pilha.size() > kPoucas) {
        for (std::size_t i = 0; i < Pilha.size(); ++i)
            if (!Pilha[i].first.empty())
                Indice[Pilha[i].first].push_back(i);
        Indexado = true;
    }
    if (Indexado) {
        const auto l = Indice.find(prefixo);
        // A prefix whose declarations were all popped keeps an empty list here.
        if (l != Indice.end() && !l->second.empty())
            return Pilha[l->second.back()].second;
    } else {
        for (std::size_t i = Pilha.size(); i-- > 0;)
            if (Pilha[i].first == prefixo)
                return Pilha[i].second;
    }
    if (prefixo == "xml")
        return std::string_view(kNamespaceXml);
    return std::nullopt;
}

std::string_view TEscopo::LocalEm(pugi::xml_node elemento, std::string_view uri)
{
    const char* nome = elemento.name();
    const char* p = nome;
    while (*p && *p != ':')
        ++p;
    const bool comPrefixo = *p == ':';
    const std::string_view prefixo = comPrefixo ? std::string_view(nome, static_cast<std::size_t>(p - nome))
                                                : std::string_view();
    // The same uri is asked of element after element: compared by address.
    if (!Lembrada || prefixo != UltimoPrefixo || uri.data() != UltimoUri.data() || uri.size() != UltimoUri.size()) {
        const std::optional<std::string_view> ns = Namespace(prefixo);
        UltimaResposta = ns && *ns == uri;
        UltimoPrefixo = prefixo;
        UltimoUri = uri;
        Lembrada = true;
    }
    if (!UltimaResposta)
        return {};
    // For "a:b", p stands on the colon: the prefix is "a" and the local name "b".
    return comPrefixo ? std::string_view(p + 1) : std::string_view(nome, static_cast<std::size_t>(p - nome));
}
