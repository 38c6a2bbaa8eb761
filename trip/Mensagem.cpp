/*
 * Turns text taken from files into text that can be shown, and builds messages holding both forms.
 * SequenciaUtf8 decodes one sequence at a time; EhUtf8Valido and ParaExibir walk a text by the
 * lengths it returns, and a 0 makes the first give up and the second escape a single byte.
 * TMensagem keeps the exact text and, from the first quotation on, a parallel shown copy that each
 * later append must also extend.
 */
#include "trip/Mensagem.h"

#include <cstdint>

namespace {

// The code point of a well-formed sequence of n bytes at s[i].
unsigned long CodigoDe(std::string_view s, std::size_t i, std::size_t n)
{
    // Indexed by n: the mask drops the length bits of the first byte. For E2 80 8B, 0xE2 & 0x0F is
    // 2, and two shifts by 6 give 0x200B.
    static const unsigned char kPrimeiro[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned long v = static_cast<unsigned char>(s[i]) & kPrimeiro[n];
    for (std::size_t k = 1; k < n; ++k)
        v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
    return v;
}

void Hex(std::string& saida, unsigned char c)
{
    static const char kDigitos[] = "0123456789abcdef";
    saida += "\\x";
    saida += kDigitos[c >> 4];
    saida += kDigitos[c & 0x0F];
}

} // namespace

// The caller must pass i < s.size(), as the first byte is read before any bounds check. *codigo is
// left untouched when the result is 0.
std::size_t SequenciaUtf8(std::string_view s, std::size_t i, unsigned long* codigo)
{
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) {
        if (codigo)
            *codigo = c;
        return 1;
    }
    std::size_t n;
    std::uint32_t v;
    // C0 and C1 could only begin overlong forms, so they fall through to 0; this is why two-byte
    // sequences need no range check below.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        v = c & 0x1Fu;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        v = c & 0x0Fu;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        v = c & 0x07u;
    } else {
        return 0;
    }
    if (i + n > s.size())
        return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0u) != 0x80u)
            return 0;
        v = (v << 6) | (b(i + k) & 0x3Fu);
    }
    // The first byte alone can't rule these out: ED A0 80 decodes to 0xD800, a surrogate, and F4
    // 90 80 80 to 0x110000.
    if ((n == 3 && (v < 0x800 || (v >= 0xD800 && v <= 0xDFFF))) || (n == 4 && (v < 0x10000 || v > 0x10FFFF)))
        return 0;
    if (codigo)
        *codigo = v;
    return n;
}

bool Invisivel(unsigned long c)
{
    return c == 0x061C || c == 0x180E || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E)
        || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

bool EhUtf8Valido(std::string_view texto)
{
    for (std::size_t i = 0; i < texto.size();) {
        const std::size_t n = SequenciaUtf8(texto, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string ParaExibir(std::string_view texto, std::size_t maximo)
{
    std::string saida;
    std::size_t caracteres = 0;
    for (std::size_t i = 0; i < texto.size(); ++caracteres) {
        // Tested before the next character is read, so a text of exactly `maximo` characters gets
        // no "…". An escape counts as one character, however wide it prints.
        if (caracteres == maximo) {
            saida += "…";
            break;
        }
        const unsigned char c = static_cast<unsigned char>(texto[i]);
        const std::size_t n = SequenciaUtf8(texto, i);
        if (n == 0) {
            Hex(saida, c);
            ++i;
        } else if (n == 1 && (c < 0x20 || c == 0x7F)) {
            switch (c) {
            case '\n': saida += "\\n"; break;
            case '\r': saida += "\\r"; break;
            case '\t': saida += "\\t"; break;
            default: Hex(saida, c);
            }
            ++i;
        } else if (n == 2 && c == 0xC2 && static_cast<unsigned char>(texto[i + 1]) < 0xA0) {
            // C1 controls (U+0080 to U+009F) steer terminals too.
            Hex(saida, c);
            Hex(saida, static_cast<unsigned char>(texto[i + 1]));
            i += 2;
        } else if (n > 1 && Invisivel(CodigoDe(texto, i, n))) {
            static const char kDigitos[] = "0123456789abcdef";
            const unsigned long v = CodigoDe(texto, i, n);
            // Four hex digits are enough because Invisivel accepts nothing above 0xFFFF.
            saida += "\\u";
            for (int k = 12; k >= 0; k -= 4)
                saida += kDigitos[(v >> k) & 0xF];
            i += n;
        } else {
            saida.append(texto.substr(i, n));
            i += n;
        }
    }
    return saida;
}

std::size_t Caracteres(std::string_view texto)
{
    std::size_t n = 0;
    for (const char c : texto)
        n += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u;
    return n;
}

std::string Cortado(std::string_view inicio, std::size_t tamanho)
{
    std::size_t fim = 0, caracteres = 0;
    while (fim < inicio.size()) {
        // The count moves only on bytes that begin a character, so the cut falls before character
        // 201 and keeps the continuation bytes of the one before it.
        if ((static_cast<unsigned char>(inicio[fim]) & 0xC0u) != 0x80u && caracteres++ == kMaiorCitacao)
            break;
        ++fim;
    }
    return std::string(inicio.substr(0, fim)) + "… (" + std::to_string(tamanho) + " bytes)";
}

std::string Limitado(std::string_view texto)
{
    return Caracteres(texto) <= kMaiorCitacao ? std::string(texto) : Cortado(texto, texto.size());
}

TMensagem& TMensagem::operator+=(std::string_view propria)
{
    Exata += propria;
    if (Segura)
        *Segura += propria;
    return *this;
}

TMensagem& TMensagem::Acrescentando(const TMensagem& outra)
{
    // The copy must be taken before Exata grows, or the appended text would appear twice in the
    // shown form.
    if (outra.Segura && !Segura)
        Segura = Exata;
    if (Segura)
        *Segura += outra.Exibida();
    Exata += outra.Exata;
    return *this;
}

TMensagem& TMensagem::Citando(std::string_view dado)
{
    if (!Segura)
        Segura = Exata;
    Exata += '"';
    Exata += dado;
    Exata += '"';
    *Segura += '"';
    *Segura += ParaExibir(dado);
    *Segura += '"';
    return *this;
}

TMensagem& TMensagem::Mostrando(std::string_view dado, std::size_t maximo)
{
    if (!Segura)
        Segura = Exata;
    Exata += dado;
    *Segura += ParaExibir(dado, maximo);
    return *this;
}
