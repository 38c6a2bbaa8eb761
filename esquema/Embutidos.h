#pragma once

// The authority's schema files the checks use, as they are in the package.

#include <cstddef>

struct TEsquemaEmbutido {
    const char* Nome; // the file's name in the package
    const char* Texto;
    std::size_t Tamanho;
};

extern const TEsquemaEmbutido kEsquemasEmbutidos[];
extern const std::size_t kQuantosEsquemasEmbutidos;
