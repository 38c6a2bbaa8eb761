#include "print/Formato.h"

#include "print/Abertos.h"
#include "print/JsonDoDocumento.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"

const TFormato& FormatoEmTexto()
{
    static const TFormato f{
        [](const std::string* arquivo, const TLeituraMdfe*, const TVeredito& v) {
            return arquivo ? LinhaDoDocumento(*arquivo, v) : LinhaDoPercurso(v);
        },
        ResumoEmTexto, LinhaDoErro, LinhaDoAberto, LinhasDoContraditorio, LinhaDoIgnorado, TextoDaMontagem};
    return f;
}

const TFormato& FormatoEmJson()
{
    static const TFormato f{
        [](const std::string* arquivo, const TLeituraMdfe* lido, const TVeredito& v) {
            return JsonDoDocumento(lido, v, arquivo);
        },
        ResumoEmJson, JsonDoErro, JsonDoAberto, JsonDoContraditorio,
                            JsonDoIgnorado, JsonDaMontagem};
    return f;
}
