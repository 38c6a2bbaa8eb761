/*
 * Reads the document and judges its trip, or turns the reading fault into the verdict.
 */
#include "mdfe/JulgaMdfe.h"

#include "trip/JulgaViagem.h"

#include <utility>

TMdfeJulgado JulgaMdfe(const char* dados, std::size_t tamanho)
{
    TMdfeJulgado j{LeMdfe(dados, tamanho), {}};
    j.Veredito = j.Leitura.Falha ? NaoJulgado(*j.Leitura.Falha) : JulgaViagem(j.Leitura.Viagem);
    return j;
}
