#include "print/Sugestoes.h"

#include "print/TextoJson.h"

std::string TextoDasSugestoes(const std::vector<TPercurso>& rotas)
{
    std::string s;
    for (const TPercurso& r : rotas) {
        for (std::size_t i = 0; i < r.size(); ++i) {
            if (i)
                s += ' ';
            s += r[i];
        }
        s += '\n';
    }
    return s;
}

std::string JsonDasSugestoes(const std::string& ini, const std::string& fim, const std::vector<TPercurso>& rotas)
{
    std::string s = InicioDaResposta();
    AcrescentaChave(s, "ini");
    AcrescentaTextoJson(s, ini);
    AcrescentaChave(s, "fim");
    AcrescentaTextoJson(s, fim);
    AcrescentaChave(s, "percursos");
    s += '[';
    for (std::size_t i = 0; i < rotas.size(); ++i) {
        if (i)
            s += ',';
        AcrescentaListaJson(s, rotas[i]);
    }
    s += "]}";
    return s;
}
