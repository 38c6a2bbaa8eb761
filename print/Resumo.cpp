#include "print/Resumo.h"

#include "print/TextoJson.h"

static_assert(QuantidadeRegras <= 32, "a rule a bit");

TContaDoDocumento ContaDe(const TVeredito& v)
{
    TContaDoDocumento c{v.Resultado, 0};
    for (const TProblema& p : v.Problemas)
        c.Regras |= std::uint32_t{1} << static_cast<unsigned>(p.Regra);
    return c;
}

void Acrescenta(TResumo& r, const TContaDoDocumento& c)
{
    ++r.Documentos;
    ++r.Por[static_cast<std::size_t>(c.Resultado)];
    for (std::size_t k = 0; k < QuantidadeRegras; ++k)
        r.Regras[k] += (c.Regras >> k) & 1u;
}

void Acrescenta(TResumo& r, const TVeredito& v) { Acrescenta(r, ContaDe(v)); }

std::string ResumoEmTexto(const TResumo& c)
{
    std::string s = std::to_string(c.Documentos) + " documento(s): " + std::to_string(c.Por[0]) + " válido(s), "
        + std::to_string(c.Por[1]) + " inválido(s), " + std::to_string(c.Por[2]) + " não verificado(s), "
        + std::to_string(c.Por[3]) + " erro(s)";
    std::string regras;
    for (std::size_t r = 0; r < QuantidadeRegras; ++r)
        if (c.Regras[r] > 0)
            regras += (regras.empty() ? "" : ", ") + std::string(NomeDaRegra(static_cast<TRegra>(r))) + " "
                + std::to_string(c.Regras[r]);
    if (!regras.empty())
        s += "; regras desrespeitadas: " + regras;
    return s;
}

std::string ResumoEmJson(const TResumo& c)
{
    std::string s = InicioDaResposta() + ",\"resumo\":{\"documentos\":" + std::to_string(c.Documentos);
    const char* nomes[] = {"validos", "invalidos", "nao_verificados", "erros"};
    for (std::size_t i = 0; i < QuantidadeResultados; ++i) {
        AcrescentaChave(s, nomes[i]);
        s += std::to_string(c.Por[i]);
    }
    AcrescentaChave(s, "regras");
    for (std::size_t r = 0; r < QuantidadeRegras; ++r) {
        s += r ? "," : "{";
        AcrescentaTextoJson(s, NomeDaRegra(static_cast<TRegra>(r)));
        s += ':';
        s += std::to_string(c.Regras[r]);
    }
    s += "}}}";
    return s;
}
