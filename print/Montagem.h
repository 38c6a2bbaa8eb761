#pragma once

// The manifests built from the towns, as the command line, the C interface
// and the page print them: text, one block per manifest; JSON; and the XML
// fragments ready to paste into a manifest.

#include "montagem/Montagem.h"

#include <string>

// "MDF-e 1 de 3: RS → SP": how the text, the XML's comment and the page name a manifest.
std::string NomeDoManifesto(const TMontagem& m, std::size_t i);
// The same for manifest i of n, wherever it is kept.
std::string NomeDoManifesto(const TManifestoMontado& manifesto, std::size_t i, std::size_t n);

// "MDF-e 1 de 3: RS → SP · ≈ 1.120 km", then the towns, the route and the
// warnings, a blank line between manifests.
std::string TextoDaMontagem(const TMontagem& m);
std::string TextoDoManifesto(const TMontagem& m, std::size_t i); // one block
std::string TextoDoManifesto(const TManifestoMontado& manifesto, std::size_t i, std::size_t n);

// {"versao_saida":1,"manifestos":[...],"dados_das_estradas":"..."}, or, for
// a town not found, {"versao_saida":1,"erro":"...","candidatos":[...]}.
std::string JsonDaMontagem(const TMontagem& m);

// One manifest's fields in that answer, without the braces: "ufIni":…,"avisos":[…].
std::string CamposDoManifestoJson(const TManifestoMontado& x);

// For each manifest a comment naming it and the fragment for `ide`
// (UFIni, UFFim, each infMunCarrega, each infPercurso), then its
// infMunDescarga elements for `infDoc`; well formed once wrapped in one
// element.
std::string XmlDaMontagem(const TMontagem& m);
std::string XmlDoManifesto(const TMontagem& m, std::size_t i); // one manifest's part
