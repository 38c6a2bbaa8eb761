#include "print/TextoJson.h"

#include "trip/Mensagem.h"

#include <array>

namespace {

// The bytes that go out as they are: printable ASCII but the quote and the
// backslash.
constexpr std::array<bool, 256> kComoEsta = [] {
    std::array<bool, 256> t{};
    for (std::size_t c = 0x20; c < 0x80; ++c)
        t[c] = c != '"' && c != '\\';
    return t;
}();

} // namespace

void AcrescentaTextoJson(std::string& saida, std::string_view t)
{
    static const char kHex[] = "0123456789abcdef";
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    saida += '"';
    std::size_t i = 0;
    while (i < t.size()) {
        // Plain ASCII goes in runs.
        std::size_t fim = i;
        while (fim < t.size() && kComoEsta[byte(fim)])
            ++fim;
        if (fim > i) {
            saida.append(t.data() + i, fim - i);
            i = fim;
            continue;
        }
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
            menor = c == 0xE0 ? 0xA0 : 0x80;
            maior = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            tamanho = 4;
            menor = c == 0xF0 ? 0x90 : 0x80;
            maior = c == 0xF4 ? 0x8F : 0xBF;
        }
        if (tamanho == 0) {
            saida += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        bool inteira = true;
        for (; k < i + tamanho; ++k) {
            if (k >= t.size() || byte(k) < menor || byte(k) > maior) {
                inteira = false;
                break;
            }
            menor = 0x80;
            maior = 0xBF;
        }
        if (inteira) {
            // C1 controls and the invisible characters escaped: the same
            // text to a reader of JSON, and nothing that steers a terminal.
            unsigned long v = c & (tamanho == 2 ? 0x1Fu : tamanho == 3 ? 0x0Fu : 0x07u);
            for (std::size_t k = i + 1; k < i + tamanho; ++k)
                v = (v << 6) | (byte(k) & 0x3Fu);
            if ((v >= 0x80 && v <= 0x9F) || Invisivel(v)) {
                saida += "\\u";
                for (int k = 12; k >= 0; k -= 4)
                    saida += kHex[(v >> k) & 0xF];
            } else {
                saida.append(t.substr(i, tamanho));
            }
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

void AcrescentaChave(std::string& saida, std::string_view chave)
{
    saida += ",\"";
    saida += chave;
    saida += "\":";
}

void AcrescentaListaJson(std::string& saida, const std::vector<std::string>& itens)
{
    saida += '[';
    for (std::size_t i = 0; i < itens.size(); ++i) {
        if (i)
            saida += ',';
        AcrescentaTextoJson(saida, itens[i]);
    }
    saida += ']';
}

std::string InicioDaResposta()
{
    return "{\"versao_saida\":" + std::to_string(kVersaoSaida);
}

namespace {

std::string Base64(std::string_view bytes)
{
    static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    const auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        for (int k = 18; k >= 0; k -= 6)
            s += kAlfabeto[(v >> k) & 63];
    }
    if (i < bytes.size()) {
        const bool dois = i + 1 < bytes.size();
        const unsigned v = (b(i) << 16) | (dois ? b(i + 1) << 8 : 0);
        s += kAlfabeto[(v >> 18) & 63];
        s += kAlfabeto[(v >> 12) & 63];
        s += dois ? kAlfabeto[(v >> 6) & 63] : '=';
        s += '=';
    }
    return s;
}

} // namespace

void AcrescentaArquivoJson(std::string& saida, std::string_view arquivo)
{
    AcrescentaChave(saida, "arquivo");
    AcrescentaTextoJson(saida, arquivo);
    if (!EhUtf8Valido(arquivo)) {
        AcrescentaChave(saida, "arquivoBytes");
        AcrescentaTextoJson(saida, Base64(arquivo));
    }
}
