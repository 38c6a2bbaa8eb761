#pragma once

// The IBGE code of each unit (two digits: RS is 43), which begins the
// seven-digit code of each of its municipalities.

#include <cstddef>
#include <optional>

// The code of the unit at a catalog position (0 to 26).
int CodigoIbgeDaUF(std::size_t posicao);

// The catalog position of the unit with this two-digit code, if any.
std::optional<std::size_t> UFDoCodigoIbge(int codigo);
