#pragma once

// Suggested routes as the command line and the C interface print them.

#include "trip/SugerePercursos.h"
#include "trip/SugereRotas.h"

#include <string>
#include <vector>

// One route a line, best first, its siglas separated by blanks; an empty
// line for the empty route (none needed). With `detalhes`, each line goes on
// with " · ≈ 3.560 km" and the warning of each crossing that is not a plain
// road (" · AM–MT: sem ligação por estrada"), and the empty route reads
// "(nenhuma UF)".
std::string TextoDasRotas(const std::vector<TRota>& rotas, bool detalhes);

// {"versao_saida":1,"ini":…,"fim":…,"percursos":[[…],…],"rotas":[{"percurso":[…],
// "km":…,"avisos":[…],"travessias":[…]},…],"dados_das_estradas":"…"} on one line: percursos
// the routes with the fewest units in catalog order, rotas ranked.
std::string JsonDasSugestoes(const std::string& ini, const std::string& fim, const std::vector<TPercurso>& percursos,
                             const std::vector<TRota>& rotas);

// ,"divisa":"AM-MT","ligacao":"sem_ligacao","rodovias":…,"data":…, the
// facts behind a warning about a border.
void AcrescentaTravessia(std::string& saida, const TDivisaRodoviaria& divisa);


// "BR-386 (RS) / BR-158 (SC), Iraí (RS) – Palmitos (SC)": the road a route
// takes across a border, and its towns as far as the sources read them.
std::string TextoDaTravessia(const TTravessia& travessia);

// ,"travessias":[{"divisa":"RS-SC","rodovia":…,"lugares":…},…]: where the
// km of a route cross each border.
void AcrescentaTravessiasDaRota(std::string& saida, const TRota& rota);

// "de RS para SC"
std::string TrechoDaViagem(const std::string& S, const std::string& F);

// "Percursos sugeridos de RS para AC": the menu's title, in the window and on the page.
std::string TituloDasSugestoes(const std::string& S, const std::string& F);

// A suggested route as a menu lists it, in the window and on the page.
struct TEntradaDeRota {
    // "SC → PR → SP · ≈ 1.677 km", then " · " and the warning of each
    // crossing that is not a plain road, then " (recomendado)" for the first.
    std::string Texto;
    // The same with the warnings shrunk to their borders (" · ⚠ AM–MT,
    // AC–AM"), for a screen too narrow for the whole.
    std::string Curto;
    // Each border the route crosses that has facts, one a line:
    // "AM–MT: sem ligação por estrada; nenhuma (…) (informação de 2014)".
    std::string Dica;
};
TEntradaDeRota EntradaDaRota(const std::string& S, const std::string& F, const TRota& rota, bool recomendada);

// What a menu of suggestions says when no route is needed: "Nenhum percurso
// é necessário de RS para SC", then "Atenção: …" for each warning of the
// border between them. Empty when a route is needed.
std::vector<std::string> SemPercursoNecessario(const std::string& S, const std::string& F,
                                               const std::vector<TRota>& rotas);
