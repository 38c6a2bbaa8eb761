#include "mdfe/TextoXml.h"

#include "trip/Mensagem.h"

#include <cstring>
#include <utility>

namespace {

// Appends `c` as UTF-8 the way the parser writes a character reference.
void AcrescentaCaractere(std::string& saida, unsigned int c)
{
    if (c < 0x80) {
        saida += static_cast<char>(c);
    } else if (c < 0x800) {
        saida += static_cast<char>(0xC0 | (c >> 6));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        saida += static_cast<char>(0xE0 | (c >> 12));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        saida += static_cast<char>(0xF0 | (c >> 18));
        saida += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        saida += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        saida += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

TNumeroDeReferencia NumeroDeReferencia(std::string_view t)
{
    TNumeroDeReferencia r;
    std::size_t k = 0;
    const bool hexa = !t.empty() && t[0] == 'x';
    if (hexa)
        ++k;
    const std::size_t inicio = k;
    for (; k < t.size(); ++k) {
        const auto d = static_cast<unsigned int>(t[k] - '0');
        const auto h = static_cast<unsigned int>((t[k] | ' ') - 'a');
        if (d <= 9)
            r.Valor = (hexa ? 16 : 10) * r.Valor + d;
        else if (hexa && h <= 5)
            r.Valor = 16 * r.Valor + h + 10;
        else
            break;
        if (r.Valor > 0x10FFFF)
            r.Valor = 0x110000; // stays out of range, however many digits follow
    }
    r.Tamanho = k;
    r.ComDigitos = k > inicio;
    return r;
}

namespace {

// The reference at t[i] ('&'), resolved into `saida`; returns where the
// text goes on. One that is not well formed stays as written (the check of
// the document refuses it first; this keeps a caller without it safe).
std::size_t Referencia(std::string_view t, std::size_t i, std::string& saida)
{
    const auto em = [&](std::size_t k) { return k < t.size() ? t[k] : '\0'; };
    if (em(i + 1) == '#') {
        const TNumeroDeReferencia n = NumeroDeReferencia(t.substr(i + 2));
        const std::size_t k = i + 2 + n.Tamanho;
        if (em(k) != ';' || !n.ComDigitos || n.Valor > 0x10FFFF) {
            saida += '&';
            return i + 1;
        }
        AcrescentaCaractere(saida, static_cast<unsigned int>(n.Valor));
        return k + 1;
    }
    for (const auto& [nome, caractere] : {std::pair{"&amp;", '&'}, std::pair{"&apos;", '\''}, std::pair{"&gt;", '>'},
                                          std::pair{"&lt;", '<'}, std::pair{"&quot;", '"'}})
        if (t.compare(i, std::char_traits<char>::length(nome), nome) == 0) {
            saida += caractere;
            return i + std::char_traits<char>::length(nome);
        }
    saida += '&';
    return i + 1;
}

} // namespace

bool AcrescentaTexto(std::string& saida, std::string_view t, std::size_t limite)
{
    for (std::size_t i = 0; i < t.size();) {
        if (saida.size() >= limite)
            return false;
        std::size_t especial = i;
        const std::size_t ate = limite - saida.size() < t.size() - i ? i + (limite - saida.size()) : t.size();
        while (especial < ate && t[especial] != '&' && t[especial] != '\r')
            ++especial;
        saida.append(t.substr(i, especial - i));
        i = especial;
        if (i == t.size() || i == ate)
            continue;
        if (t[i] == '&') {
            i = Referencia(t, i, saida);
        } else {
            saida += '\n';
            i += i + 1 < t.size() && t[i + 1] == '\n' ? 2u : 1u;
        }
    }
    return true;
}

bool AcrescentaCdata(std::string& saida, std::string_view t, std::size_t limite)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (saida.size() >= limite)
            return false;
        if (t[i] != '\r') {
            saida += t[i];
            continue;
        }
        saida += '\n';
        if (i + 1 < t.size() && t[i + 1] == '\n')
            ++i;
    }
    return true;
}

std::string ValorDoAtributo(std::string_view t)
{
    std::string v;
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (c == '&') {
            i = Referencia(t, i, v);
        } else if (c == '\r') {
            v += ' ';
            i += i + 1 < t.size() && t[i + 1] == '\n' ? 2u : 1u;
        } else {
            v += c == '\t' || c == '\n' ? ' ' : c;
            ++i;
        }
    }
    return v;
}

bool ComoEscrito(std::string_view t)
{
    for (const char c : t)
        if (c == '&' || c == '\r' || c == '\n' || c == '\t')
            return false;
    return true;
}

std::string TextoDoElemento(pugi::xml_node no)
{
    // Enough bytes for more characters than a quote keeps, whatever they are.
    constexpr std::size_t kLimite = 4 * kMaiorCitacao + 4;
    // The first text of an element is kept in the element itself
    // (parse_embed_pcdata); what follows, after a CDATA section or a
    // comment, in children of its own.
    std::string t;
    bool inteiro = AcrescentaTexto(t, no.value(), kLimite);
    for (pugi::xml_node n = no.first_child(); n && inteiro; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata)
            inteiro = AcrescentaTexto(t, n.value(), kLimite);
        else if (n.type() == pugi::node_cdata)
            inteiro = AcrescentaCdata(t, n.value(), kLimite);
    if (inteiro && Caracteres(t) <= kMaiorCitacao)
        return t;
    // Its length as written in the document, every piece.
    std::size_t tamanho = std::strlen(no.value());
    for (pugi::xml_node n = no.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            tamanho += std::strlen(n.value());
    return Cortado(t, tamanho);
}
