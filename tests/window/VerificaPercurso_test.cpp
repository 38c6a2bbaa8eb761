/*
 * Checks VerificaPercurso, which accepts or rejects a trip given its start unit, final unit and
 * the route between them. A table of Caso rows feeds one parameterised test: a row without a
 * sentence must pass silently, and the others must throw an Exception whose text and Regra() both
 * match. Rows that break several rules at once pin the order of the checks. A separate test looks
 * at the bytes of one message, independently of how this source is encoded.
 */
#include "window/VerificaPercurso.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct Caso {
    const char* nome;
    std::string S;
    std::string F;
    std::vector<std::string> route;
    const char* esperado; // nullptr: valid trip
    int regra; // the rule the sentence names, in check order; 0 valid
};

// Lets gtest print a failing row by its name; without it the parameter would be shown as raw
// bytes. It must stay in the namespace of Caso to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& os, const Caso& c) { return os << c.nome; }

// Where a row breaks more than one rule, the lowest number must win. RS to SP through {SP, RS}
// expects 4, not 5, although SP comes first, so the whole route is searched for the start before
// the final. RS to MG through {PR, RJ} breaks links RS-PR and PR-RJ and expects 6. A unit is not
// its own neighbour: {SC, SC, PR} expects 7. Codes are case-sensitive, as "rs" and "Pr" show.
const Caso kCasos[] = {
    // Same unit at both ends.
    {"MesmaUFSemPercurso", "DF", "DF", {}, nullptr, 0},
    {"MesmaUFForaDaTabela", "xx", "xx", {}, nullptr, 0},
    {"MesmaUFComPercurso", "DF", "DF", {"GO"},
     "Para viagem dentro da mesma UF não é necessária informação do Percurso.", 1},
    {"MesmaUFAntesDaBuscaDaInicial", "DF", "DF", {"DF"},
     "Para viagem dentro da mesma UF não é necessária informação do Percurso.", 1},
    // Start and final side by side.
    {"VizinhasSemPercurso", "RS", "SC", {}, nullptr, 0},
    {"VizinhasComPercurso", "RS", "SC", {"PR"},
     "A UF inicial (RS) e UF final (SC) fazem divisa entre si, NÃO sendo necessário informar o Percurso.", 2},
    {"NaoVizinhasSemPercurso", "RS", "AC", {},
     "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o Percurso.", 3},
    {"NaoVizinhasSiglaMinuscula", "rs", "SC", {},
     "A UF inicial (rs) e UF final (SC) NÃO fazem divisa entre si, sendo necessário informar o Percurso.", 3},
    // Route searched for the end units: start before final, both before links.
    {"InicialNoPercurso", "RS", "SP", {"RS", "SC"},
     "UF Inicial (RS) não pode ser informada no Percurso.", 4},
    {"FinalNoPercurso", "RS", "SP", {"SC", "SP"},
     "UF Final (SP) não pode ser informada no Percurso.", 5},
    {"InicialProcuradaAntesDaFinal", "RS", "SP", {"SP", "RS"},
     "UF Inicial (RS) não pode ser informada no Percurso.", 4},
    {"FinalNoPercursoAntesDoPrimeiroElo", "RS", "SP", {"PR", "SP"},
     "UF Final (SP) não pode ser informada no Percurso.", 5},
    // Links: first, then middle in order, then last.
    {"PrimeiroEloQuebrado", "RS", "SP", {"PR", "SC"},
     "A UF inicial (RS) NÃO faz divisa com a primeira UF (PR) do Percurso.", 6},
    {"PrimeiroEloAntesDoEloDoMeio", "RS", "MG", {"PR", "RJ"},
     "A UF inicial (RS) NÃO faz divisa com a primeira UF (PR) do Percurso.", 6},
    {"EloDoMeioQuebrado", "RS", "MG", {"SC", "PR", "RJ"},
     "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.", 7},
    {"PrimeiroEloDoMeioQueFalha", "RS", "GO", {"SC", "AC", "XX", "MS"},
     "A UF (SC) NÃO faz divisa com a próxima UF (AC) no Percurso.", 7},
    {"EloDoMeioUFSeguidaDelaMesma", "RS", "SP", {"SC", "SC", "PR"},
     "A UF (SC) NÃO faz divisa com a próxima UF (SC) no Percurso.", 7},
    {"EloDoMeioSiglaDesconhecida", "RS", "SP", {"SC", "Pr", "PR"},
     "A UF (SC) NÃO faz divisa com a próxima UF (Pr) no Percurso.", 7},
    {"UltimoEloQuebrado", "RS", "MG", {"SC", "PR"},
     "A UF final (MG) NÃO faz divisa com a última UF (PR) do Percurso.", 8},
    {"UltimoEloFinalDesconhecida", "RS", "ZZ", {"SC"},
     "A UF final (ZZ) NÃO faz divisa com a última UF (SC) do Percurso.", 8},
    // Valid routes.
    {"UmaUF", "RS", "PR", {"SC"}, nullptr, 0},
    {"DuasUFs", "RS", "SP", {"SC", "PR"}, nullptr, 0},
    {"UFsRepetidasNaoLadoALado", "RS", "MS", {"SC", "PR", "SC", "PR"}, nullptr, 0},
    {"DeNorteASul", "RR", "RS",
     {"AM", "MT", "GO", "MG", "SP", "PR", "SC"}, nullptr, 0},
    {"LongaDeVinteECinco", "RS", "AP",
     {"SC", "PR", "SP", "MG", "ES", "BA", "SE", "AL", "PE", "PB", "RN", "CE", "PI", "MA", "TO",
      "GO", "DF", "GO", "MS", "MT", "RO", "AC", "AM", "RR", "PA"},
     nullptr, 0},
    {"LongaQueFalhaNoUltimoElo", "RS", "AP",
     {"SC", "PR", "SP", "MG", "ES", "BA", "SE", "AL", "PE", "PB", "RN", "CE", "PI", "MA", "TO",
      "GO", "DF", "GO", "MS", "MT", "RO", "AC", "AM", "RR", "AM"},
     "A UF final (AP) NÃO faz divisa com a última UF (AM) do Percurso.", 8},
};

class Percurso : public testing::TestWithParam<Caso> {};

TEST_P(Percurso, RespondeComASentencaExata)
{
    const Caso& c = GetParam();
    // Copied before the call so that the route can be compared afterwards.
    const std::vector<std::string> antes = c.route;
    if (c.esperado == nullptr) {
        EXPECT_NO_THROW(VerificaPercurso(c.S, c.F, c.route));
    } else {
        try {
            VerificaPercurso(c.S, c.F, c.route);
            // Reached only if the call returned normally; the failure is non-fatal, so the route
            // comparison below still runs.
            ADD_FAILURE() << "valid, expected: " << c.esperado;
        } catch (const Exception& e) {
            // Wrapping what() in std::string compares the text; two char pointers would be
            // compared by address.
            EXPECT_EQ(std::string(e.what()), c.esperado);
            EXPECT_EQ(e.Regra(), c.regra);
        }
    }
    // Runs for accepted and rejected trips alike, since the handler above swallows the Exception.
    EXPECT_EQ(c.route, antes);
}

// The row's nome becomes the test name suffix, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Regras, Percurso, testing::ValuesIn(kCasos),
                         [](const testing::TestParamInfo<Caso>& info) { return std::string(info.param.nome); });

TEST(Percurso, SentencasSaoUtf8Precompostas)
{
    try {
        VerificaPercurso("RS", "SC", {"PR"});
        FAIL();
    } catch (const Exception& e) {
        // The source's own encoding must not leak in: "NÃO" is U+00C3 as two bytes, and a single blank after the comma.
        const std::string m = e.what();
        // Escapes fix the expected bytes whatever the compiler's character set. The second one
        // ends at O because O is not a hex digit; a letter from A to F there would be absorbed
        // into it.
        EXPECT_NE(m.find("N\xC3\x83O"), std::string::npos);
        EXPECT_NE(m.find("si, N"), std::string::npos);
        EXPECT_EQ(m.find("si,  "), std::string::npos);
    }
}

} // namespace
