// What the page needs beyond the C interface: where each unit lies on the
// map, and its answers already written for the page, by the same printers
// as the program's, so that the page formats nothing of its own.

#include "abertos/Carteira.h"
#include "abertos/Datas.h"
#include "catalog/Municipios.h"
#include "catalog/uUFClass.h"
#include "mdfe/DocumentoFiscal.h"
#include "documento/JulgaMdfe.h"
#include "print/Abertos.h"
#include "print/JsonDoDocumento.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"
#include "print/OrdemDosCaminhos.h"
#include "print/Resumo.h"
#include "print/Sugestoes.h"
#include "print/TextoJson.h"
#include "trip/JulgaPercurso.h"
#include "trip/SugereRotas.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// snprintf's convention, as the C interface answers: as much as fits,
// always ended, the whole length returned.
int Copia(const std::string& resposta, char* saida, std::size_t cap)
{
    if (cap > 0) {
        std::size_t n = resposta.size() < cap ? resposta.size() : cap - 1;
        while (n < resposta.size() && n > 0 && (static_cast<unsigned char>(resposta[n]) & 0xC0u) == 0x80u)
            --n;
        std::memcpy(saida, resposta.data(), n);
        saida[n] = '\0';
    }
    return static_cast<int>(resposta.size());
}

// The folder of the "Manifestos em aberto" part, as its files are given.
std::vector<TItemDaPasta> gPasta;

} // namespace

extern "C" {

// [{"sigla":"AC","x":60,"y":220},…] in catalog order; static, never freed.
EMSCRIPTEN_KEEPALIVE const char* trv_web_unidades()
{
    static const std::string json = [] {
        std::string s = "[";
        for (const char* sigla : SiglasDoCatalogo()) {
            const TUF uf(sigla);
            s += s.size() > 1 ? ",{\"sigla\":" : "{\"sigla\":";
            AcrescentaTextoJson(s, sigla);
            s += ",\"x\":" + std::to_string(uf.Coordenada.X) + ",\"y\":" + std::to_string(uf.Coordenada.Y) + "}";
        }
        return s + "]";
    }();
    return json.c_str();
}

// A trip checked as the window checks it, and printed as the window prints
// it: {"codigo":0,"frase":"O Percurso informado é VÁLIDO !","avisos":"Atenção: …"}
// (codigo the rule broken, 0 when valid, -1 for a sigla of no unit).
EMSCRIPTEN_KEEPALIVE int trv_web_verifica(const char* ini, const char* fim, const char* const* percurso,
                                          std::size_t n, char* out, std::size_t cap)
{
    const TVeredito v = JulgaPercurso(ini, fim, std::vector<std::string>(percurso, percurso + n));
    std::string s = "{\"codigo\":" + std::to_string(v.Resultado == TResultado::Erro ? -1 : v.RegraDoPercurso);
    AcrescentaChave(s, "frase");
    AcrescentaTextoJson(s, LinhaDoPercurso(v));
    AcrescentaChave(s, "avisos");
    AcrescentaTextoJson(s, LinhaDeAvisos(v));
    return Copia(s + "}", out, cap);
}

// The suggestions as the window's menu lists them:
// {"titulo":"Percursos sugeridos de RS para AC","sem_percurso":[…],
//  "entradas":[{"texto":"SC → PR → … (recomendado)","dica":"…","percurso":[…]},…]}
EMSCRIPTEN_KEEPALIVE int trv_web_sugestoes(const char* ini, const char* fim, char* out, std::size_t cap)
{
    const std::string S = ini, F = fim;
    const std::vector<TRota> rotas = SugereRotas(S, F);
    std::string s = "{\"titulo\":";
    AcrescentaTextoJson(s, "Percursos sugeridos " + TrechoDaViagem(S, F));
    AcrescentaChave(s, "sem_percurso");
    AcrescentaListaJson(s, SemPercursoNecessario(S, F, rotas));
    AcrescentaChave(s, "entradas");
    s += '[';
    if (SemPercursoNecessario(S, F, rotas).empty())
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
    return Copia(s + "]}", out, cap);
}

// One document judged once, for a row of the page's table:
// {"frase":"<the sentence, as the program's line has it>","viagem":"RS → SC",
//  "documento":<the answer of `trevandor-percurso xml --json`, without "arquivo">}
EMSCRIPTEN_KEEPALIVE int trv_web_avalia(const void* bytes, std::size_t len, char* out, std::size_t cap)
{
    const TMdfeJulgado j = JulgaMdfe(static_cast<const char*>(bytes), len);
    std::string s = "{\"frase\":";
    AcrescentaTextoJson(s, FraseDoDocumento(j.Veredito));
    AcrescentaChave(s, "viagem");
    AcrescentaTextoJson(s, ViagemEmTexto(j.Leitura));
    AcrescentaChave(s, "documento");
    return Copia(s + JsonDoDocumento(&j.Leitura, j.Veredito) + "}", out, cap);
}

// While a town is typed: ["Porto Alegre/RS",…], at most ten, from the
// module's own table.
EMSCRIPTEN_KEEPALIVE int trv_web_municipios(const char* texto, char* out, std::size_t cap)
{
    std::vector<std::string> nomes;
    for (const TMunicipio& m : MunicipiosQueComecamCom(texto ? texto : "", 10))
        nomes.push_back(std::string(m.Nome) + "/" + SiglaDoMunicipio(m));
    std::string s;
    AcrescentaListaJson(s, nomes);
    return Copia(s, out, cap);
}

// The manifests from the towns, each as `montar` prints it and its XML as
// `montar --xml` does: {"manifestos":[{"texto":"MDF-e 1 de 2: …","xml":"<!-- … -->…"},…]},
// or {"erro":"…"} for a town that is none, or several.
EMSCRIPTEN_KEEPALIVE int trv_web_monta(const char* const* cargas, std::size_t nc, const char* const* descargas,
                                       std::size_t nd, char* out, std::size_t cap)
{
    const TMontagem m = Monta(std::vector<std::string>(cargas, cargas + nc),
                              std::vector<std::string>(descargas, descargas + nd));
    std::string s;
    if (m.Erro) {
        s = "{\"erro\":";
        AcrescentaTextoJson(s, m.Erro->Mensagem.Exata);
        return Copia(s + "}", out, cap);
    }
    s = "{\"manifestos\":[";
    for (std::size_t i = 0; i < m.Manifestos.size(); ++i) {
        s += i ? ",{\"texto\":" : "{\"texto\":";
        AcrescentaTextoJson(s, TextoDoManifesto(m, i));
        AcrescentaChave(s, "xml");
        AcrescentaTextoJson(s, XmlDoManifesto(m, i));
        s += '}';
    }
    return Copia(s + "]}", out, cap);
}

// The summary line of a batch, as the program writes it.
EMSCRIPTEN_KEEPALIVE int trv_web_resumo(unsigned validos, unsigned invalidos, unsigned naoVerificados, unsigned erros,
                                        char* out, std::size_t cap)
{
    TResumo r;
    r.Por = {validos, invalidos, naoVerificados, erros};
    r.Documentos = std::size_t{validos} + invalidos + naoVerificados + erros;
    return Copia(ResumoEmTexto(r), out, cap);
}

// 1 when the path `a` comes before `b` in the program's order of a folder.
EMSCRIPTEN_KEEPALIVE int trv_web_antes(const char* a, const char* b)
{
    return AntesNoCaminho(a, b, "/") ? 1 : 0;
}

// A carrier's folder, a file at a time, then its answers.
EMSCRIPTEN_KEEPALIVE void trv_web_pasta_nova()
{
    std::vector<TItemDaPasta>().swap(gPasta);
}

EMSCRIPTEN_KEEPALIVE void trv_web_pasta_acrescenta(const char* nome, const void* bytes, std::size_t len)
{
    gPasta.push_back(ClassificaDocumento(nome, LeDocumentoFiscal(static_cast<const char*>(bytes), len)));
}

// A file the browser could not read: an error of the folder, as the
// program's.
EMSCRIPTEN_KEEPALIVE void trv_web_pasta_ilegivel(const char* nome, const char* motivo)
{
    gPasta.push_back(TErroDaPasta{nome, TMensagem(motivo)});
}

// {"abertos":[<as abertos --json>…],"contraditorios":[…],"erros":[…],
//  "ignorados":[{"arquivo","motivo"}…],"resumo":"<the program's summary>"}
// at the reference date AAAA-MM-DD; -2 for another text. The folder is
// emptied.
EMSCRIPTEN_KEEPALIVE int trv_web_pasta_analisa(const char* data, char* out, std::size_t cap)
{
    const std::optional<long long> dia = LeData(data ? data : "");
    if (!dia || !NaEraDoMdfe(*dia))
        return -2;
    const TCarteira c = AnalisaCarteira(std::move(gPasta), *dia);
    gPasta.clear();
    std::string s = "{\"abertos\":[";
    for (std::size_t i = 0; i < c.Abertos.size(); ++i)
        s += (i ? "," : "") + JsonDoAberto(c.Abertos[i]);
    s += "],\"contraditorios\":[";
    for (std::size_t i = 0; i < c.Contraditorios.size(); ++i)
        s += (i ? "," : "") + JsonDoContraditorio(c.Contraditorios[i]);
    s += "],\"erros\":[";
    for (std::size_t i = 0; i < c.Erros.size(); ++i)
        s += (i ? "," : "") + JsonDoErro(c.Erros[i].first, c.Erros[i].second);
    s += "],\"ignorados\":[";
    for (std::size_t i = 0; i < c.Ignorados.size(); ++i) {
        s += i ? ",{\"arquivo\":" : "{\"arquivo\":";
        AcrescentaTextoJson(s, c.Ignorados[i].Arquivo);
        AcrescentaChave(s, "motivo");
        AcrescentaTextoJson(s, c.Ignorados[i].Motivo.Exata);
        s += '}';
    }
    s += "]";
    AcrescentaChave(s, "resumo");
    AcrescentaTextoJson(s, ResumoDaCarteira(c, *dia));
    return Copia(s + "}", out, cap);
}

} // extern "C"
