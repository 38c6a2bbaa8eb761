// The C interface over the core and the MDF-e reader. Nothing C++ crosses
// it: every exception is caught here and becomes a negative code.

#include "trevandor/percurso.h"

#include "catalog/uUFClass.h"
#include "mdfe/LeituraMdfe.h"
#include "mdfe/RespostaJson.h"
#include "window/VerificaPercurso.h"

#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// snprintf's convention: as much as fits, always ended, the whole length
// returned.
int Copia(const std::string& resposta, char* saida, std::size_t cap)
{
    if (cap > 0) {
        const std::size_t n = resposta.size() < cap ? resposta.size() : cap - 1;
        std::memcpy(saida, resposta.data(), n);
        saida[n] = '\0';
    }
    return resposta.size() > static_cast<std::size_t>(INT_MAX) ? TRV_RESPOSTA_GRANDE_DEMAIS
                                                                : static_cast<int>(resposta.size());
}

int Negativo(int codigo, const std::string& porque, char* saida, std::size_t cap)
{
    Copia(porque, saida, cap);
    return codigo;
}

// The rule a sentence names. Every sigla is one of the 27 here, so the
// fixed pieces tell the eight sentences apart.
int NumeroDaRegra(const std::string& m)
{
    const auto comeca = [&](const char* p) { return m.compare(0, std::strlen(p), p) == 0; };
    const auto contem = [&](const char* p) { return m.find(p) != std::string::npos; };
    if (comeca("Para viagem dentro da mesma UF"))
        return 1;
    if (comeca("UF Inicial ("))
        return 4;
    if (comeca("UF Final ("))
        return 5;
    if (comeca("A UF ("))
        return 7;
    if (comeca("A UF final ("))
        return 8;
    if (contem(") fazem divisa entre si,"))
        return 2;
    if (contem(") NÃO fazem divisa entre si,"))
        return 3;
    return 6;
}

const char* kFaltaArgumento = "argumento ausente";

} // namespace

extern "C" {

TRV_API int TRV_CHAMADA trv_verifica(const char* ini, const char* fim, const char* const* percurso, std::size_t n,
                                     char* msg, std::size_t cap)
{
    if (!msg && cap > 0)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        if (!ini || !fim || (!percurso && n > 0))
            return Negativo(TRV_ARGUMENTO_INVALIDO, kFaltaArgumento, msg, cap);
        std::vector<std::string> rota;
        rota.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (!percurso[i])
                return Negativo(TRV_ARGUMENTO_INVALIDO, kFaltaArgumento, msg, cap);
            rota.emplace_back(percurso[i]);
        }
        const std::string S = ini, F = fim;
        for (const std::string* s : {&S, &F})
            if (!PosicaoNoCatalogo(*s))
                return Negativo(TRV_UF_DESCONHECIDA, "UF desconhecida: " + *s, msg, cap);
        for (const std::string& s : rota)
            if (!PosicaoNoCatalogo(s))
                return Negativo(TRV_UF_DESCONHECIDA, "UF desconhecida: " + s, msg, cap);
        try {
            VerificaPercurso(S, F, rota);
        } catch (const Exception& e) {
            Copia(e.what(), msg, cap);
            return NumeroDaRegra(e.what());
        }
        Copia(kPercursoValido, msg, cap);
        return 0;
    } catch (...) {
        return TRV_MEMORIA_INSUFICIENTE;
    }
}

TRV_API int TRV_CHAMADA trv_sugere(const char* ini, const char* fim, char* out, std::size_t cap)
{
    if ((!out && cap > 0) || !ini || !fim)
        return TRV_ARGUMENTO_INVALIDO;
    try {
        if (!PosicaoNoCatalogo(ini) || !PosicaoNoCatalogo(fim))
            return TRV_UF_DESCONHECIDA;
        return Copia(JsonDaSugestao(ini, fim), out, cap);
    } catch (...) {
        return TRV_MEMORIA_INSUFICIENTE;
    }
}

TRV_API int TRV_CHAMADA trv_avalia_mdfe(const void* bytes, std::size_t len, char* out, std::size_t cap)
{
    if ((!out && cap > 0) || (!bytes && len > 0))
        return TRV_ARGUMENTO_INVALIDO;
    try {
        return Copia(JsonDaAvaliacao(AvaliaDocumento(static_cast<const char*>(bytes), len)), out, cap);
    } catch (...) {
        return TRV_MEMORIA_INSUFICIENTE;
    }
}

TRV_API const char* TRV_CHAMADA trv_versao(void)
{
    return TRV_VERSAO;
}

} // extern "C"
