/*
 * Writes answers as one line of JSON by appending to a single string. JsonDaAvaliacao and
 * JsonDaSugestao open the object with versao_saida, and what follows goes through Chave, which
 * puts a comma before its key; that first member must therefore be there before any Chave call.
 * Text values go through AcrescentaTextoJson, which escapes them and replaces malformed UTF-8.
 * JsonEmUmaLinha stands apart: it dumps a tree that a caller has already built.
 */
#include "mdfe/RespostaJson.h"

#include "trip/Exibicao.h"
#include "trip/SugerePercurso.h"

#include <algorithm>

// Erro leaves the switch to share the final return with any value outside the enumeration. With no
// default label, a compiler can warn when a new result is not handled here.
const char* NomeDoResultado(TResultado r)
{
    switch (r) {
    case TResultado::Valido: return "valido";
    case TResultado::Invalido: return "invalido";
    case TResultado::NaoVerificado: return "nao_verificado";
    case TResultado::Erro: break;
    }
    return "erro";
}

void AcrescentaTextoJson(std::string& saida, std::string_view t)
{
    static const char kHex[] = "0123456789abcdef";
    // Plain char may be signed; without the cast a byte such as 0xE9 could be negative and pass
    // for ASCII in the comparisons below.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    saida += '"';
    std::size_t i = 0;
    while (i < t.size()) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            switch (c) {
            case '"': saida += "\\\""; break;
            case '\\': saida += "\\\\"; break;
            case '\b': saida += "\\b"; break;
            case '\f': saida += "\\f"; break;
            case '\n': saida += "\\n"; break;
            case '\r': saida += "\\r"; break;
            case '\t': saida += "\\t"; break;
            default:
                if (c < 0x20) {
                    saida += "\\u00";
                    saida += kHex[c >> 4];
                    saida += kHex[c & 0x0F];
                } else {
                    saida += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        // Well-formed sequences (Unicode's table of them): the first byte
        // gives the length and the range of the second.
        std::size_t tamanho = 0;
        unsigned char menor = 0x80, maior = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            tamanho = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            tamanho = 3;
            // E0 followed by less than A0 would be an overlong form, and ED followed by more than
            // 9F a surrogate: ED A0 80 would be U+D800.
            menor = c == 0xE0 ? 0xA0 : 0x80;
            maior = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            tamanho = 4;
            // F0 followed by less than 90 is again overlong; F4 90 80 80 would be U+110000, past
            // the end of Unicode.
            menor = c == 0xF0 ? 0x90 : 0x80;
            maior = c == 0xF4 ? 0x8F : 0xBF;
        }
        // No sequence starts with this byte (80 to C1, or F5 to FF), so it alone is replaced and
        // reading resumes at the next.
        if (tamanho == 0) {
            saida += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        bool inteira = true;
        // On failure k stays at the byte that did not fit, at least i + 1, so the outer loop still
        // advances. With E2 82 41, k stops at 41: one U+FFFD is written, then the letter A.
        for (; k < i + tamanho; ++k) {
            if (k >= t.size() || byte(k) < menor || byte(k) > maior) {
                inteira = false;
                break;
            }
            // The narrowed range concerns the second byte alone; later ones may be anything from
            // 80 to BF.
            menor = 0x80;
            maior = 0xBF;
        }
        if (inteira) {
            saida.append(t.substr(i, tamanho));
            i += tamanho;
        } else {
            // One replacement for the broken start; the byte that broke it
            // is read again as a start of its own.
            saida += "\xEF\xBF\xBD";
            i = k;
        }
    }
    saida += '"';
}

namespace {

// The key is copied without escaping, so it must be plain text that needs none.
void Chave(std::string& s, const char* chave)
{
    s += ",\"";
    s += chave;
    s += "\":";
}

void Lista(std::string& s, const std::vector<std::string>& itens)
{
    s += '[';
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (i)
            s += ',';
        AcrescentaTextoJson(s, itens[i]);
    }
    s += ']';
}

void AcrescentaAvaliacao(std::string& s, const TAvaliacao& a)
{
    Chave(s, "resultado");
    AcrescentaTextoJson(s, NomeDoResultado(a.Resultado));
    Chave(s, "mensagem");
    AcrescentaTextoJson(s, a.Mensagem.Exata);
    if (a.Chave) {
        Chave(s, "chave");
        AcrescentaTextoJson(s, *a.Chave);
    }
    if (a.UFIni) {
        Chave(s, "ufIni");
        AcrescentaTextoJson(s, *a.UFIni);
    }
    if (a.UFFim) {
        Chave(s, "ufFim");
        AcrescentaTextoJson(s, *a.UFFim);
    }
    if (a.Percurso) {
        Chave(s, "percurso");
        Lista(s, *a.Percurso);
    }
    if (a.Modal) {
        Chave(s, "modal");
        s += std::to_string(*a.Modal);
    }
    // An error has no list of problems at all, which a reader can tell from the empty list of a
    // document that was checked.
    if (a.Resultado == TResultado::Erro)
        return;
    Chave(s, "problemas");
    s += '[';
    bool percurso = false;
    for (std::size_t i = 0; i < a.Problemas.size(); ++i) {
        const TProblema& p = a.Problemas[i];
        percurso = percurso || p.Regra == TRegra::Percurso;
        // The first member of each problem is written by hand, since Chave would put a comma right
        // after the brace.
        s += i ? ",{\"regra\":" : "{\"regra\":";
        AcrescentaTextoJson(s, NomeDaRegra(p.Regra));
        Chave(s, "mensagem");
        AcrescentaTextoJson(s, p.Mensagem.Exata);
        // Zero stands for a problem without a rejection code; cStat and xMotivo then stay out
        // together.
        if (p.CStat != 0) {
            Chave(s, "cStat");
            s += std::to_string(p.CStat);
            Chave(s, "xMotivo");
            AcrescentaTextoJson(s, p.XMotivo);
        }
        s += '}';
    }
    s += ']';
    // Suggestions appear once, after the list, however many route problems there are. Both units
    // must be set whenever a problem has the rule Percurso, as they are dereferenced here.
    if (percurso) {
        Chave(s, "sugestoes");
        s += '[';
        const std::vector<TPercurso> rotas = SugerePercursos(*a.UFIni, *a.UFFim);
        for (std::size_t i = 0; i < rotas.size(); ++i) {
            if (i)
                s += ',';
            Lista(s, rotas[i]);
        }
        s += ']';
    }
}

} // namespace

std::string JsonEmUmaLinha(const TJson& j)
{
    // -1 keeps the output on one line and false leaves non-ASCII characters as UTF-8; the replace
    // handler avoids the exception that dump throws by default on invalid UTF-8.
    return j.dump(-1, ' ', false, TJson::error_handler_t::replace);
}

namespace {

std::string Base64(std::string_view bytes)
{
    static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    const auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    std::size_t i = 0;
    // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two
    // bytes.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        for (int k = 18; k >= 0; k -= 6)
            s += kAlfabeto[(v >> k) & 63];
    }
    if (i < bytes.size()) {
        const bool dois = i + 1 < bytes.size();
        // The one or two bytes left over are padded with zero bits: "M" (4D) gives the indexes 19
        // and 16, hence "TQ==", and "Ma" gives "TWE=".
        const unsigned v = (b(i) << 16) | (dois ? b(i + 1) << 8 : 0);
        s += kAlfabeto[(v >> 18) & 63];
        s += kAlfabeto[(v >> 12) & 63];
        s += dois ? kAlfabeto[(v >> 6) & 63] : '=';
        s += '=';
    }
    return s;
}

} // namespace

std::string JsonDaAvaliacao(const TAvaliacao& a, const std::string* arquivo)
{
    std::string s = "{\"versao_saida\":" + std::to_string(kVersaoSaida);
    s.reserve(512);
    if (arquivo) {
        Chave(s, "arquivo");
        AcrescentaTextoJson(s, *arquivo);
        // Replacement by U+FFFD loses bytes, so two different names could read the same in
        // arquivo; the base64 form lets a caller recover the exact one.
        if (!EhUtf8Valido(*arquivo)) {
            Chave(s, "arquivoBytes");
            AcrescentaTextoJson(s, Base64(*arquivo));
        }
    }
    AcrescentaAvaliacao(s, a);
    s += '}';
    return s;
}

// The units are echoed as given, and percursos is an empty list when no route is suggested.
std::string JsonDaSugestao(const std::string& ini, const std::string& fim)
{
    std::string s = "{\"versao_saida\":" + std::to_string(kVersaoSaida);
    Chave(s, "ini");
    AcrescentaTextoJson(s, ini);
    Chave(s, "fim");
    AcrescentaTextoJson(s, fim);
    Chave(s, "percursos");
    s += '[';
    const std::vector<TPercurso> rotas = SugerePercursos(ini, fim);
    for (std::size_t i = 0; i < rotas.size(); ++i) {
        if (i)
            s += ',';
        Lista(s, rotas[i]);
    }
    s += "]}";
    return s;
}
