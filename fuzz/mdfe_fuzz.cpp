// Any bytes as an MDF-e document: reading must end in one of the four
// results, with an answer that agrees with the rules when it checked a route.

#include "mdfe/LeituraMdfe.h"
#include "window/VerificaPercurso.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> copia(data, data + size);
    const TAvaliacao a = AvaliaDocumento(copia.data(), copia.size());
    if (a.Mensagem.empty())
        std::abort();
    if (a.Resultado == TResultado::Valido || a.Resultado == TResultado::Invalido) {
        if (!a.UFIni || !a.UFFim || !a.Percurso || a.Modal != 1L)
            std::abort();
        // The answer must be what the rules say about what was read.
        std::string esperado = kPercursoValido;
        try {
            VerificaPercurso(*a.UFIni, *a.UFFim, *a.Percurso);
        } catch (const Exception& e) {
            esperado = e.what();
        }
        if (esperado != a.Mensagem || (a.Resultado == TResultado::Valido) != (esperado == kPercursoValido))
            std::abort();
    }
    if (a.Chave && a.Chave->size() != 44)
        std::abort();
    return 0;
}
