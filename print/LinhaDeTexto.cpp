#include "print/LinhaDeTexto.h"

#include "trip/SugereRotas.h"

#include <limits>

std::string LinhaDoDocumento(const std::string& caminho, const TVeredito& v)
{
    // A name or a text from a file must not break the line or reach the
    // terminal as a command.
    std::string linha = ParaExibir(caminho, std::numeric_limits<std::size_t>::max()) + ": ";
    switch (v.Resultado) {
    case TResultado::Valido:
    case TResultado::Invalido: break;
    case TResultado::NaoVerificado: linha += "não verificado: "; break;
    case TResultado::Erro: linha += "erro: "; break;
    }
    return linha + v.Mensagem.Exibida();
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
