#pragma once

// What the judges answer about a trip, for every front-end to print: the
// kind of answer, the sentence to show, the route rule broken (by number,
// beside its sentence), every problem found, and the suggested routes when
// the route is the problem. Plain data; the printers compute nothing.

#include "catalog/Municipios.h"
#include "trip/Estradas.h"
#include "trip/Mensagem.h"
#include "trip/SugerePercursos.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

enum class TResultado { Valido, Invalido, NaoVerificado, Erro };
inline constexpr std::size_t QuantidadeResultados = 4;

// "valido", "invalido", "nao_verificado", "erro".
const char* NomeDoResultado(TResultado resultado);

// The rules' identities; problems are listed in the order the checks run,
// which is not this one (new rules come last here, so that counts keyed by
// rule keep their order).
enum class TRegra { Percurso, LeiautePercurso, MunicipioCarregamento, MunicipioDescarregamento,
                    DescarregamentoDuplicado, LeiauteMunicipios, MunicipioCarregamentoInexistente,
                    CarregamentoDuplicado, MunicipioDescarregamentoInexistente, CarregamentoPosterior, Placa,
                    MdfeReferenciado, ManifestoEmAberto, Esquema, EsquemaDoModal, Assinatura, Documento };
inline constexpr std::size_t QuantidadeRegras = 17;

// "percurso", "leiaute_percurso", "municipio_carregamento", ...
const char* NomeDaRegra(TRegra regra);

// A municipality a problem or a notice speaks of: its code as the document
// gives it, and the table's municipality of that code, if any.
struct TMunicipioCitado {
    std::string Codigo;
    std::optional<TMunicipio> Municipio;
};

// Every rule's problem and every block of an open manifest: our sentence,
// and the authority's answer where one is known.
struct TProblema {
    TRegra Regra = TRegra::Percurso;
    TMensagem Mensagem;
    int CStat = 0; // the authority's code, 0 where none is confirmed
    const char* XMotivo = "";
    std::optional<TMunicipioCitado> Municipio;
    std::string Complemento; // what the authority appends to xMotivo: "[chMDFe: …][nProt:…]"
    bool Provavel = false;   // the condition behind cStat is not confirmed: a probable rejection
};

TProblema Rejeicao(TRegra regra, int cStat, const char* xMotivo, std::string complemento, TMensagem mensagem,
                   bool provavel = false);

// Not a rejection: something the person at the desk should look at.
struct TAviso {
    const char* Tipo = ""; // "nome_do_municipio", "travessia_sem_estrada", "travessia_por_balsa", "percurso_longo"
    TMensagem Mensagem;
    std::optional<TMunicipioCitado> Municipio;
    const TDivisaRodoviaria* Divisa = nullptr; // the border a truck cannot cross by road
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
    std::vector<TAviso> Avisos;
};

// The one place the overall answer is decided: invalid, with the first
// problem's sentence, when a problem was found; else `semProblemas` with
// `mensagem`.
void Conclui(TVeredito& veredito, TResultado semProblemas, TMensagem mensagem);

// The answer for what could not be judged at all (a file that cannot be
// read, a document that holds no trip, a sigla that names no unit).
TVeredito NaoJulgado(TMensagem motivo);
