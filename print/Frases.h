#pragma once

// The few sentences the judges write inside their own answers (a route's
// warning, a manifest's, the km of a long route) and the printers write
// beside them: here once, below everything that says them.

#include <string>
#include <vector>

// "por estrada, o caminhão passa por SE e AL, que não se informa no percurso"
std::string FraseDePorEstrada(const std::vector<std::string>& unidades);

// "3.560": km as Brazilians write them.
std::string KmPorExtenso(int km);

// Warnings as one sentence beside an answer, "Atenção: A; B."; empty when
// there are none.
std::string FraseDeAtencao(const std::vector<std::string>& avisos);
