#pragma once

// What the judges answer about a trip, for every front-end to print: the
// kind of answer, the sentence to show, the route rule broken (by number,
// beside its sentence), every problem found, and the suggested routes when
// the route is the problem. Plain data; the printers compute nothing.

#include "trip/Mensagem.h"
#include "trip/SugerePercursos.h"

#include <array>
#include <cstddef>
#include <vector>

enum class TResultado { Valido, Invalido, NaoVerificado, Erro };
inline constexpr std::size_t QuantidadeResultados = 4;

// "valido", "invalido", "nao_verificado", "erro".
const char* NomeDoResultado(TResultado resultado);

enum class TRegra { Percurso, LeiautePercurso, MunicipioCarregamento, MunicipioDescarregamento,
                    DescarregamentoDuplicado, LeiauteMunicipios };
inline constexpr std::size_t QuantidadeRegras = 6;

// "percurso", "leiaute_percurso", "municipio_carregamento", ...
const char* NomeDaRegra(TRegra regra);

struct TProblema {
    TRegra Regra = TRegra::Percurso;
    TMensagem Mensagem;
    int CStat = 0; // the authority's code, 0 where none is confirmed
    const char* XMotivo = nullptr;
};

// No rule lists more than this many problems; the rest are counted.
inline constexpr std::size_t kMaximoProblemasPorRegra = 25;

struct TVeredito {
    TResultado Resultado = TResultado::Erro;
    // The one sentence of a text line: the valid answer, the first problem,
    // why the route was not checked, or why nothing could be judged.
    TMensagem Mensagem;
    // 0 when the route rules passed or did not run; else 1 to 8, the rule
    // broken, in the order the rules are checked.
    int RegraDoPercurso = 0;
    std::vector<TProblema> Problemas; // in the order of the checks
    std::array<std::size_t, QuantidadeRegras> Omitidos{}; // problems of each rule past those listed
    std::vector<TPercurso> Sugestoes; // when the route rules were broken
};

// The answer for what could not be judged at all (a file that cannot be
// read, a document that holds no trip, a sigla that names no unit).
TVeredito NaoJulgado(TMensagem motivo);
