// montar for one load: one loading town and twenty unloading towns in ten
// units, each run with towns not seen before, so no search is reused
// (target: under 50 ms).

#include "montagem/Montagem.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

void Monta20Em10(benchmark::State& state)
{
    const std::vector<std::string> ufs{"RS", "SP", "MG", "BA", "PE", "CE", "PA", "MT", "GO", "RO"};
    std::vector<std::vector<TMunicipio>> porUf(ufs.size());
    for (std::size_t i = 0; i < QuantidadeMunicipios(); ++i)
        for (std::size_t k = 0; k < ufs.size(); ++k)
            if (ufs[k] == SiglaDoMunicipio(MunicipioNaPosicao(i)))
                porUf[k].push_back(MunicipioNaPosicao(i));
    std::mt19937 sorteio(20261216);
    const auto algum = [&](std::size_t k) {
        return std::to_string(porUf[k][std::uniform_int_distribution<std::size_t>(0, porUf[k].size() - 1)(sorteio)].Codigo);
    };
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> descargas;
        for (std::size_t k = 0; k < 20; ++k)
            descargas.push_back(algum(k % ufs.size()));
        const std::vector<std::string> carga{algum(1)};
        state.ResumeTiming();
        const TMontagem m = Monta(carga, descargas);
        if (m.Manifestos.size() != ufs.size())
            state.SkipWithError("not one manifest per unit");
        benchmark::DoNotOptimize(m);
    }
}
BENCHMARK(Monta20Em10)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
