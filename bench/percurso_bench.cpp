/*
 * Times VerificaPercurso on an empty route, on a valid one of 25 units, and on one that breaks at
 * its last link. A broken route is reported by throwing Exception, so a plain return means valid.
 * The first two benchmarks catch nothing and need valid trips.
 */
#include "window/VerificaPercurso.h"

#include <benchmark/benchmark.h>

namespace {

void Adjacentes(benchmark::State& state)
{
    const std::string S = "RS", F = "SC";
    const std::vector<std::string> route;
    for (auto _ : state)
        VerificaPercurso(S, F, route);
}
BENCHMARK(Adjacentes);

// 25 entries; units repeat but never side by side.
const std::vector<std::string> kRotaLonga = {
    "SC", "PR", "SP", "MG", "ES", "BA", "SE", "AL", "PE", "PB", "RN", "CE", "PI",
    "MA", "TO", "GO", "DF", "GO", "MS", "MT", "RO", "AC", "AM", "RR", "PA"};

void RotaValidaDe25(benchmark::State& state)
{
    const std::string S = "RS", F = "AP";
    for (auto _ : state)
        VerificaPercurso(S, F, kRotaLonga);
}
BENCHMARK(RotaValidaDe25);

void FalhaNoUltimoElo(benchmark::State& state)
{
    const std::string S = "RS", F = "AP";
    std::vector<std::string> route = kRotaLonga;
    route.pop_back(); // every link holds but the last one, RR-AP
    for (auto _ : state) {
        // The try is inside the loop, so each timed pass includes the throw and the catch.
        try {
            VerificaPercurso(S, F, route);
            state.SkipWithError("the trip was valid");
            break;
        } catch (const Exception& e) {
            benchmark::DoNotOptimize(e.what());
        }
    }
}
BENCHMARK(FalhaNoUltimoElo);

} // namespace
