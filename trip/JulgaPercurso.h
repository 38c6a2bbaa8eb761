#pragma once

// The route rules as every front-end asks them: the one check of a sigla
// given from outside, and the rules' verdict with the number of the rule
// broken beside its sentence. The only place that turns the rules'
// exception into an answer.

#include "trip/SugereRotas.h"
#include "trip/Veredito.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whether a sigla given from outside names one of the 27 units, compared
// exactly (case counts, no trimming).
bool SiglaConhecida(std::string_view sigla);

// A sigla as a person typed it: two letters in either case are taken in
// upper case; anything else is left as typed, to be quoted back. Siglas
// read from documents are compared exactly and never pass here.
std::string SiglaDigitada(std::string sigla);

// "UF desconhecida: " and the first of the siglas, in order, that names no
// unit, shown safely; nothing when all name one.
std::optional<TMensagem> ConfereSiglas(const std::string& S, const std::string& F,
                                       const std::vector<std::string>& route = {});

// A trip given by hand (the command line, the C interface). Every sigla must
// name a unit: the first that does not makes the verdict an error, "UF
// desconhecida: " and the sigla shown safely. Otherwise the route rules
// decide: valid, or invalid with the rule's number, its sentence, the problem
// (cStat 663) and the suggested routes.
TVeredito JulgaPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route);

// A crossing's warning as a notice beside an answer: "travessia_por_balsa",
// "travessia_com_restricao" or "travessia_sem_estrada", with its border.
TAviso AvisoDaTravessia(const TAvisoDeTravessia& travessia);

// The rules alone, as the window asks them: any siglas (one outside the
// catalog matches nothing, as the rules say); valid, or invalid with the
// rule's number, its sentence, the problem and the suggested routes; the
// notices of a valid route's borders.
TVeredito JulgaRegrasDoPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route);

// The rules alone, on siglas already checked. True when the route passes,
// with a notice for each border on it that has no road or only a barge;
// otherwise the rule's number, its problem (first in the list) and the
// suggested routes go into `veredito`, whose other fields stay as they are.
bool AplicaRegrasDoPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route,
                            TVeredito& veredito);
