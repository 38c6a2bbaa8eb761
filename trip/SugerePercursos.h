#pragma once

// Suggested routes: every shortest route between two units over the border
// table. Plain C++, shared by the window and the command-line companion.

#include <string>
#include <vector>

using TPercurso = std::vector<std::string>;

// Every route with the fewest units crossed from S to F, as the units
// between them (S and F left out), sorted in catalog order: two routes are
// compared sigla by sigla, the sigla earlier in the catalog first.
// When no route is needed (S equals F, or they border each other) the
// answer is one empty route; for a sigla outside the catalog (compared
// exactly, as the rules do) it is no route at all. Each route returned
// passes VerificaPercurso.
std::vector<TPercurso> SugerePercursos(const std::string& S, const std::string& F);
