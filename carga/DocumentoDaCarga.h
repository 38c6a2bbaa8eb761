#pragma once

// The cargo's documents, as a manifest needs them: an NF-e (model 55) or a
// CT-e (model 57), version 4.00, authorised or not, or the cancellation of
// one; read by the same parse as the manifests, with the same limits.
// Nothing is judged here but what makes a document usable: its key.

#include "trip/Mensagem.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class TModeloDaCarga { NFe, CTe };

// A product an NF-e lists (det/prod), or a CT-e's predominant one.
struct TProdutoDaCarga {
    std::string Ncm;       // eight digits, as written; empty when the document gives none
    std::string Descricao; // xProd, or the CT-e's proPred
    std::string Gtin;      // cEAN, as written ("SEM GTIN" too); empty in a CT-e
    long long Centavos = 0; // vProd; 0 in a CT-e
};

struct TDocumentoDaCarga {
    TModeloDaCarga Modelo = TModeloDaCarga::NFe;
    std::string Chave;         // 44 digits, its check digit and model checked
    std::string Emitente;      // the emitter's CNPJ or CPF, as written
    std::string DhEmi;
    // Where the cargo is loaded and unloaded, as IBGE codes; 9999999 abroad.
    // NF-e: retirada when present, else the emitter's address; entrega when
    // present, else the recipient's. CT-e: cMunIni and cMunFim.
    std::int32_t Carregamento = 0, Descarregamento = 0;
    // The CEP of those places when the NF-e gives it (eight digits); empty
    // otherwise, and in a CT-e.
    std::string CepDeCarregamento, CepDeDescarregamento;
    long long Centavos = 0; // NF-e vNF; CT-e vCarga
    // Gross weight: NF-e, transp/vol/pesoB summed, in kg; CT-e, the infQ in
    // kg or tonnes that says it is the gross weight (else the first in kg
    // or tonnes), with its unit.
    double Peso = 0;
    bool PesoEmToneladas = false;
    bool TemPeso = false;
    std::vector<TProdutoDaCarga> Produtos;
    // cStat of the authority's answer beside it (protNFe, protCTe); empty
    // when there is none.
    std::string CStat;
};

inline constexpr std::int32_t kMunicipioNoExterior = 9999999;

// What one file of the cargo's folder is.
struct TLeituraDaCarga {
    enum class TTipo { Documento, Cancelamento, Outro };
    TTipo Tipo = TTipo::Outro;
    // Why it cannot be used: malformed XML, a field that breaks the layout,
    // a key that cannot be. Then Tipo says how far it got.
    std::optional<TMensagem> Falha;
    TDocumentoDaCarga Documento;
    // A cancellation (tpEvento 110111) the authority registered (cStat 135
    // or 136): the key it cancels.
    std::string ChaveCancelada;
    TModeloDaCarga ModeloCancelado = TModeloDaCarga::NFe;
};

// Any bytes; more than a manifest may be (kMaiorDocumento) is a failure.
TLeituraDaCarga LeDocumentoDaCarga(const char* dados, std::size_t tamanho);

// Whether the document is authorised: its answer says 100 (or 150, late).
bool Autorizado(const TDocumentoDaCarga& documento);
