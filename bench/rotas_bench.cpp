// The road-aware suggestions: the pair that takes longest (found once, at
// start), every pair in turn, and the notice a batch pays for each document
// between neighbours with no road.

#include "catalog/uUFClass.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugereRotas.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <utility>

namespace {

std::pair<const char*, const char*> PiorPar()
{
    std::pair<const char*, const char*> pior{"", ""};
    double maior = -1;
    for (const char* ini : SiglasDoCatalogo())
        for (const char* fim : SiglasDoCatalogo()) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(SugereRotas(ini, fim));
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (s > maior) {
                maior = s;
                pior = {ini, fim};
            }
        }
    return pior;
}

void PiorParDeTodos(benchmark::State& state)
{
    static const std::pair<const char*, const char*> par = PiorPar();
    state.SetLabel(std::string(par.first) + "→" + par.second);
    for (auto _ : state)
        benchmark::DoNotOptimize(SugereRotas(par.first, par.second));
}
BENCHMARK(PiorParDeTodos)->Unit(benchmark::kMillisecond);

void RSparaAC(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(SugereRotas("RS", "AC"));
}
BENCHMARK(RSparaAC)->Unit(benchmark::kMillisecond);

void Todos729Pares(benchmark::State& state)
{
    for (auto _ : state)
        for (const char* ini : SiglasDoCatalogo())
            for (const char* fim : SiglasDoCatalogo())
                benchmark::DoNotOptimize(SugereRotas(ini, fim));
}
BENCHMARK(Todos729Pares)->Unit(benchmark::kMillisecond);

// What a document between neighbours with no road costs in a batch: the
// rules, and the search for the unit the truck crosses instead.
void VizinhasSemEstradaNoLote(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JulgaPercurso("MT", "TO", {}));
}
BENCHMARK(VizinhasSemEstradaNoLote)->Unit(benchmark::kMicrosecond);

void VizinhasComEstradaNoLote(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(JulgaPercurso("RS", "SC", {}));
}
BENCHMARK(VizinhasComEstradaNoLote)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
