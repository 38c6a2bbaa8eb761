#pragma once

// From the cargo's documents to the manifests: the authorised NF-e or
// CT-e of one load, grouped as montar groups towns (one manifest per unit
// of loading and unit of unloading), each with its towns, its route, the
// keys of each town of unloading and its totals.

#include "carga/DocumentoDaCarga.h"
#include "montagem/Montagem.h"

#include <optional>
#include <string>
#include <vector>

// One file of the folder, as it was read.
struct TArquivoDaCarga {
    std::string Arquivo;
    TLeituraDaCarga Leitura;
};

struct TManifestoDoPlano {
    TManifestoMontado Manifesto; // towns, route, km and the roads' warnings
    // The keys of each town of unloading, in the order of the folder;
    // parallel to Manifesto.Descarregamento.
    std::vector<std::vector<std::string>> Chaves;
    std::size_t Documentos = 0;
    long long Centavos = 0; // vCarga
    // qCarga in kg, or in tonnes when every document weighed in tonnes.
    double Peso = 0;
    bool EmToneladas = false;
    // A manifest of one document is a full load (carga lotação): its
    // predominant product (prodPred) and where it is loaded and left
    // (infLotacao), which the authority asks of such a load (301, 725, 726).
    struct TLotacao {
        TProdutoDaCarga Produto; // the item of the highest value (ANTT Res. 5.867/2020); a CT-e's proPred
        // The CEP when the document gives it; else the town's seat.
        std::string CepDeCarregamento, CepDeDescarregamento;
        TPontoGeografico SedeDeCarregamento{}, SedeDeDescarregamento{};
    };
    std::optional<TLotacao> Lotacao;
};

struct TPlanoDaCarga {
    TModeloDaCarga Modelo = TModeloDaCarga::NFe; // NF-e: own cargo (tpEmit 2); CT-e: a carrier's (tpEmit 1)
    std::vector<TManifestoDoPlano> Manifestos;
    // Files not used, with why (not authorised, cancelled, given twice, not
    // a document of the cargo), and the notices of those used.
    std::vector<std::pair<std::string, TMensagem>> PostosDeLado;
    std::vector<std::pair<std::string, TMensagem>> Avisos;
    // Nothing can be planned: no document to use, NF-e and CT-e in one
    // folder (a manifest relates one kind, 638/639), a layout's limit.
    std::optional<TMensagem> Erro;
};

// `arquivos` in the order of the folder. A full load's product type
// (tpCarga) is not in an NF-e or a CT-e: the fragments give 05 (carga
// geral), with a notice to confirm it.
TPlanoDaCarga PlanejaCarga(const std::vector<TArquivoDaCarga>& arquivos);

// The manifest's tpEmit: "2" for NF-e (own cargo), "1" for CT-e.
const char* TpEmitDoPlano(const TPlanoDaCarga& plano);
