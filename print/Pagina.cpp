#include "print/Pagina.h"

#include "catalog/uUFClass.h"
#include "print/Abertos.h"
#include "print/JsonDoDocumento.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"
#include "print/Plano.h"
#include "print/Resumo.h"
#include "print/Sugestoes.h"
#include "print/TextoJson.h"

namespace {

// [a,b,…] of objects already written.
template <typename T, typename F>
void AcrescentaObjetos(std::string& s, const std::vector<T>& itens, F escreve)
{
    s += '[';
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (i)
            s += ',';
        s += escreve(itens[i]);
    }
    s += ']';
}

// "manifestos":[{"texto":…,"xml":…}…]: each manifest as its printers write it.
template <typename T, typename X>
std::string ManifestosNaPagina(std::size_t n, T texto, X xml)
{
    std::string s = "\"manifestos\":[";
    for (std::size_t i = 0; i < n; ++i) {
        s += i ? ",{\"texto\":" : "{\"texto\":";
        AcrescentaTextoJson(s, texto(i));
        AcrescentaChave(s, "xml");
        AcrescentaTextoJson(s, xml(i));
        s += '}';
    }
    return s + ']';
}

} // namespace

std::string JsonDasUnidades()
{
    std::string s = "[";
    for (const char* sigla : SiglasDoCatalogo()) {
        const TUF uf(sigla);
        s += s.size() > 1 ? ",{\"sigla\":" : "{\"sigla\":";
        AcrescentaTextoJson(s, sigla);
        s += ",\"x\":" + std::to_string(uf.Coordenada.X) + ",\"y\":" + std::to_string(uf.Coordenada.Y) + "}";
    }
    return s + "]";
}

std::string JsonDaVerificacao(const TVeredito& v)
{
    std::string s = "{\"codigo\":" + std::to_string(v.Resultado == TResultado::Erro ? -1 : v.RegraDoPercurso);
    AcrescentaChave(s, "frase");
    AcrescentaTextoJson(s, LinhaDoPercurso(v));
    AcrescentaChave(s, "avisos");
    AcrescentaTextoJson(s, LinhaDeAvisos(v));
    return s + "}";
}

std::string JsonDoMenuDeSugestoes(const std::string& S, const std::string& F, const std::vector<TRota>& rotas)
{
    const std::vector<std::string> semPercurso = SemPercursoNecessario(S, F, rotas);
    std::string s = "{\"titulo\":";
    AcrescentaTextoJson(s, TituloDasSugestoes(S, F));
    AcrescentaChave(s, "sem_percurso");
    AcrescentaListaJson(s, semPercurso);
    AcrescentaChave(s, "entradas");
    s += '[';
    if (semPercurso.empty())
        for (std::size_t i = 0; i < rotas.size(); ++i) {
            const TEntradaDeRota e = EntradaDaRota(S, F, rotas[i], i == 0);
            s += i ? ",{\"texto\":" : "{\"texto\":";
            AcrescentaTextoJson(s, e.Texto);
            AcrescentaChave(s, "dica");
            AcrescentaTextoJson(s, e.Dica);
            AcrescentaChave(s, "percurso");
            AcrescentaListaJson(s, rotas[i].Percurso);
            s += '}';
        }
    return s + "]}";
}

std::string JsonDaLinha(const TLeituraMdfe* lido, const TVeredito& v)
{
    std::string s = "{\"frase\":";
    AcrescentaTextoJson(s, FraseDoDocumento(v));
    AcrescentaChave(s, "viagem");
    AcrescentaTextoJson(s, lido ? ViagemEmTexto(*lido) : std::string());
    AcrescentaChave(s, "documento");
    s += JsonDoDocumento(lido, v);
    const TContaDoDocumento conta = ContaDe(v);
    AcrescentaChave(s, "conta");
    s += '[' + std::to_string(static_cast<int>(conta.Resultado)) + ',' + std::to_string(conta.Regras) + "]}";
    return s;
}

std::string JsonDaLinhaIlegivel(const std::string& motivo)
{
    return JsonDaLinha(nullptr, NaoJulgado(TMensagem("não foi possível ler: " + motivo)));
}

std::string JsonDosNomes(const std::vector<TMunicipio>& municipios)
{
    std::vector<std::string> nomes;
    for (const TMunicipio& m : municipios)
        nomes.push_back(std::string(m.Nome) + "/" + SiglaDoMunicipio(m));
    std::string s;
    AcrescentaListaJson(s, nomes);
    return s;
}

std::string JsonDaMontagemNaPagina(const TMontagem& m)
{
    std::string s;
    if (m.Erro) {
        s = "{\"erro\":";
        AcrescentaTextoJson(s, m.Erro->Mensagem.Exata);
        return s + "}";
    }
    return "{" + ManifestosNaPagina(m.Manifestos.size(), [&](std::size_t i) { return TextoDoManifesto(m, i); },
                                    [&](std::size_t i) { return XmlDoManifesto(m, i); })
        + "}";
}

std::string JsonDaPastaNaPagina(const TCarteira& c, long long dia)
{
    std::string s = "{\"abertos\":";
    AcrescentaObjetos(s, c.Abertos, JsonDoAberto);
    AcrescentaChave(s, "contraditorios");
    AcrescentaObjetos(s, c.Contraditorios, JsonDoContraditorio);
    AcrescentaChave(s, "erros");
    AcrescentaObjetos(s, c.Erros, [](const std::pair<std::string, TMensagem>& e) { return JsonDoErro(e.first, e.second); });
    AcrescentaChave(s, "ignorados");
    AcrescentaObjetos(s, c.Ignorados, JsonDoIgnorado);
    AcrescentaChave(s, "colunas");
    AcrescentaObjetos(s, c.Abertos, [](const TManifestoAberto& a) {
        std::string l;
        AcrescentaListaJson(l, ColunasDoAberto(a));
        return l;
    });
    std::vector<std::string> problemas;
    for (const TEventoContraditorio& e : c.Contraditorios) {
        const std::string linhas = LinhasDoContraditorio(e);
        for (std::size_t i = 0, j; i <= linhas.size(); i = j + 1) {
            j = linhas.find('\n', i);
            if (j == std::string::npos)
                j = linhas.size();
            problemas.push_back(linhas.substr(i, j - i));
        }
    }
    for (const auto& [arquivo, erro] : c.Erros)
        problemas.push_back(LinhaDoErro(arquivo, erro));
    AcrescentaChave(s, "problemas");
    AcrescentaListaJson(s, problemas);
    std::vector<std::string> postos;
    for (const TIgnorado& i : c.Ignorados)
        postos.push_back(LinhaDoIgnorado(i));
    AcrescentaChave(s, "postos");
    AcrescentaListaJson(s, postos);
    AcrescentaChave(s, "resumo");
    AcrescentaTextoJson(s, ResumoDaCarteira(c, dia));
    return s + "}";
}

std::string JsonDoPlanoNaPagina(const TPlanoDaCarga& p)
{
    std::string s;
    if (p.Erro) {
        s = "{\"erro\":";
        AcrescentaTextoJson(s, p.Erro->Exata);
    } else {
        s = "{" + ManifestosNaPagina(p.Manifestos.size(), [&](std::size_t i) { return TextoDoManifestoDoPlano(p, i); },
                                     [&](std::size_t i) { return XmlDoManifestoDoPlano(p, i); });
    }
    std::vector<std::string> fora;
    const std::string linhas = LinhasDoQueFicouDeFora(p);
    for (std::size_t i = 0, j; (j = linhas.find('\n', i)) != std::string::npos; i = j + 1)
        fora.push_back(linhas.substr(i, j - i));
    AcrescentaChave(s, "fora");
    AcrescentaListaJson(s, fora);
    return s + "}";
}
