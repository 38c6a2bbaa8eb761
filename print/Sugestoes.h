#pragma once

// Suggested routes as the command line and the C interface print them.

#include "trip/SugerePercursos.h"

#include <string>
#include <vector>

// One route a line, its siglas separated by blanks; an empty line for the
// empty route (none needed); nothing for no route at all.
std::string TextoDasSugestoes(const std::vector<TPercurso>& rotas);

// {"versao_saida":1,"ini":…,"fim":…,"percursos":[[…],…]} on one line.
std::string JsonDasSugestoes(const std::string& ini, const std::string& fim, const std::vector<TPercurso>& rotas);
