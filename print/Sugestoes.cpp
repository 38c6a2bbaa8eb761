#include "print/Sugestoes.h"

#include "print/Frases.h"

#include "print/TextoJson.h"

#include "catalog/uUFClass.h"

#include <optional>

std::string TrechoDaViagem(const std::string& S, const std::string& F)
{
    return "de " + S + " para " + F;
}

std::string TituloDasSugestoes(const std::string& S, const std::string& F)
{
    return "Percursos sugeridos " + TrechoDaViagem(S, F);
}

TEntradaDeRota EntradaDaRota(const std::string& S, const std::string& F, const TRota& r, bool recomendada)
{
    std::string base;
    for (std::size_t i = 0; i < r.Percurso.size(); ++i)
        base += (i ? " → " : "") + r.Percurso[i];
    base += " · ≈ " + KmPorExtenso(r.Km) + " km";
    TEntradaDeRota e{base, base, {}};
    std::string divisas;
    for (const TAvisoDeTravessia& a : r.Avisos) {
        e.Texto += " · " + a.Texto;
        divisas += (divisas.empty() ? " · ⚠ " : ", ") + std::string(a.Divisa->A) + "–" + a.Divisa->B;
    }
    e.Curto += divisas;
    const char* kRecomendado = " (recomendado)";
    if (recomendada) {
        e.Texto += kRecomendado;
        e.Curto += kRecomendado;
    }
    // The road the km take across every border, or else its highways, and
    // the date of the facts.
    std::vector<std::string> unidades{S};
    unidades.insert(unidades.end(), r.Percurso.begin(), r.Percurso.end());
    unidades.push_back(F);
    for (std::size_t k = 0; k + 1 < unidades.size(); ++k) {
        const std::optional<std::size_t> a = PosicaoNoCatalogo(unidades[k]), b = PosicaoNoCatalogo(unidades[k + 1]);
        if (const TDivisaRodoviaria* d = a && b ? DivisaRodoviaria(*a, *b) : nullptr) {
            const std::string aviso = *d->Aviso ? std::string(d->Aviso) + "; " : std::string();
            std::string estrada = d->Rodovias;
            for (const TTravessia* t : r.Travessias)
                if (&DivisaDaTravessia(*t) == d)
                    estrada = TextoDaTravessia(*t);
            e.Dica += (e.Dica.empty() ? "" : "\n") + std::string(d->A) + "–" + d->B + ": " + aviso + estrada
                + " (informação de " + d->Data + ")";
        }
    }
    return e;
}

std::vector<std::string> SemPercursoNecessario(const std::string& S, const std::string& F,
                                               const std::vector<TRota>& rotas)
{
    if (rotas.size() != 1 || !rotas.front().Percurso.empty())
        return {};
    std::vector<std::string> linhas{"Nenhum percurso é necessário " + TrechoDaViagem(S, F)};
    for (const TAvisoDeTravessia& a : rotas.front().Avisos)
        linhas.push_back("Atenção: " + a.Texto);
    return linhas;
}

std::string TextoDasRotas(const std::vector<TRota>& rotas, bool detalhes)
{
    std::string s;
    for (const TRota& r : rotas) {
        std::string linha;
        for (std::size_t i = 0; i < r.Percurso.size(); ++i)
            linha += (i ? " " : "") + r.Percurso[i];
        if (detalhes) {
            if (linha.empty())
                linha = "(nenhuma UF)";
            linha += " · ≈ " + KmPorExtenso(r.Km) + " km";
            for (const TAvisoDeTravessia& a : r.Avisos)
                linha += " · " + a.Texto;
            // A border with no plain road already says it in its warning.
            if (!r.PorEstrada.empty() && r.Avisos.empty())
                linha += " · " + FraseDePorEstrada(r.PorEstrada);
        }
        s += linha + '\n';
    }
    return s;
}

std::string JsonDasSugestoes(const std::string& ini, const std::string& fim, const std::vector<TPercurso>& percursos,
                             const std::vector<TRota>& rotas)
{
    std::string s = InicioDaResposta();
    AcrescentaChave(s, "ini");
    AcrescentaTextoJson(s, ini);
    AcrescentaChave(s, "fim");
    AcrescentaTextoJson(s, fim);
    AcrescentaChave(s, "percursos");
    s += '[';
    for (std::size_t i = 0; i < percursos.size(); ++i) {
        if (i)
            s += ',';
        AcrescentaListaJson(s, percursos[i]);
    }
    s += ']';
    AcrescentaChave(s, "rotas");
    s += '[';
    for (std::size_t i = 0; i < rotas.size(); ++i) {
        const TRota& r = rotas[i];
        s += i ? ",{\"percurso\":" : "{\"percurso\":";
        AcrescentaListaJson(s, r.Percurso);
        AcrescentaChave(s, "km");
        s += std::to_string(r.Km);
        AcrescentaChave(s, "por_estrada");
        AcrescentaListaJson(s, r.PorEstrada);
        AcrescentaChave(s, "avisos");
        s += '[';
        for (std::size_t k = 0; k < r.Avisos.size(); ++k) {
            s += k ? ",{\"mensagem\":" : "{\"mensagem\":";
            AcrescentaTextoJson(s, r.Avisos[k].Texto);
            AcrescentaTravessia(s, *r.Avisos[k].Divisa);
            s += '}';
        }
        s += ']';
        AcrescentaTravessiasDaRota(s, r);
        s += '}';
    }
    s += ']';
    AcrescentaChave(s, "dados_das_estradas");
    AcrescentaTextoJson(s, DataDasEstradas());
    s += '}';
    return s;
}

void AcrescentaTravessia(std::string& s, const TDivisaRodoviaria& d)
{
    AcrescentaChave(s, "divisa");
    AcrescentaTextoJson(s, std::string(d.A) + "-" + d.B);
    AcrescentaChave(s, "ligacao");
    AcrescentaTextoJson(s, NomeDaLigacao(d.Ligacao));
    AcrescentaChave(s, "rodovias");
    AcrescentaTextoJson(s, d.Rodovias);
    AcrescentaChave(s, "data");
    AcrescentaTextoJson(s, d.Data);
}

std::string TextoDaTravessia(const TTravessia& t)
{
    return *t.Lugares ? std::string(t.Rodovia) + ", " + t.Lugares : std::string(t.Rodovia);
}

void AcrescentaTravessiasDaRota(std::string& s, const TRota& r)
{
    AcrescentaChave(s, "travessias");
    s += '[';
    for (std::size_t k = 0; k < r.Travessias.size(); ++k) {
        const TDivisaRodoviaria& d = DivisaDaTravessia(*r.Travessias[k]);
        s += k ? ",{\"divisa\":" : "{\"divisa\":";
        AcrescentaTextoJson(s, std::string(d.A) + "-" + d.B);
        AcrescentaChave(s, "rodovia");
        AcrescentaTextoJson(s, r.Travessias[k]->Rodovia);
        AcrescentaChave(s, "lugares");
        AcrescentaTextoJson(s, r.Travessias[k]->Lugares);
        s += '}';
    }
    s += ']';
}
