// What the page needs beyond the C interface: where each unit lies on the
// map, and its answers already written for the page, by the same printers
// as the program's, so that the page formats nothing of its own.

#include "abertos/Carteira.h"
#include "abertos/Datas.h"
#include "catalog/Municipios.h"
#include "mdfe/DocumentoFiscal.h"
#include "documento/JulgaMdfe.h"
#include "print/OrdemDosCaminhos.h"
#include "print/Pagina.h"
#include "print/Resumo.h"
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

// The tally of the table of documents.
TResumo gResumo;

} // namespace

extern "C" {

// Where each unit lies on the map; static, never freed.
EMSCRIPTEN_KEEPALIVE const char* trv_web_unidades()
{
    static const std::string json = JsonDasUnidades();
    return json.c_str();
}

// A trip checked and printed as the window does it.
EMSCRIPTEN_KEEPALIVE int trv_web_verifica(const char* ini, const char* fim, const char* const* percurso,
                                          std::size_t n, char* out, std::size_t cap)
{
    return Copia(JsonDaVerificacao(JulgaPercurso(ini, fim, std::vector<std::string>(percurso, percurso + n))), out,
                 cap);
}

// The suggestions as the window's menu lists them.
EMSCRIPTEN_KEEPALIVE int trv_web_sugestoes(const char* ini, const char* fim, char* out, std::size_t cap)
{
    const std::string S = ini, F = fim;
    return Copia(JsonDoMenuDeSugestoes(S, F, SugereRotas(S, F)), out, cap);
}

// One document judged once, for a row of the page's table.
EMSCRIPTEN_KEEPALIVE int trv_web_avalia(const void* bytes, std::size_t len, char* out, std::size_t cap)
{
    const TMdfeJulgado j = JulgaMdfe(static_cast<const char*>(bytes), len);
    return Copia(JsonDaLinha(&j.Leitura, j.Veredito), out, cap);
}

// The row of a file the browser could not read, as the program's.
EMSCRIPTEN_KEEPALIVE int trv_web_ilegivel(const char* motivo, char* out, std::size_t cap)
{
    return Copia(JsonDaLinhaIlegivel(motivo ? motivo : ""), out, cap);
}

// While a town is typed: at most ten names, from the module's own table.
EMSCRIPTEN_KEEPALIVE int trv_web_municipios(const char* texto, char* out, std::size_t cap)
{
    return Copia(JsonDosNomes(MunicipiosQueComecamCom(texto ? texto : "", 10)), out, cap);
}

// The manifests from the towns, each as montar and montar --xml print it.
EMSCRIPTEN_KEEPALIVE int trv_web_monta(const char* const* cargas, std::size_t nc, const char* const* descargas,
                                       std::size_t nd, char* out, std::size_t cap)
{
    return Copia(JsonDaMontagemNaPagina(Monta(std::vector<std::string>(cargas, cargas + nc),
                                              std::vector<std::string>(descargas, descargas + nd))),
                 out, cap);
}

// The manifests from the cargo's documents, each as montar --documentos
// prints it. `motivos[i]`, when not null, says why the browser could not
// give document i's bytes.
EMSCRIPTEN_KEEPALIVE int trv_web_monta_documentos(const char* const* nomes, const void* const* dados,
                                                  const std::size_t* tamanhos, const char* const* motivos, std::size_t n,
                                                  char* out, std::size_t cap)
{
    std::vector<TArquivoDaCarga> arquivos(n);
    for (std::size_t i = 0; i < n; ++i) {
        arquivos[i].Arquivo = nomes[i];
        if (motivos[i])
            arquivos[i].Leitura.Falha.emplace("não foi possível ler: " + std::string(motivos[i]));
        else
            arquivos[i].Leitura = LeDocumentoDaCarga(static_cast<const char*>(dados[i]), tamanhos[i]);
    }
    return Copia(JsonDoPlanoNaPagina(PlanejaCarga(arquivos)), out, cap);
}

// The tally of a batch, kept here as the program keeps it: emptied, then
// each row's "conta" added, then its summary line.
EMSCRIPTEN_KEEPALIVE void trv_web_resumo_novo()
{
    gResumo = TResumo{};
}

EMSCRIPTEN_KEEPALIVE void trv_web_resumo_conta(int resultado, unsigned regras)
{
    if (resultado < 0 || resultado >= static_cast<int>(QuantidadeResultados))
        return;
    Acrescenta(gResumo, TContaDoDocumento{static_cast<TResultado>(resultado), regras});
}

EMSCRIPTEN_KEEPALIVE int trv_web_resumo(char* out, std::size_t cap)
{
    return Copia(ResumoEmTexto(gResumo), out, cap);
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

// A carrier's folder at the reference date AAAA-MM-DD; -2 for another text.
// The folder is emptied.
EMSCRIPTEN_KEEPALIVE int trv_web_pasta_analisa(const char* data, char* out, std::size_t cap)
{
    const std::optional<long long> dia = LeData(data ? data : "");
    if (!dia || !NaEraDoMdfe(*dia))
        return -2;
    const TCarteira c = AnalisaCarteira(std::move(gPasta), *dia);
    gPasta.clear();
    return Copia(JsonDaPastaNaPagina(c, *dia), out, cap);
}

} // extern "C"
