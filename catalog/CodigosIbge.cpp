#include "catalog/CodigosIbge.h"

#include "catalog/uUFClass.h"

#include <array>

namespace {

// In catalog order: AC, AL, AM, AP, BA, CE, DF, ES, GO, MA, MG, MS, MT, PA,
// PB, PE, PI, PR, RJ, RN, RO, RR, RS, SC, SE, SP, TO.
constexpr std::array<int, QuantidadeUF> kCodigos = {12, 27, 13, 16, 29, 23, 53, 32, 52, 21, 31, 50, 51, 15,
                                                    25, 26, 22, 41, 33, 24, 11, 14, 43, 42, 28, 35, 17};

} // namespace

int CodigoIbgeDaUF(std::size_t posicao)
{
    return kCodigos.at(posicao);
}

std::optional<std::size_t> UFDoCodigoIbge(int codigo)
{
    for (std::size_t i = 0; i < QuantidadeUF; ++i)
        if (kCodigos[i] == codigo)
            return i;
    return std::nullopt;
}
