#pragma once

// From the towns to the manifests: the loading and unloading towns a
// dispatcher knows, turned into one MDF-e per unit of loading and unit of
// unloading, each with its starting and final unit, its towns and the route
// a truck takes between them. The rules decide the route; the roads rank it.

#include "catalog/Municipios.h"
#include "trip/Mensagem.h"
#include "trip/SugereRotas.h"
#include "trip/Veredito.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The code and name an unloading abroad takes in the manifest.
inline constexpr std::int32_t kCodigoDoExterior = 9999999;

struct TLocalDaMontagem {
    std::int32_t Codigo = 0;
    std::string Nome; // "EXTERIOR" abroad
    std::string Uf;   // "EX" abroad
    TPontoGeografico Sede{};
};

struct TManifestoMontado {
    std::string UFIni, UFFim;
    std::vector<TLocalDaMontagem> Carregamento, Descarregamento; // in the order given
    // The first route of the ranking from the first loading town to the
    // first unloading town; empty for the same unit, neighbours, or abroad.
    TRota Rota;
    // From the first loading town through each unloading town in order;
    // none abroad.
    std::optional<int> Km;
    // The roads' warnings ("travessia_por_balsa", "travessia_sem_estrada",
    // "travessia_com_restricao", with the border), "por_estrada" (units the
    // road crosses that the route cannot name) and "exterior".
    std::vector<TAviso> Avisos;
};

struct TErroDaMontagem {
    enum class TTipo { Municipio, Leiaute };
    TMensagem Mensagem; // a sentence for the person who typed the town; the typed text quoted
    std::vector<TMunicipio> Candidatos; // at most five
    TTipo Tipo = TTipo::Municipio; // a town none or several are; or more towns than one manifest holds
};

struct TMontagem {
    std::vector<TManifestoMontado> Manifestos;
    std::optional<TErroDaMontagem> Erro; // then no manifests
};

// Each town as a seven-digit IBGE code, "Nome/UF" or a bare name that only
// one municipality has; an unloading abroad as 9999999 or "exterior"; a
// town given twice, once. The manifests go by loading unit, then by
// unloading unit, each in the order its first town was given. A manifest
// with more loading or unloading towns than the layout admits is refused:
// a second one for the same vehicle and unloading unit would be rejected
// while the first is open (611).
TMontagem Monta(const std::vector<std::string>& carregamento, const std::vector<std::string>& descarregamento);
