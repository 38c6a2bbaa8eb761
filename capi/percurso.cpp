// The C interface over the core: read, judge, print, as the program does.
// Nothing C++ crosses it: every exception is caught here and becomes a
// negative code, with its reason in the caller's buffer.

#include "trevandor/percurso.h"

#include "documento/JulgaMdfe.h"
#include "catalog/Municipios.h"
#include "print/Formato.h"
#include "print/Plano.h"
#include "print/JsonDoDocumento.h"
#include "print/LinhaDeTexto.h"
#include "print/Montagem.h"
#include "print/Sugestoes.h"
#include "trip/JulgaPercurso.h"
#include "trip/JulgaViagem.h"

#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace {

// snprintf's convention: as much as fits, always ended, the whole length
// returned. A cut never splits a character: the caller gets UTF-8.
int Copia(std::string_view resposta, char* saida, std::size_t cap)
{
    if (cap > 0) {
        std::size_t n = resposta.size() < cap ? resposta.size() : cap - 1;
        if (n < resposta.size())
            while (n > 0 && (static_cast<unsigned char>(resposta[n]) & 0xC0u) == 0x80u)
                --n;
        std::memcpy(saida, resposta.data(), n);
        saida[n] = '\0';
    }
    return resposta.size() > static_cast<std::size_t>(INT_MAX) ? TRV_RESPOSTA_GRANDE_DEMAIS
                                                                : static_cast<int>(resposta.size());
}

int Negativo(int codigo, std::string_view porque, char* saida, std::size_t cap)
{
    Copia(porque, saida, cap);
    return codigo;
}

// Each kind of failure its own code and reason; nothing here allocates.
int CodigoDaExcecao(char* saida, std::size_t cap)
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Negativo(TRV_MEMORIA_INSUFICIENTE, "memória insuficiente", saida, cap);
    } catch (...) {
        return Negativo(TRV_FALHA_INTERNA, "falha interna", saida, cap);
    }
}

} // namespace

extern "C" {

TRV_API int TRV_CHAMADA trv_verifica(const char* ini, const char* fim, const char* const* percurso, std::size_t n,
                                     char* msg, std::size_t cap)
{
    if (!msg && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        // No array of that many pointers can exist; reading it would run
        // past the caller's memory.
        if (!ini || !fim || (!percurso && n > 0) || n > PTRDIFF_MAX / sizeof(const char*))
            return Negativo(TRV_ARGUMENTO_INVALIDO, "argumento inválido", msg, cap);
        std::vector<std::string> rota;
        for (std::size_t i = 0; i < n; ++i) {
            if (!percurso[i])
                return Negativo(TRV_ARGUMENTO_INVALIDO, "argumento inválido", msg, cap);
            rota.push_back(SiglaDigitada(percurso[i]));
        }
        const TVeredito v = JulgaPercurso(SiglaDigitada(ini), SiglaDigitada(fim), rota);
        Copia(FormatoEmTexto().Documento(nullptr, nullptr, v), msg, cap);
        if (v.Resultado == TResultado::Erro)
            return TRV_UF_DESCONHECIDA;
        return v.RegraDoPercurso;
    } catch (...) {
        return CodigoDaExcecao(msg, cap);
    }
}

TRV_API int TRV_CHAMADA trv_sugere(const char* ini, const char* fim, char* out, std::size_t cap)
{
    if (!out && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    // On any failure the caller's buffer holds an ended, empty answer.
    if (cap > 0)
        out[0] = '\0';
    if (!ini || !fim)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        const std::string S = SiglaDigitada(ini), F = SiglaDigitada(fim);
        if (ConfereSiglas(S, F))
            return TRV_UF_DESCONHECIDA;
        return Copia(JsonDasSugestoes(S, F, SugerePercursos(S, F), SugereRotas(S, F)), out, cap);
    } catch (...) {
        return CodigoDaExcecao(nullptr, 0);
    }
}

TRV_API int TRV_CHAMADA trv_avalia_mdfe(const void* bytes, std::size_t len, char* out, std::size_t cap)
{
    if (!out && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    if (cap > 0)
        out[0] = '\0';
    if (!bytes && len > 0)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        const TMdfeJulgado j = JulgaMdfe(static_cast<const char*>(bytes), len);
        return Copia(FormatoEmJson().Documento(nullptr, &j.Leitura, j.Veredito), out, cap);
    } catch (...) {
        return CodigoDaExcecao(nullptr, 0);
    }
}

TRV_API int TRV_CHAMADA trv_municipio(const char* codigo, char* out, std::size_t cap)
{
    if (!out && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    if (cap > 0)
        out[0] = '\0';
    if (!codigo)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        const std::string_view texto = codigo;
        if (texto.size() != 7 || texto.find_first_not_of("0123456789") != std::string_view::npos)
            return TRV_ARGUMENTO_INVALIDO;
        const std::optional<TMunicipio> m = BuscaMunicipio(texto);
        if (!m)
            return TRV_MUNICIPIO_DESCONHECIDO;
        return Copia(JsonDoMunicipio(*m), out, cap);
    } catch (...) {
        return CodigoDaExcecao(nullptr, 0);
    }
}

TRV_API int TRV_CHAMADA trv_monta(const char* const* carregamento, std::size_t nc, const char* const* descarregamento,
                                  std::size_t nd, char* out, std::size_t cap)
{
    if (!out && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    if (cap > 0)
        out[0] = '\0';
    const auto lista = [](const char* const* itens, std::size_t n, std::vector<std::string>& saida) {
        if (!itens || n == 0 || n > PTRDIFF_MAX / sizeof(const char*))
            return false;
        for (std::size_t i = 0; i < n; ++i) {
            if (!itens[i])
                return false;
            saida.emplace_back(itens[i]);
        }
        return true;
    };
    try {
        std::vector<std::string> cargas, descargas;
        if (!lista(carregamento, nc, cargas) || !lista(descarregamento, nd, descargas))
            return TRV_ARGUMENTO_INVALIDO;
        const TMontagem m = Monta(cargas, descargas);
        const int n = Copia(FormatoEmJson().Montagem(m), out, cap);
        if (!m.Erro)
            return n;
        return m.Erro->Tipo == TErroDaMontagem::TTipo::Leiaute ? TRV_ALEM_DO_LEIAUTE : TRV_MUNICIPIO_NAO_ACHADO;
    } catch (...) {
        return CodigoDaExcecao(nullptr, 0);
    }
}

TRV_API int TRV_CHAMADA trv_monta_documentos(const char* const* nomes, const void* const* documentos,
                                             const std::size_t* tamanhos, std::size_t n, char* out, std::size_t cap)
{
    if (!out && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    if (cap > 0)
        out[0] = '\0';
    if (!nomes || !documentos || !tamanhos || n == 0 || n > PTRDIFF_MAX / sizeof(const void*))
        return TRV_ARGUMENTO_INVALIDO;
    try {
        std::vector<TArquivoDaCarga> arquivos(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!nomes[i] || (!documentos[i] && tamanhos[i] > 0))
                return TRV_ARGUMENTO_INVALIDO;
            arquivos[i].Arquivo = nomes[i];
            arquivos[i].Leitura = LeDocumentoDaCarga(static_cast<const char*>(documentos[i]), tamanhos[i]);
        }
        return Copia(JsonDoPlano(PlanejaCarga(arquivos)), out, cap);
    } catch (...) {
        return CodigoDaExcecao(nullptr, 0);
    }
}

TRV_API const char* TRV_CHAMADA trv_versao(void)
{
    return TRV_VERSAO;
}

} // extern "C"
