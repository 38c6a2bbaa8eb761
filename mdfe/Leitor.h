#pragma once

// Inside the MDF-e reader: the walk of the tree and the reader of one
// document, shared by the readers of a manifest, of an event and of a
// folder's file. Not for other libraries.

#include "mdfe/DocumentoFiscal.h"
#include "mdfe/LeMdfe.h"
#include "xml/Documento.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mdfe_interno {

// Wrappers seen around an MDF-e are shallow; the bound keeps a document of
// millions of nested elements from costing more than its parse.
constexpr int kProfundidadeDaBusca = 32;

using TNo = const xmlNode*;

inline std::string_view Local(TNo n)
{
    return LocalEm(n, kNamespaceMdfe);
}

// Calls visita(child) for each element child of `pai` until a visit
// returns false (there is nothing more to look for).
template <typename F>
void ParaCadaFilho(TNo pai, F visita)
{
    for (TNo n = PrimeiroFilho(pai); n; n = Seguinte(n))
        if (!visita(n))
            return;
}

enum class TPasso { Desce, Pula, Para };

// Walks the elements in document order, without recursion, to
// kProfundidadeDaBusca: visita(n) says whether to go into n, pass over it or
// stop there.
template <typename F>
TNo Percorre(const xmlDoc* documento, F visita)
{
    TNo n = xmlDocGetRootElement(documento);
    int profundidade = 1;
    while (n) {
        const TPasso passo = visita(n);
        if (passo == TPasso::Para)
            return n;
        if (passo == TPasso::Desce && profundidade < kProfundidadeDaBusca && PrimeiroFilho(n)) {
            n = PrimeiroFilho(n);
            ++profundidade;
            continue;
        }
        while (!Seguinte(n)) {
            n = n->parent;
            if (--profundidade == 0)
                return nullptr;
        }
        n = Seguinte(n);
    }
    return nullptr;
}

// The first element of the MDF-e namespace named `nome` in document order.
inline TNo BuscaElemento(const xmlDoc* documento, std::string_view nome)
{
    return Percorre(documento, [&](TNo n) { return Local(n) == nome ? TPasso::Para : TPasso::Desce; });
}

// The reading of one document: its groups, each read by a method of its
// own; the first fault stops it.
class TLeitor {
public:
    explicit TLeitor(TLeituraMdfe& lido) : Lido(lido) {}

    // False with the fault in Lido.Falha.
    bool Le(TNo mdfe);
    bool LeEvento(TNo evento, TEventoMdfe& e);

private:
    bool LeInfMdfe(TNo inf);
    bool LeIde(TNo ide);
    bool LeInfDoc(TNo infDoc);
    bool LeMunicipio(TNo grupo, std::string_view campoCodigo, std::string_view campoNome,
                     std::vector<TMunicipioDoDocumento>& lista, bool contaDocumentos = false);
    bool LeInfModal(TNo infModal);
    // The named text fields of a group, each admitted once; the rest is
    // passed over.
    bool LeCampos(TNo grupo, std::initializer_list<std::pair<std::string_view, std::string*>> campos);
    // The authority's answer in `resposta` (protMDFe, retEventoMDFe; none
    // when null): its infProt or infEvento, into `destino`.
    bool LeProtocolo(TNo resposta, std::string_view grupo, std::string_view data, std::optional<TProtocolo>& destino);
    // The text of a field the layout gives as text alone.
    bool Campo(TNo campo, std::string& texto);
    // The first of a field the layout admits once; false on the second.
    bool Unico(TNo& primeiro, TNo campo, std::string_view nome);

    bool Falhou(TMensagem motivo)
    {
        Lido.Falha = std::move(motivo);
        return false;
    }

    TLeituraMdfe& Lido;
    bool SemCodigo = false;
    std::string Modal;
    TNo Ini = nullptr, Fim = nullptr, NoModal = nullptr, TpEmit = nullptr, CarregaPosterior = nullptr;
    TNo Serie = nullptr, Numero = nullptr, DhEmi = nullptr;
};

// Parses the bytes, refusing more than kMaiorDocumento; the tree, or why
// there is none.
TAnaliseXml Analisa(const char* dados, std::size_t tamanho);

} // namespace mdfe_interno
