#pragma once

// The page's answers, each one JSON object its scripts show as it is: the
// same sentences as the window's and the program's, from the same printers,
// so that the page writes no row, summary or label of its own.

#include "abertos/Carteira.h"
#include "carga/Plano.h"
#include "catalog/Municipios.h"
#include "mdfe/LeMdfe.h"
#include "montagem/Montagem.h"
#include "trip/SugereRotas.h"
#include "trip/Veredito.h"

#include <string>
#include <vector>

// [{"sigla":"AC","x":60,"y":220},…] in catalog order: where each unit lies on the map.
std::string JsonDasUnidades();

// A trip as the window checks and prints it: {"codigo":0,"frase":"O
// Percurso informado é VÁLIDO !","avisos":"Atenção: …"} (codigo the rule
// broken, 0 when valid, -1 for a sigla of no unit).
std::string JsonDaVerificacao(const TVeredito& veredito);

// The suggestions as the window's menu lists them: {"titulo":"Percursos
// sugeridos de RS para AC","sem_percurso":[…],"entradas":[{"texto","dica","percurso"}…]}
std::string JsonDoMenuDeSugestoes(const std::string& S, const std::string& F, const std::vector<TRota>& rotas);

// A row of the table of documents: {"frase":"<the program's sentence>",
// "viagem":"RS → SC","documento":<as xml --json, without "arquivo">,
// "conta":[result, rules]} (conta: the document's share of the summary).
// `lido` null for a file the browser could not read.
std::string JsonDaLinha(const TLeituraMdfe* lido, const TVeredito& veredito);

// The row of a file the browser could not read: "erro: não foi possível ler: <motivo>".
std::string JsonDaLinhaIlegivel(const std::string& motivo);

// ["Porto Alegre/RS",…]
std::string JsonDosNomes(const std::vector<TMunicipio>& municipios);

// {"manifestos":[{"texto":"MDF-e 1 de 2: …","xml":"<!-- … -->…"},…]} as
// montar and montar --xml print each, or {"erro":"…"}.
std::string JsonDaMontagemNaPagina(const TMontagem& montagem);

// A carrier's folder: {"abertos","contraditorios","erros","ignorados": each
// a list of what abertos --json writes; "colunas":[the table's cells of
// each open manifest…],"problemas":[abertos' lines of the events and
// errors…],"postos":[its lines of the files set aside…],"resumo":"…"}.
std::string JsonDaPastaNaPagina(const TCarteira& carteira, long long dia);

// The manifests from the cargo's documents as montar --documentos prints
// them: {"manifestos":[{"texto":"<its block>","xml":"<its fragments>"}…],
// "fora":["<a line of what was left out>"…]}, or {"erro":"…","fora":[…]}.
std::string JsonDoPlanoNaPagina(const TPlanoDaCarga& plano);
