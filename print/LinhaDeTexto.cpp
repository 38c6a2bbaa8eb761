#include "print/LinhaDeTexto.h"

#include "print/Frases.h"

#include "trip/SugereRotas.h"

#include <limits>

namespace {

const char* Prefixo(TResultado r)
{
    switch (r) {
    case TResultado::NaoVerificado: return "não verificado: ";
    case TResultado::Erro: return "erro: ";
    default: return "";
    }
}

} // namespace

std::string LinhaDoDocumento(const std::string& caminho, const TVeredito& v)
{
    // A name or a text from a file must not break the line or reach the
    // terminal as a command.
    return ParaExibir(caminho, std::numeric_limits<std::size_t>::max()) + ": " + Prefixo(v.Resultado)
        + v.Mensagem.Exibida();
}

std::string FraseDoDocumento(const TVeredito& v)
{
    return Prefixo(v.Resultado) + v.Mensagem.Exata;
}

std::string LinhaDoPercurso(const TVeredito& v)
{
    return v.Mensagem.Exibida();
}

std::string LinhaDeAvisos(const TVeredito& v)
{
    std::vector<std::string> avisos;
    for (const TAviso& a : v.Avisos)
        avisos.push_back(a.Mensagem.Exibida());
    return FraseDeAtencao(avisos);
}
