#include "print/Montagem.h"

#include "print/Frases.h"

#include "print/Sugestoes.h"
#include "print/TextoJson.h"

namespace {

std::vector<std::string> Textos(const std::vector<TAviso>& avisos)
{
    std::vector<std::string> t;
    for (const TAviso& a : avisos)
        t.push_back(a.Mensagem.Exata);
    return t;
}

std::string Locais(const std::vector<TLocalDaMontagem>& locais)
{
    std::string s;
    for (const TLocalDaMontagem& l : locais)
        s += (s.empty() ? "" : "; ") + std::to_string(l.Codigo) + " " + l.Nome + " (" + l.Uf + ")";
    return s;
}

// {"codigo":"4314902","nome":"Porto Alegre","uf":"RS"}
void AcrescentaMunicipio(std::string& s, std::int32_t codigo, std::string_view nome, std::string_view uf)
{
    s += "{\"codigo\":";
    AcrescentaTextoJson(s, std::to_string(codigo));
    AcrescentaChave(s, "nome");
    AcrescentaTextoJson(s, nome);
    AcrescentaChave(s, "uf");
    AcrescentaTextoJson(s, uf);
    s += '}';
}

void AcrescentaLocais(std::string& s, const std::vector<TLocalDaMontagem>& locais)
{
    s += '[';
    for (std::size_t i = 0; i < locais.size(); ++i) {
        s += i ? "," : "";
        AcrescentaMunicipio(s, locais[i].Codigo, locais[i].Nome, locais[i].Uf);
    }
    s += ']';
}

} // namespace

std::string NomeDoManifesto(const TManifestoMontado& x, std::size_t i, std::size_t n)
{
    return "MDF-e " + std::to_string(i + 1) + " de " + std::to_string(n) + ": " + x.UFIni + " → " + x.UFFim;
}

std::string NomeDoManifesto(const TMontagem& m, std::size_t i)
{
    return NomeDoManifesto(m.Manifestos[i], i, m.Manifestos.size());
}

std::string TextoDaMontagem(const TMontagem& m)
{
    if (m.Erro)
        return m.Erro->Mensagem.Exibida() + '\n';
    std::string s;
    for (std::size_t i = 0; i < m.Manifestos.size(); ++i)
        s += (i ? "\n" : "") + TextoDoManifesto(m, i);
    return s;
}

std::string TextoDoManifesto(const TMontagem& m, std::size_t i)
{
    return TextoDoManifesto(m.Manifestos[i], i, m.Manifestos.size());
}

std::string TextoDoManifesto(const TManifestoMontado& x, std::size_t i, std::size_t n)
{
    std::string s = NomeDoManifesto(x, i, n);
    if (x.Km)
        s += " · ≈ " + KmPorExtenso(*x.Km) + " km";
    s += "\n  Carregamento: " + Locais(x.Carregamento) + "\n  Descarregamento: " + Locais(x.Descarregamento)
        + "\n  Percurso: ";
    if (!x.Rota.Percurso.empty()) {
        for (std::size_t k = 0; k < x.Rota.Percurso.size(); ++k)
            s += (k ? " " : "") + x.Rota.Percurso[k];
    } else {
        s += x.UFFim == "EX"      ? "nenhum (descarregamento no exterior)"
             : x.UFIni == x.UFFim ? "nenhum (a mesma UF)"
                                  : "nenhum (UFs vizinhas)";
    }
    s += '\n';
    if (!x.Avisos.empty())
        s += "  " + FraseDeAtencao(Textos(x.Avisos)) + '\n';
    return s;
}

std::string CamposDoManifestoJson(const TManifestoMontado& x)
{
    std::string s = "\"ufIni\":";
    AcrescentaTextoJson(s, x.UFIni);
    AcrescentaChave(s, "ufFim");
    AcrescentaTextoJson(s, x.UFFim);
    AcrescentaChave(s, "carregamento");
    AcrescentaLocais(s, x.Carregamento);
    AcrescentaChave(s, "descarregamento");
    AcrescentaLocais(s, x.Descarregamento);
    AcrescentaChave(s, "percurso");
    AcrescentaListaJson(s, x.Rota.Percurso);
    AcrescentaChave(s, "km");
    s += x.Km ? std::to_string(*x.Km) : "null";
    AcrescentaChave(s, "por_estrada");
    AcrescentaListaJson(s, x.Rota.PorEstrada);
    AcrescentaChave(s, "avisos");
    AcrescentaListaJson(s, Textos(x.Avisos));
    AcrescentaTravessiasDaRota(s, x.Rota);
    return s;
}

std::string JsonDaMontagem(const TMontagem& m)
{
    std::string s = InicioDaResposta();
    if (m.Erro) {
        AcrescentaChave(s, "erro");
        AcrescentaTextoJson(s, m.Erro->Mensagem.Exata);
        AcrescentaChave(s, "candidatos");
        s += '[';
        for (std::size_t i = 0; i < m.Erro->Candidatos.size(); ++i) {
            const TMunicipio& c = m.Erro->Candidatos[i];
            s += i ? "," : "";
            AcrescentaMunicipio(s, c.Codigo, c.Nome, SiglaDoMunicipio(c));
        }
        return s + "]}";
    }
    AcrescentaChave(s, "manifestos");
    s += '[';
    for (std::size_t i = 0; i < m.Manifestos.size(); ++i)
        s += (i ? ",{" : "{") + CamposDoManifestoJson(m.Manifestos[i]) + '}';
    s += ']';
    AcrescentaChave(s, "dados_das_estradas");
    AcrescentaTextoJson(s, DataDasEstradas());
    return s + '}';
}
