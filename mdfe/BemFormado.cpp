/*
 * Looks for the first place where a document read by pugixml breaks the rules of XML 1.0 and of
 * its namespaces. ProcuraMalformacao has two passes: ConfereCaracteres goes over the bytes as
 * read, then TConferencia walks the parsed tree for names, references, declarations and structure.
 * Both give offsets into the parsed text, so the earlier fault can be chosen. In the walk a fault
 * is stored in Falha and false is handed up through the callers, which stops everything. The tree
 * must still point into the one parsed buffer and hold text with its references unexpanded, since
 * they are checked here as written.
 */
#include "mdfe/BemFormado.h"

#include "mdfe/Escopo.h"
#include "mdfe/TextoXml.h"
#include "trip/Mensagem.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The namespace the xmlns prefix itself stands for. Atributos refuses a declaration that binds it,
// as the default or under a prefix.
constexpr const char* kNamespaceXmlns = "http://www.w3.org/2000/xmlns/";
// Lies above 0x10FFFF, so it can't be mistaken for a decoded character, and CaractereXml would
// refuse it as well.
constexpr std::uint32_t kInvalido = 0xFFFFFFFF;

// XML 1.0's Char.
bool CaractereXml(std::uint32_t c)
{
    // The gaps matter as much as the ranges: 0xD800 to 0xDFFF are surrogates, which are no
    // characters by themselves, and 0xFFFE and 0xFFFF are left out too.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

std::string CodigoUnicode(std::uint32_t c)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string s = "U+";
    // Four digits up to 0xFFFF, six beyond: 0xB gives U+000B and 0x1F600 gives U+01F600.
    const int digitos = c > 0xFFFF ? 6 : 4;
    for (int k = digitos - 1; k >= 0; --k)
        s += kHex[(c >> (4 * k)) & 0xF];
    return s;
}

// The well-formed UTF-8 character at p: its code point and length, or
// kInvalido and one byte.
std::pair<std::uint32_t, std::size_t> Utf8(const unsigned char* p, std::size_t resta)
{
    unsigned long c = 0;
    const std::size_t n = SequenciaUtf8(std::string_view(reinterpret_cast<const char*>(p), resta), 0, &c);
    // The length is one even on failure, so a loop that adds it to its index moves on and ends.
    return n ? std::pair{static_cast<std::uint32_t>(c), n} : std::pair{kInvalido, std::size_t{1}};
}

// From i, the first byte that is not printable ASCII, a tab or a line end;
// n if none.
std::size_t AteOPrimeiroIncomum(const unsigned char* d, std::size_t i, std::size_t n)
{
    // 0x7F counts as common: XML's Char admits it, so there is no reason to stop there.
    const auto incomum = [](unsigned char c) { return c >= 0x80 || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'); };
#ifdef __SSE2__
    // Sixteen at a time: as signed bytes, those past ASCII are below a blank.
    const __m128i branco = _mm_set1_epi8(0x20), tab = _mm_set1_epi8('\t'), lf = _mm_set1_epi8('\n'),
                  cr = _mm_set1_epi8('\r');
    // Runs only while sixteen whole bytes remain, so the load stays inside the buffer; the tail
    // goes to the byte loop at the end.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i comuns = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, lf)),
                                            _mm_cmpeq_epi8(v, cr));
        // The signed comparison marks 0xC3 (-61) and 0x01 alike, and also tab, LF and CR, which
        // the and-not takes out again. Bit k of the mask stands for byte k, so the count of
        // trailing zeros is the distance to the first uncommon byte.
        const int incomuns = _mm_movemask_epi8(_mm_andnot_si128(comuns, _mm_cmplt_epi8(v, branco)));
        if (incomuns)
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(incomuns)));
    }
#else
    // Eight at a time while none has its high bit set or lies below a
    // blank; a word with a line end is looked at byte by byte.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        // Copied rather than read through a cast pointer, because d + i need not be aligned for
        // eight bytes.
        std::memcpy(&w, d + i, 8);
        constexpr std::uint64_t kAltos = 0x8080808080808080ull, kBrancos = 0x2020202020202020ull;
        // The first term catches bytes past ASCII, the second those below 0x20, whose subtraction
        // sets the high bit. A borrow may also mark the byte after such a one, and line ends are
        // marked too, so the bytes are tested again singly; if none is uncommon, the loop goes on
        // to the next word.
        if ((w & kAltos) | ((w - kBrancos) & ~w & kAltos))
            for (std::size_t k = 0; k < 8; ++k)
                if (incomum(d[i + k]))
                    return i + k;
    }
#endif
    for (; i < n; ++i)
        if (incomum(d[i]))
            return i;
    return n;
}

// Used to turn a position in UTF-16 or UTF-32 input into one in the UTF-8 text pugixml makes of
// it.
std::size_t TamanhoUtf8(std::uint32_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

TMalformacao NaoAdmitido(std::size_t onde, std::uint32_t c)
{
    return {onde, "caractere que o XML não admite: " + CodigoUnicode(c)};
}

// Every character of the bytes as read, in their encoding: the first that
// is no character of XML 1.0, placed in the parsed text.
std::optional<TMalformacao> ConfereCaracteres(const unsigned char* d, std::size_t n, pugi::xml_encoding codificacao)
{
    if (codificacao == pugi::encoding_utf8) {
        std::size_t i = 0;
        while (i < n) {
            // Plain ASCII is skipped in bulk; what is left to judge is a control character or the
            // start of a longer sequence.
            i = AteOPrimeiroIncomum(d, i, n);
            if (i >= n)
                break;
            // Below 0x80 the search stops only at control characters other than tab, LF and CR,
            // and XML admits none of those, so no further test is needed.
            if (d[i] < 0x80)
                return NaoAdmitido(i, d[i]);
            const auto [c, tamanho] = Utf8(d + i, n - i);
            if (c == kInvalido)
                return TMalformacao{i, "bytes que não são UTF-8: " + ParaExibir(std::string(1, static_cast<char>(d[i])))};
            if (!CaractereXml(c))
                return NaoAdmitido(i, c);
            i += tamanho;
        }
        return std::nullopt;
    }
    // The offset in the converted text, not in the bytes read. Faults of the tree walk are placed
    // in that text, and the two are compared in ProcuraMalformacao.
    std::size_t convertido = 0;
    if (codificacao == pugi::encoding_latin1) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!CaractereXml(d[i]))
                return NaoAdmitido(convertido, d[i]);
            // ISO-8859-1 bytes are code points already. From 0x80 on they take two bytes in UTF-8:
            // after one 0xE9, i has moved by one and convertido by two.
            convertido += d[i] < 0x80 ? 1 : 2;
        }
        return std::nullopt;
    }
    // What reaches here is taken as UTF-16 or UTF-32, and as big-endian unless named
    // little-endian, so the caller must pass an encoding whose byte order is settled.
    const bool le = codificacao == pugi::encoding_utf16_le || codificacao == pugi::encoding_utf32_le;
    const std::size_t largura = codificacao == pugi::encoding_utf32_le || codificacao == pugi::encoding_utf32_be ? 4 : 2;
    const auto unidade = [&](std::size_t i) {
        std::uint32_t u = 0;
        // For "<" in UTF-16, little-endian 3C 00 shifts its bytes by 0 and 8, big-endian 00 3C by
        // 8 and 0; both give 0x3C.
        for (std::size_t k = 0; k < largura; ++k)
            u |= static_cast<std::uint32_t>(d[i + k]) << (8 * (le ? k : largura - 1 - k));
        return u;
    };
    std::size_t i = 0;
    for (; i + largura <= n;) {
        std::uint32_t c = unidade(i);
        std::size_t passo = largura;
        // A high surrogate counts as half a pair only if a low one follows. Otherwise c stays a
        // surrogate and CaractereXml refuses it just below.
        if (largura == 2 && c >= 0xD800 && c <= 0xDBFF && i + 4 <= n) {
            const std::uint32_t baixa = unidade(i + 2);
            if (baixa >= 0xDC00 && baixa <= 0xDFFF) {
                // Ten bits come from each half: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (baixa - 0xDC00);
                passo = 4;
            }
        }
        if (!CaractereXml(c))
            return NaoAdmitido(convertido, c);
        convertido += TamanhoUtf8(c);
        i += passo;
    }
    // Fewer bytes than one unit are left over, such as the last byte of a UTF-16 file with an odd
    // length.
    if (i != n)
        return TMalformacao{convertido, "o arquivo termina no meio de um caractere"};
    return std::nullopt;
}

// XML 1.0 (fifth edition) NameStartChar, without the colon, and NameChar.
bool InicioDeNome(std::uint32_t c)
{
    // The colon is missing on purpose: names are split at it first, and a colon within either half
    // must make the name invalid.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    // The breaks at 0xD7 and 0xF7 keep out the multiplication and division signs, which sit among
    // the accented letters.
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF)
        || (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D)
        || (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF)
        || (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}

bool CaractereDeNome(std::uint32_t c)
{
    return InicioDeNome(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7
        || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// ASCII in names: 2 begins one, 1 goes on one, 0 neither (the colon is
// placed apart).
constexpr std::array<unsigned char, 128> kNomeAscii = [] {
    std::array<unsigned char, 128> t{};
    for (int c = 'A'; c <= 'Z'; ++c)
        t[static_cast<std::size_t>(c)] = t[static_cast<std::size_t>(c - 'A' + 'a')] = 2;
    t['_'] = 2;
    for (int c = '0'; c <= '9'; ++c)
        t[static_cast<std::size_t>(c)] = 1;
    t['-'] = t['.'] = 1;
    return t;
}();

// A name without colons (NCName). Bytes that are not UTF-8 are left to the
// check of the characters, which names them.
bool NomeSemPrefixo(std::string_view nome)
{
    if (nome.empty())
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(nome.data());
    for (std::size_t i = 0; i < nome.size();) {
        if (p[i] < 0x80) {
            // The first character needs a 2, later ones at least a 1: "a1" passes, "1a" and "-a"
            // don't.
            if (kNomeAscii[p[i]] < (i == 0 ? 2 : 1))
                return false;
            ++i;
            continue;
        }
        const auto [c, tamanho] = Utf8(p + i, nome.size() - i);
        // Undecodable bytes are passed over one at a time. Refusing them here would hide the more
        // exact message about the encoding.
        if (c != kInvalido && !(i == 0 ? InicioDeNome(c) : CaractereDeNome(c)))
            return false;
        i += tamanho;
    }
    return true;
}

// What a byte may be in a name, as bits: none for an ASCII name
// character, 1 for any other ASCII, 2 for the colon, 4 past ASCII.
constexpr std::array<unsigned char, 256> kClasseNoNome = [] {
    // The classes are single bits so that LeNome can OR them over a whole name and decide from the
    // result, with no branch for each character.
    std::array<unsigned char, 256> t{};
    for (std::size_t c = 0; c < 256; ++c)
        t[c] = c >= 0x80 ? 4 : c == ':' ? 2 : kNomeAscii[c] ? 0 : 1;
    return t;
}();

// A QName: a name without colons, or two joined by one.
bool NomeQualificado(std::string_view nome)
{
    const std::size_t dois = nome.find(':');
    if (dois == std::string_view::npos)
        return NomeSemPrefixo(nome);
    // Only the first colon splits. In "a:b:c" the second half is "b:c", whose colon has 0 in the
    // table, so it is refused; ":a" and "a:" fail because one half is empty.
    return NomeSemPrefixo(nome.substr(0, dois)) && NomeSemPrefixo(nome.substr(dois + 1));
}

// A name as pugixml keeps it, ended by a zero: whether it is a QName, and
// its length and colon, found in the same pass. ASCII names, all but every
// name of a manifest, go through the table alone.
struct TNome {
    bool Valido;
    std::size_t Tamanho;
    // Says that a colon was seen, even when the name is not valid.
    bool ComPrefixo;
};

TNome LeNome(const char* nome)
{
    const auto* p = reinterpret_cast<const unsigned char*>(nome);
    unsigned classes = 0;
    std::size_t i = 0;
    for (; p[i]; ++i)
        classes |= kClasseNoNome[p[i]];
    const bool comPrefixo = classes & 2u;
    // Nothing but ASCII name characters, so only the first is still in question; i > 0 refuses the
    // empty name.
    if (classes == 0)
        return {i > 0 && kNomeAscii[p[0]] == 2, i, false};
    // An ASCII character that no name may hold settles the matter, whatever else is there.
    if (classes & 1u)
        return {false, i, comPrefixo};
    // Only names with a colon or with characters past ASCII pay for a second, decoding pass.
    return {NomeQualificado(std::string_view(nome, i)), i, comPrefixo};
}

std::string_view Prefixo(std::string_view nome)
{
    // An empty result means no prefix. A name such as ":a" would give the same, but
    // NomeQualificado has refused it before the walk asks.
    const std::size_t dois = nome.find(':');
    return dois == std::string_view::npos ? std::string_view() : nome.substr(0, dois);
}

std::string_view Local(std::string_view nome)
{
    const std::size_t dois = nome.find(':');
    return dois == std::string_view::npos ? nome : nome.substr(dois + 1);
}

// Folds ASCII letters alone, by hand, so the result doesn't depend on the locale.
bool IgualSemCaixa(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x) == (y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
           });
}

std::string Citado(std::string_view texto)
{
    return '"' + ParaExibir(texto) + '"';
}

// The walk over the tree, in document order; the first fault stops it.
class TConferencia {
public:
    // `referencias`: whether the document has any '&' or "]]>" at all; text
    // without either needs no look.
    TConferencia(const char* base, bool referencias) : Base(base), Referencias(referencias) {}

    bool Documento(const pugi::xml_document& documento, pugi::xml_encoding codificacao);

    // Set whenever Documento returns false; ProcuraMalformacao reads it then without testing that
    // it holds a value.
    std::optional<TMalformacao> Falha;

private:
    bool Arvore(pugi::xml_node raiz);
    bool Elemento(pugi::xml_node elemento, bool comAtributos);
    bool Atributos(pugi::xml_node elemento);
    bool Declaracao(pugi::xml_node declaracao, pugi::xml_encoding codificacao);
    bool Texto(const char* texto);
    bool ValorDeAtributo(const char* valor);
    const char* Referencia(const char* e);
    bool Comentario(pugi::xml_node comentario);
    bool Instrucao(pugi::xml_node instrucao);
    bool ComentarioOuInstrucao(pugi::xml_node n)
    {
        return n.type() == pugi::node_comment ? Comentario(n) : Instrucao(n);
    }

    // The place is a pointer difference, so onde must point into the text that starts at Base,
    // never into a copy such as a decoded value. Returns false so that a check can report and give
    // up in one statement.
    bool Falhou(const char* onde, std::string descricao)
    {
        Falha = TMalformacao{static_cast<std::size_t>(onde - Base), std::move(descricao)};
        return false;
    }

    const char* Base; // the parsed text
    const bool Referencias;
    // Holds the declarations in force at the element being visited. Each Entra in Elemento is
    // matched by one Sai in Arvore while the walk goes on.
    TEscopo Escopo;
    // Has entries only for elements with children, because a childless one is closed on the spot.
    std::vector<bool> Entrados; // of each element open in the walk, whether it entered the scope
    // Pairs of name and namespace. Atributos fills in the names with an empty namespace, and
    // Elemento then resolves those with a prefix. The names are views into the parsed text, so
    // their data() also gives the place of a fault.
    std::vector<std::pair<std::string_view, std::string_view>> Nomes; // an element's attributes, reused
};

bool TConferencia::Documento(const pugi::xml_document& documento, pugi::xml_encoding codificacao)
{
    bool raiz = false, doctype = false;
    // Text with no element at all is no document, whatever else is wrong.
    pugi::xml_node elemento = documento.first_child();
    while (elemento && elemento.type() != pugi::node_element)
        elemento = elemento.next_sibling();
    if (!elemento) {
        Falha = TMalformacao{std::nullopt, "nenhum elemento no documento"};
        return false;
    }
    for (pugi::xml_node n = documento.first_child(); n; n = n.next_sibling()) {
        switch (n.type()) {
        case pugi::node_declaration:
            // pugixml takes "<?XmL" for the declaration too; only "xml" is one,
            // and any other case of it is a name XML reserves.
            if (std::string_view(n.name()) != "xml")
                return Falhou(n.name(), "instrução de processamento com o nome reservado " + Citado(n.name()));
            // Its offset is just past "<?", after the byte order mark if any.
            if (n != documento.first_child()
                || n.name() - Base != (std::memcmp(Base, "\xEF\xBB\xBF", 3) == 0 ? 5 : 2))
                return Falhou(n.name() - 2, "a declaração XML só pode vir no início do documento");
            if (!Declaracao(n, codificacao))
                return false;
            break;
        case pugi::node_doctype:
            if (raiz || doctype)
                return Falhou(n.value(), "declaração de tipo de documento (DOCTYPE) fora do lugar: só uma, antes do "
                                         "elemento raiz");
            doctype = true;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata: {
            // Blanks are allowed there: the fault is the first other character.
            const char* t = n.value();
            // Only plain text gets its blanks skipped: a CDATA section outside the root is a fault
            // from its first character, even if it holds nothing but blanks.
            while (n.type() == pugi::node_pcdata && (*t == ' ' || *t == '\t' || *t == '\n' || *t == '\r'))
                ++t;
            return Falhou(t, "texto fora do elemento raiz");
        }
        case pugi::node_comment:
        case pugi::node_pi:
            if (!ComentarioOuInstrucao(n))
                return false;
            break;
        case pugi::node_element:
            if (raiz)
                return Falhou(n.name(), "um segundo elemento raiz, " + Citado(n.name())
                                            + ": o documento só pode ter um");
            raiz = true;
            if (!Arvore(n))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

// Goes down and up with a loop instead of recursion, so deep nesting can't exhaust the call stack.
// For <a x="1"><b/></a>: a enters the scope and pushes true, b has nothing to undo, and the climb
// back to a calls Sai, pops the entry and ends at the root.
bool TConferencia::Arvore(pugi::xml_node raiz)
{
    pugi::xml_node n = raiz;
    for (;;) {
        pugi::xml_node filho;
        switch (n.type()) {
        case pugi::node_element: {
            const bool comAtributos = n.first_attribute();
            if (!Elemento(n, comAtributos))
                return false;
            // With children, the element's scope must last until the climb returns to it, so it is
            // only noted in Entrados; without them, it is left at once.
            filho = n.first_child();
            if (filho)
                Entrados.push_back(comAtributos);
            else if (comAtributos)
                Escopo.Sai();
            break;
        }
        // CDATA falls to the default: "&" and "<" are literal in it, so there are no references to
        // check.
        case pugi::node_pcdata:
            if (Referencias && !Texto(n.value()))
                return false;
            break;
        case pugi::node_comment:
        case pugi::node_pi:
            if (!ComentarioOuInstrucao(n))
                return false;
            break;
        default:
            break;
        }
        if (filho) {
            n = filho;
            continue;
        }
        for (;;) {
            // Tested before looking for a sibling, because what follows the root belongs to the
            // loop in Documento.
            if (n == raiz)
                return true;
            if (const pugi::xml_node irmao = n.next_sibling()) {
                n = irmao;
                break;
            }
            // Climbing to the parent means that its last child is done, so its declarations go out
            // of force here.
            n = n.parent();
            if (Entrados.back())
                Escopo.Sai();
            Entrados.pop_back();
        }
    }
}

bool TConferencia::Elemento(pugi::xml_node e, bool comAtributos)
{
    const char* texto = e.name();
    const TNome lido = LeNome(texto);
    const std::string_view nome(texto, lido.Tamanho);
    if (!lido.Valido)
        return Falhou(texto, "nome de elemento inválido: " + Citado(nome));
    // The common case: with no attributes and no prefix there is no namespace to resolve. The
    // element's own value holds its first text when pugixml embeds it there, which is why it is
    // checked like a text node.
    if (!comAtributos && !lido.ComPrefixo)
        return !Referencias || Texto(e.value());
    // An element with a prefix but no attributes doesn't go through Atributos, so the previous
    // element's names must be dropped here or they would be checked again.
    Nomes.clear();
    if (comAtributos) {
        if (!Atributos(e))
            return false;
        // Comes after Atributos, so that only accepted declarations enter, and before the prefixes
        // are looked up, since an element may use a prefix that it declares itself.
        Escopo.Entra(e);
    }
    if (lido.ComPrefixo) {
        const std::string_view prefixo = Prefixo(nome);
        if (prefixo == "xmlns")
            return Falhou(nome.data(), "o prefixo xmlns não pode nomear um elemento: " + Citado(nome));
        if (!Escopo.Namespace(prefixo))
            return Falhou(nome.data(), "prefixo de namespace não declarado: " + Citado(prefixo));
    }
    // Attributes of the same local name in the same namespace, under two
    // prefixes, are the same attribute twice.
    std::size_t comPrefixo = 0;
    // Names without a prefix keep an empty namespace, as the default one doesn't apply to
    // attributes. The xmlns declarations are skipped as well.
    for (auto& [nomeDoAtributo, uri] : Nomes) {
        const std::string_view p = Prefixo(nomeDoAtributo);
        if (p.empty() || p == "xmlns")
            continue;
        const std::optional<std::string_view> ns = Escopo.Namespace(p);
        if (!ns)
            return Falhou(nomeDoAtributo.data(), "prefixo de namespace não declarado: " + Citado(p));
        uri = *ns;
        ++comPrefixo;
    }
    // It takes two prefixed attributes to clash. With a and b both bound to "u", a:x and b:x are
    // each "x" in "u", though Atributos saw two different names.
    if (comPrefixo > 1) {
        const auto repetido = [&](std::size_t i, std::size_t k) {
            return Falhou(Nomes[i].first.data(), "atributo repetido: " + Citado(Nomes[i].first) + " é "
                                                     + Citado(Nomes[k].first) + " noutro prefixo");
        };
        const auto mesmo = [&](std::size_t i, std::size_t k) {
            return !Nomes[i].second.empty() && Nomes[k].second == Nomes[i].second
                && Local(Nomes[k].first) == Local(Nomes[i].first);
        };
        if (comPrefixo <= 16) {
            for (std::size_t i = 1; i < Nomes.size(); ++i)
                for (std::size_t k = 0; k < i; ++k)
                    if (mesmo(i, k))
                        return repetido(i, k);
        } else {
            // Many: sorted by namespace and local name, the first pair found
            // is named by its later attribute.
            std::vector<std::size_t> ordem;
            for (std::size_t i = 0; i < Nomes.size(); ++i)
                if (!Nomes[i].second.empty())
                    ordem.push_back(i);
            // The index is the last key, so equal attributes stand together in document order and
            // ordem[j - 1] is the earlier of a pair.
            std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
                return std::tuple(Nomes[a].second, Local(Nomes[a].first), a)
                    < std::tuple(Nomes[b].second, Local(Nomes[b].first), b);
            });
            // The least later index wins, which is the same fault the pairwise loop would meet
            // first.
            std::optional<std::pair<std::size_t, std::size_t>> primeiro;
            for (std::size_t j = 1; j < ordem.size(); ++j)
                if (mesmo(ordem[j], ordem[j - 1]) && (!primeiro || ordem[j] < primeiro->first))
                    primeiro = std::pair(ordem[j], ordem[j - 1]);
            if (primeiro)
                return repetido(primeiro->first, primeiro->second);
        }
    }
    return !Referencias || Texto(e.value());
}

// Checks names, values and namespace declarations in document order, and looks for repeated names
// only once all are gathered; a bad value is thus reported ahead of a repetition that stands
// before it.
bool TConferencia::Atributos(pugi::xml_node e)
{
    Nomes.clear();
    for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view nome = a.name();
        if (!NomeQualificado(nome))
            return Falhou(a.name(), "nome de atributo inválido: " + Citado(nome));
        if (!ValorDeAtributo(a.value()))
            return false;
        Nomes.emplace_back(nome, std::string_view());
        // Both tests are needed: the plain "xmlns" has no colon, so its Prefixo is empty.
        if (nome != "xmlns" && Prefixo(nome) != "xmlns")
            continue;
        const std::string_view bruto = a.value();
        // The value is decoded only after ValorDeAtributo has accepted its references.
        const std::string valor = ComoEscrito(bruto) ? std::string(bruto) : ValorDoAtributo(bruto);
        const std::string_view declarado = Local(nome);
        // Must come first: Local("xmlns") is "xmlns" itself, so the next branch would take a
        // default declaration for an attempt to declare the xmlns prefix.
        if (nome == "xmlns") {
            if (valor == kNamespaceXml || valor == kNamespaceXmlns)
                return Falhou(a.name(), "o namespace " + valor + " não pode ser o padrão");
        } else if (declarado == "xmlns") {
            return Falhou(a.name(), "o prefixo xmlns não pode ser declarado");
        } else if (declarado == "xml") {
            if (valor != kNamespaceXml)
                return Falhou(a.name(), std::string("o prefixo xml só pode ser ligado a ") + kNamespaceXml);
        } else if (valor == kNamespaceXml || valor == kNamespaceXmlns) {
            // Reached only for prefixes other than xml and xmlns. The empty value is refused in
            // the branch after it, while xmlns="" is accepted, as it merely removes the default
            // namespace.
            return Falhou(a.name(), "o namespace " + valor + " não pode ser ligado a outro prefixo");
        } else if (valor.empty()) {
            return Falhou(a.name(), "o prefixo " + Citado(declarado) + " não pode ser ligado a um namespace vazio");
        }
    }
    // Repeated names: few attributes are compared pair by pair, many after
    // sorting.
    const auto repetido = [&](std::string_view nome) {
        return Falhou(nome.data(), "atributo repetido: " + Citado(nome));
    };
    // Sixteen names cost at most 120 comparisons, with nothing allocated.
    if (Nomes.size() <= 16) {
        for (std::size_t i = 1; i < Nomes.size(); ++i)
            for (std::size_t k = 0; k < i; ++k)
                if (Nomes[k].first == Nomes[i].first)
                    return repetido(Nomes[i].first);
    } else {
        // Sorted by name, then by place: the first repetition in the
        // document is the least second place of a name.
        std::vector<std::size_t> ordem(Nomes.size());
        for (std::size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = i;
        // For the names b, a, b, a the order becomes 1, 3, 0, 2. The second places are 3 and 2, so
        // the repetition reported is the b at 2, the first one a reader would meet.
        std::sort(ordem.begin(), ordem.end(), [&](std::size_t a, std::size_t b) {
            return std::pair(Nomes[a].first, a) < std::pair(Nomes[b].first, b);
        });
        std::optional<std::size_t> primeiro;
        for (std::size_t j = 1; j < ordem.size(); ++j)
            if (Nomes[ordem[j]].first == Nomes[ordem[j - 1]].first && (!primeiro || ordem[j] < *primeiro))
                primeiro = ordem[j];
        if (primeiro)
            return repetido(Nomes[*primeiro].first);
    }
    return true;
}

// Version, encoding and standalone have a fixed order. The cursor a moves on only past an
// attribute found in its turn, so whatever is out of order, repeated or unknown is still there at
// the end and is refused.
bool TConferencia::Declaracao(pugi::xml_node d, pugi::xml_encoding codificacao)
{
    const auto malformada = [&](const char* onde, const std::string& porque) {
        return Falhou(onde, "declaração XML malformada: " + porque);
    };
    pugi::xml_attribute a = d.first_attribute();
    const auto todos = [](std::string_view v, auto teste) { return std::all_of(v.begin(), v.end(), teste); };
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    const auto letra = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!a || std::string_view(a.name()) != "version")
        return malformada(d.name(), "a versão (version) vem primeiro");
    const std::string_view versao = a.value();
    // "1." and at least one digit: "1.0" and "1.1" pass, "1." is too short and "2.0" has the wrong
    // start.
    if (versao.size() < 3 || versao.compare(0, 2, "1.") != 0 || !todos(versao.substr(2), digito))
        return malformada(a.name(), "versão " + Citado(versao));
    a = a.next_attribute();
    if (a && std::string_view(a.name()) == "encoding") {
        const std::string_view nome = a.value();
        if (nome.empty() || !letra(nome[0])
            || !todos(nome, [&](char c) { return letra(c) || digito(c) || c == '.' || c == '_' || c == '-'; }))
            return malformada(a.name(), "codificação " + Citado(nome));
        const char* lida = nullptr;
        bool igual = false;
        switch (codificacao) {
        case pugi::encoding_utf8:
            lida = "UTF-8";
            igual = IgualSemCaixa(nome, "UTF-8");
            break;
        case pugi::encoding_latin1:
            lida = "ISO-8859-1";
            igual = true; // the parse chose it for this name
            break;
        case pugi::encoding_utf16_le:
        case pugi::encoding_utf16_be:
            lida = "UTF-16";
            // Only the first six characters are compared, so "UTF-16LE" matches as well as
            // "UTF-16".
            igual = IgualSemCaixa(nome.substr(0, 6), "UTF-16");
            break;
        default:
            lida = "UTF-32";
            igual = IgualSemCaixa(nome.substr(0, 6), "UTF-32");
            break;
        }
        if (!igual) {
            // Separates two faults: an encoding that can be read but isn't the one the file is in,
            // such as "UTF-16" in a UTF-8 file, and a name that isn't supported.
            const bool conhecida = IgualSemCaixa(nome, "UTF-8") || IgualSemCaixa(nome.substr(0, 6), "UTF-16")
                || IgualSemCaixa(nome.substr(0, 6), "UTF-32");
            if (!conhecida)
                return Falhou(a.name(), "codificação não suportada: " + Citado(nome)
                                            + " (lê-se UTF-8, UTF-16, UTF-32 e ISO-8859-1)");
            return Falhou(a.name(), "a codificação declarada, " + Citado(nome) + ", não é a do arquivo (" + lida + ")");
        }
        a = a.next_attribute();
    }
    if (a && std::string_view(a.name()) == "standalone") {
        const std::string_view v = a.value();
        if (v != "yes" && v != "no")
            return malformada(a.name(), "standalone " + Citado(v) + " (yes ou no)");
        a = a.next_attribute();
    }
    if (a)
        return malformada(a.name(), "não admite " + Citado(a.name()) + " ali");
    return true;
}

// Bytes that end a run of plain text: the end, '&', ']' (in text) and '<'
// (in an attribute's value).
constexpr std::array<unsigned char, 256> kParadas = [] {
    // The terminating zero is a stop too; without it Parada would run past the end of the text.
    std::array<unsigned char, 256> t{};
    t[0] = t['&'] = t[']'] = t['<'] = 1;
    return t;
}();

const char* Parada(const char* p)
{
    while (!kParadas[static_cast<unsigned char>(*p)])
        ++p;
    return p;
}

bool TConferencia::Texto(const char* t)
{
    // Each turn leaves p past the character it stopped at, or returns; otherwise Parada would give
    // the same place again and the loop wouldn't end.
    for (const char* p = Parada(t); *p; p = Parada(p)) {
        if (*p == '&') {
            p = Referencia(p);
            if (!p)
                return false;
        } else if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
            return Falhou(p, "\"]]>\" no texto: fora de uma seção CDATA o XML não o admite");
        } else {
            ++p; // a lone ']', or '<' that pugixml never leaves in text
        }
    }
    return true;
}

bool TConferencia::ValorDeAtributo(const char* v)
{
    for (const char* p = Parada(v); *p; p = Parada(p)) {
        if (*p == '<')
            return Falhou(p, "\"<\" no valor de um atributo (escreva &lt;)");
        // The table is shared with Texto, where "]" may begin "]]>". In an attribute's value it is
        // ordinary.
        if (*p == ']') {
            ++p;
            continue;
        }
        p = Referencia(p);
        if (!p)
            return false;
    }
    return true;
}

// The reference at e ('&'): where the text goes on after it, or nothing
// when it is not one the document can hold.
const char* TConferencia::Referencia(const char* e)
{
    const char* p = e + 1;
    if (*p == '#') {
        ++p;
        const TNumeroDeReferencia n = NumeroDeReferencia(std::string_view(p, std::strlen(p)));
        const auto c = static_cast<std::uint32_t>(n.Valor);
        p += n.Tamanho;
        // The semicolon must follow the digits directly: "&#65;" passes, "&#;" and "&#65 ;" don't.
        if (!n.ComDigitos || *p != ';') {
            Falhou(e, "referência de caractere malformada");
            return nullptr;
        }
        if (!CaractereXml(c)) {
            Falhou(e, "referência a um caractere que o XML não admite: "
                          + (c > 0x10FFFF ? std::string("além de U+10FFFF") : CodigoUnicode(c)));
            return nullptr;
        }
        return p + 1;
    }
    // The next semicolon may be far away and unrelated. In "a & b; c" the name would be " b",
    // whose blank makes it invalid, so the fault reported is the loose "&" and not an unknown
    // entity.
    const char* fim = std::strchr(p, ';');
    const std::string_view nome = fim ? std::string_view(p, static_cast<std::size_t>(fim - p)) : std::string_view();
    if (!fim || !NomeQualificado(nome)) {
        Falhou(e, "\"&\" que não começa uma referência (escreva &amp;)");
        return nullptr;
    }
    // Entities declared in a DOCTYPE are refused as well: only these five names pass.
    if (nome != "lt" && nome != "gt" && nome != "amp" && nome != "apos" && nome != "quot") {
        Falhou(e, "referência à entidade &" + ParaExibir(nome)
                      + ";: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas");
        return nullptr;
    }
    return fim + 1;
}

bool TConferencia::Comentario(pugi::xml_node c)
{
    const std::string_view texto = c.value();
    const std::size_t traco = texto.find("--");
    if (traco != std::string_view::npos)
        return Falhou(c.value() + traco, "\"--\" dentro de um comentário");
    // The hyphen would join the closing "-->". A single one at the end isn't seen by the search
    // for "--", so it is tested apart.
    if (!texto.empty() && texto.back() == '-')
        return Falhou(c.value() + texto.size() - 1, "comentário terminado em \"--->\"");
    return true;
}

bool TConferencia::Instrucao(pugi::xml_node pi)
{
    const std::string_view nome = pi.name();
    if (!NomeSemPrefixo(nome))
        return Falhou(pi.name(), "nome inválido de instrução de processamento: " + Citado(nome));
    // Reserved in any case of letters, but only as the whole name: "xml-stylesheet" passes.
    if (IgualSemCaixa(nome, "xml"))
        return Falhou(pi.name(), "instrução de processamento com o nome reservado " + Citado(nome));
    return true;
}

// The start of the parsed text, from any node that points into it.
const char* InicioDoTexto(const pugi::xml_document& documento)
{
    // Goes on to the next node when pugixml can give no offset for one, which it shows with a
    // negative number.
    for (pugi::xml_node n = documento.first_child(); n; n = n.next_sibling()) {
        const std::ptrdiff_t d = n.offset_debug();
        if (d < 0)
            continue;
        const bool peloNome = n.type() == pugi::node_element || n.type() == pugi::node_declaration
            || n.type() == pugi::node_pi;
        // offset_debug measures from the name in nodes that have one and from the value in the
        // others, so the same pointer must be used here. A declaration at the very start has its
        // name at offset 2, and name() - 2 is the start of the text.
        return (peloNome ? n.name() : n.value()) - d;
    }
    return nullptr;
}

} // namespace

std::optional<TMalformacao> ProcuraMalformacao(const pugi::xml_document& documento, const char* dados,
                                               std::size_t tamanho, pugi::xml_encoding codificacao)
{
    // Every fault found here carries an offset, which the comparison at the end relies on when it
    // reads it untested.
    std::optional<TMalformacao> caractere
        = ConfereCaracteres(reinterpret_cast<const unsigned char*>(dados), tamanho, codificacao);
    const char* base = InicioDoTexto(documento);
    // With no node to measure from, the tree can't be walked; a bad character, if there is one,
    // explains more than the lack of an element.
    if (!base)
        return caractere ? caractere : TMalformacao{std::nullopt, "nenhum elemento no documento"};
    // UTF-8 as read is the parsed text: looked at once, whole.
    const std::string_view bytes(dados, tamanho);
    // Other encodings are assumed to hold references, because searching the raw bytes says nothing
    // certain about the converted text. The cost is only a longer walk.
    const bool referencias = codificacao != pugi::encoding_utf8 || bytes.find('&') != std::string_view::npos
        || bytes.find("]]>") != std::string_view::npos;
    TConferencia conferencia(base, referencias);
    if (conferencia.Documento(documento, codificacao))
        return caractere;
    // The first in the document of the two.
    if (caractere && (!conferencia.Falha->Deslocamento || *caractere->Deslocamento <= *conferencia.Falha->Deslocamento))
        return caractere;
    // The tree's fault stands only if it comes strictly before the bad character. One without an
    // offset, as when there is no element, gives way to the character.
    return conferencia.Falha;
}
