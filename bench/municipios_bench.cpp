// A municipality looked up by its code, as the judge does for every code of
// every document: the codes of the table in a shuffled order, and codes the
// table does not have; and by the name a person types.

#include "catalog/Municipios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Codigos(bool existentes)
{
    std::vector<std::string> c;
    for (std::size_t i = 0; i < QuantidadeMunicipios(); ++i)
        c.push_back(std::to_string(MunicipioNaPosicao(i).Codigo + (existentes ? 0 : 1)));
    std::shuffle(c.begin(), c.end(), std::mt19937(20261215));
    return c;
}

void BuscaPorCodigo(benchmark::State& state)
{
    const std::vector<std::string> codigos = Codigos(state.range(0) != 0);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuscaMunicipio(std::string_view(codigos[i])));
        i = i + 1 == codigos.size() ? 0 : i + 1;
    }
}
BENCHMARK(BuscaPorCodigo)->Arg(1)->Arg(0)->ArgName("existente");

void NomeComparado(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MesmoNomeDeMunicipio("SAO JOAO DEL REI", "São João del-Rei"));
}
BENCHMARK(NomeComparado);

// A town as a person types it, "Nome/UF", over every name of the table in a
// shuffled order (target: under 10 µs each).
void BuscaPorNome(benchmark::State& state)
{
    std::vector<std::string> nomes;
    for (std::size_t i = 0; i < QuantidadeMunicipios(); ++i)
        nomes.push_back(std::string(MunicipioNaPosicao(i).Nome) + "/" + SiglaDoMunicipio(MunicipioNaPosicao(i)));
    std::shuffle(nomes.begin(), nomes.end(), std::mt19937(20261216));
    BuscaMunicipioPorNome("aquece o índice");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuscaMunicipioPorNome(nomes[i]));
        i = i + 1 == nomes.size() ? 0 : i + 1;
    }
}
BENCHMARK(BuscaPorNome);

} // namespace

BENCHMARK_MAIN();
