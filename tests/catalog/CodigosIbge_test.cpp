/*
 * Checks the IBGE codes of the UFs against a known sample, then there and back for each catalogue
 * position, then with numbers that belong to none.
 */
#include "catalog/CodigosIbge.h"

#include "catalog/uUFClass.h"

#include <gtest/gtest.h>

namespace {

TEST(CodigosIbge, UmPorUFNaOrdemDoCatalogo)
{
    const auto& siglas = SiglasDoCatalogo();
    const std::pair<const char*, int> amostra[] = {{"RO", 11}, {"AC", 12}, {"RS", 43}, {"SP", 35}, {"DF", 53}, {"TO", 17}};
    for (const auto& [sigla, codigo] : amostra)
        EXPECT_EQ(CodigoIbgeDaUF(*PosicaoNoCatalogo(sigla)), codigo) << sigla;
    // Two UFs sharing a code would fail here.
    for (std::size_t i = 0; i < QuantidadeUF; ++i)
        EXPECT_EQ(UFDoCodigoIbge(CodigoIbgeDaUF(i)), i) << siglas[i];
    for (int codigo : {0, 10, 18, 19, 20, 30, 34, 36, 40, 44, 54, 99})
        EXPECT_FALSE(UFDoCodigoIbge(codigo)) << codigo;
}

} // namespace
