/*
 * Validates one XML element against a schema built into the program and turns each complaint of
 * libxml2 into a fault with a path, a line and a Portuguese explanation. Valida takes the compiled
 * schema from Compilado, which has Compila build it on first use with Carregador serving the files
 * by name. During validation libxml2 calls AoErro for each complaint. It sorts out the unsigned
 * draft and repeated complaints, then uses Caminho and Explica to fill the result. A TColeta on
 * Valida's stack links those calls, so nothing but the compiled schemas outlives a validation.
 */
#include "esquema/Esquemas.h"

#include "esquema/Embutidos.h"
#include "xml/Documento.h"

#include <libxml/parserInternals.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

#include <array>
#include <cstring>
#include <mutex>

namespace {

// Compared both with the namespace of nodes and with message text, where libxml2 writes a name as
// {namespace}local.
constexpr const char* kAssinatura = "http://www.w3.org/2000/09/xmldsig#";

const TEsquemaEmbutido* Embutido(std::string_view nome)
{
    // Only the part after the last slash of either kind counts, so "a/b/x.xsd" finds "x.xsd". The
    // embedded files must therefore have distinct base names. The comparison is exact, case
    // included.
    const std::size_t barra = nome.find_last_of("/\\");
    if (barra != std::string_view::npos)
        nome = nome.substr(barra + 1);
    for (std::size_t i = 0; i < kQuantosEsquemasEmbutidos; ++i)
        if (nome == kEsquemasEmbutidos[i].Nome)
            return &kEsquemasEmbutidos[i];
    return nullptr;
}

// While a schema compiles, every file it includes or imports comes from the
// package carried in the build; nothing else is ever read.
xmlParserInputPtr Carregador(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    const TEsquemaEmbutido* e = url ? Embutido(url) : nullptr;
    if (!e)
        return nullptr;
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateMem(e->Texto, static_cast<int>(e->Tamanho), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr entrada = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    // Once made, the stream owns the buffer; the buffer is freed here only when there is no
    // stream.
    if (!entrada) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // A stream made from memory has no name of its own, and relative schema locations are resolved
    // against this one. It must be a copy from libxml2's allocator, because the library frees it
    // with the stream.
    entrada->filename = reinterpret_cast<char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(e->Nome)));
    return entrada;
}

// Given to the schema parser so that compile complaints are not printed to standard error. A
// failed compilation then shows only as a null schema.
void Ignora(void*, xmlErrorPtr) {}

// The events' details, each in a schema of its own: one schema that
// includes them all, so a detEvento's group is validated by its name.
constexpr const char* kEventos =
    "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' xmlns='http://www.portalfiscal.inf.br/mdfe' "
    "targetNamespace='http://www.portalfiscal.inf.br/mdfe' elementFormDefault='qualified'>"
    "<xs:include schemaLocation='evCancMDFe_v3.00.xsd'/><xs:include schemaLocation='evEncMDFe_v3.00.xsd'/>"
    "<xs:include schemaLocation='evIncCondutorMDFe_v3.00.xsd'/><xs:include schemaLocation='evInclusaoDFeMDFe_v3.00.xsd'/>"
    "<xs:include schemaLocation='evPagtoOperMDFe_v3.00.xsd'/><xs:include schemaLocation='evConfirmaServMDFe_v3.00.xsd'/>"
    "<xs:include schemaLocation='evAlteracaoPagtoServMDFe_v3.00.xsd'/></xs:schema>";

xmlSchemaPtr Compila(TEsquema e)
{
    // The loader is the library's, for the whole process: set only while a
    // schema compiles, one at a time.
    static std::mutex trava;
    const std::lock_guard<std::mutex> l(trava);
    const xmlExternalEntityLoader anterior = xmlGetExternalEntityLoader();
    xmlSetExternalEntityLoader(Carregador);
    xmlSchemaParserCtxtPtr p = nullptr;
    switch (e) {
    // These names are not paths on disk: the parser asks the current loader for them, and
    // Carregador answers from the embedded table. The event schema alone starts from a string in
    // memory, though its includes take the same way.
    case TEsquema::Mdfe: p = xmlSchemaNewParserCtxt("mdfe_v3.00.xsd"); break;
    case TEsquema::Rodoviario: p = xmlSchemaNewParserCtxt("mdfeModalRodoviario_v3.00.xsd"); break;
    case TEsquema::Aereo: p = xmlSchemaNewParserCtxt("mdfeModalAereo_v3.00.xsd"); break;
    case TEsquema::Aquaviario: p = xmlSchemaNewParserCtxt("mdfeModalAquaviario_v3.00.xsd"); break;
    case TEsquema::Ferroviario: p = xmlSchemaNewParserCtxt("mdfeModalFerroviario_v3.00.xsd"); break;
    case TEsquema::Evento: p = xmlSchemaNewMemParserCtxt(kEventos, static_cast<int>(std::strlen(kEventos))); break;
    }
    xmlSchemaPtr esquema = nullptr;
    if (p) {
        xmlSchemaSetParserStructuredErrors(p, Ignora, nullptr);
        esquema = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
    }
    // The previous loader must come back on every way out, so keep early returns out of the
    // stretch above.
    xmlSetExternalEntityLoader(anterior);
    return esquema;
}

// The enum value is the index, so both arrays must grow with TEsquema. A null from a failed
// compilation is kept as well, and later calls return it without trying again. Two different
// schemas may reach their first use at once, which is why Compila still needs its own lock.
xmlSchemaPtr Compilado(TEsquema e)
{
    // Kept for the life of the process, as the program's own tables are.
    static std::array<std::once_flag, 6> vez;
    static std::array<xmlSchemaPtr, 6> esquemas{};
    const auto i = static_cast<std::size_t>(e);
    std::call_once(vez[i], [&] { esquemas[i] = Compila(e); });
    return esquemas[i];
}

// The local name, without prefix, as a view into the tree; it must not outlive the node.
std::string_view Nome(const xmlNode* n)
{
    return reinterpret_cast<const char*>(n->name);
}

// Namespaces match when they are the same object, both absent, or equal in address. The type is
// tested first because siblings include text and comments.
bool MesmoNome(const xmlNode* a, const xmlNode* b)
{
    return a->type == XML_ELEMENT_NODE && Nome(a) == Nome(b)
        && (a->ns == b->ns || (a->ns && b->ns && xmlStrEqual(a->ns->href, b->ns->href)));
}

// Climbs from the node to the root, putting each step in front of the last. A step gets a
// position, counted from 1, only if a sibling shares its name: the second of three gives antes = 1
// and so "[2]", while an only child has no brackets. Null gives an empty path.
std::string Caminho(const xmlNode* n)
{
    if (!n)
        return "";
    if (n->type == XML_ATTRIBUTE_NODE)
        return Caminho(n->parent) + "/@" + std::string(Nome(n));
    std::string c;
    for (; n && n->type == XML_ELEMENT_NODE; n = n->parent) {
        std::size_t antes = 0;
        bool outros = false;
        for (const xmlNode* s = n->prev; s; s = s->prev)
            antes += MesmoNome(s, n);
        // Later siblings matter only for the first of a group, where antes is 0 but "[1]" is still
        // needed.
        for (const xmlNode* s = n->next; s && !outros; s = s->next)
            outros = MesmoNome(s, n);
        std::string passo = "/" + std::string(Nome(n));
        if (antes > 0 || outros)
            passo += "[" + std::to_string(antes + 1) + "]";
        c.insert(0, passo);
    }
    return c;
}

// Looks at direct children only. If a Signature is there, even out of place, AoErro keeps the
// complaint as an ordinary fault.
bool TemAssinatura(const xmlNode* mdfe)
{
    for (const xmlNode* n = mdfe->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && LocalEm(n, kAssinatura) == "Signature")
            return true;
    return false;
}

// The text between `antes` and the next `depois` from `de` on; empty when
// either is missing.
std::string_view Entre(std::string_view t, std::string_view antes, std::string_view depois,
                       std::size_t de = 0)
{
    const std::size_t a = t.find(antes, de);
    if (a == std::string_view::npos)
        return {};
    const std::size_t inicio = a + antes.size();
    const std::size_t b = t.find(depois, inicio);
    // The result is a view into t, so t must outlive it.
    return b == std::string_view::npos ? std::string_view{} : t.substr(inicio, b - inicio);
}

// The validator's list of expected elements ("Expected is ( {ns}a, {ns}b
// )."), without their namespaces: " a, b".
std::string Esperados(std::string_view r)
{
    std::string_view t = Entre(r, "Expected is", ").");
    // Skips any words between "Expected is" and the parenthesis, as in "Expected is one of ( ".
    const std::size_t abre = t.find('(');
    if (abre == std::string_view::npos)
        return "";
    t = t.substr(abre + 1);
    // Only the end is trimmed. The leading space stays, since Explica joins the list straight onto
    // its sentence.
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    std::string s;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '{') {
            const std::size_t fim = t.find('}', i);
            if (fim != std::string_view::npos) {
                // Jumps to the closing brace, and the loop's own step then passes it. A brace that
                // is never closed is copied as text.
                i = fim;
                continue;
            }
        }
        s += t[i];
    }
    return s;
}

struct TColeta {
    TEsquema Esquema;
    TValidacao* Validacao;
    // Only compared, never dereferenced.
    const void* UltimoNo = nullptr;
};

void AoErro(void* dados, xmlErrorPtr erro)
{
    auto& coleta = *static_cast<TColeta*>(dados);
    TValidacao& v = *coleta.Validacao;
    std::string texto = erro->message ? erro->message : "";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' '))
        texto.pop_back();
    const auto* no = static_cast<const xmlNode*>(erro->node);
    // The unsigned draft: the one complaint the schema has about it is the
    // missing signature.
    if (coleta.Esquema == TEsquema::Mdfe && no && no->type == XML_ELEMENT_NODE && Nome(no) == "MDFe"
        && texto.find("Missing child element(s)") != std::string::npos
        && texto.find(std::string("{") + kAssinatura + "}Signature") != std::string::npos && !TemAssinatura(no)) {
        // Tested before the limit on faults, so a draft is recognised even when the list is
        // already full.
        v.SemAssinatura = true;
        return;
    }
    // A value refused by a facet is refused again as a value of its type:
    // one fault, said once.
    const bool repetido = no && no == coleta.UltimoNo && texto.find("is not a valid value of the") != std::string::npos;
    // Updated before both returns below, so the second complaint about a value is dropped even
    // when the first was only counted in Omitidos.
    coleta.UltimoNo = no;
    if (repetido)
        return;
    if (v.Erros.size() >= kMaisErrosDeEsquema) {
        ++v.Omitidos;
        return;
    }
    TErroDeEsquema e;
    e.Caminho = Caminho(no);
    // An attribute's fault is reported on its element.
    const std::string_view atributo = Entre(texto, ", attribute '", "'");
    if (!atributo.empty() && no && no->type == XML_ELEMENT_NODE)
        e.Caminho += "/@" + std::string(atributo);
    // The validator's line comes first, then the node's own, then 0 when there is no node.
    e.Linha = erro->line > 0 ? static_cast<std::size_t>(erro->line) : no ? LinhaDe(no) : 0;
    e.Explicacao = Explica(texto);
    // The validator quotes the value whole, however long.
    constexpr std::size_t kMaisBiblioteca = 1000;
    // A UTF-8 character takes at most four bytes, so the first 4000 bytes are enough for 1000
    // characters.
    e.Biblioteca = Caracteres(texto) > kMaisBiblioteca ? Cortado(texto.substr(0, 4 * kMaisBiblioteca), texto.size()) : texto;
    v.Erros.push_back(std::move(e));
}

} // namespace

std::optional<TEsquema> EsquemaDoModal(std::string_view modal)
{
    // Codes match exactly: "01" or an empty string gives no schema.
    if (modal == "1")
        return TEsquema::Rodoviario;
    if (modal == "2")
        return TEsquema::Aereo;
    if (modal == "3")
        return TEsquema::Aquaviario;
    if (modal == "4")
        return TEsquema::Ferroviario;
    return std::nullopt;
}

// Drops the prefix up to the first "': " and recognises the rest by fixed English phrases of
// libxml2. The order matters: the named facets come before the general "[facet '" test, which
// would otherwise take them. An unknown message ends in the general sentence, so the result is
// never empty.
std::string Explica(std::string_view m)
{
    // After "Element '…'" (and ", attribute '…'"), what is wrong.
    std::string_view atributo = Entre(m, ", attribute '", "'");
    const std::size_t dois = m.find("': ");
    std::string_view r = dois == std::string_view::npos ? m : m.substr(dois + 3);
    const std::string onde = atributo.empty() ? "" : " no atributo " + std::string(atributo);
    const std::string valor = Limitado(Entre(r, "The value '", "'"));
    if (r.find("[facet 'pattern']") != std::string_view::npos)
        return "o valor \"" + valor + "\"" + onde + " não segue o formato que o leiaute exige (" +
            std::string(Entre(r, "the pattern '", "'.")) + ")";
    if (r.find("[facet 'enumeration']") != std::string_view::npos)
        return "o valor \"" + valor + "\"" + onde + " não é um dos que o leiaute admite: " +
            std::string(Entre(r, "the set {", "}"));
    // Length messages give the size, not the value. "a length of '61'" with "maximum length of
    // '60'" becomes "tem 61 caracteres; o leiaute admite no máximo 60".
    if (r.find("[facet 'maxLength']") != std::string_view::npos)
        return "o valor" + onde + " tem " + std::string(Entre(r, "a length of '", "'")) +
            " caracteres; o leiaute admite no máximo " + std::string(Entre(r, "maximum length of '", "'"));
    if (r.find("[facet 'minLength']") != std::string_view::npos)
        return "o valor" + onde + " tem " + std::string(Entre(r, "a length of '", "'")) +
            " caracteres; o leiaute exige ao menos " + std::string(Entre(r, "minimum length of '", "'"));
    if (r.find("[facet 'length']") != std::string_view::npos)
        return "o valor" + onde + " tem " + std::string(Entre(r, "a length of '", "'")) +
            " caracteres; o leiaute exige exatamente " + std::string(Entre(r, "length of '", "'", r.find("exact")));
    if (r.find("[facet '") != std::string_view::npos)
        return "o valor \"" + valor + "\"" + onde + " está fora do que o leiaute admite (" +
            std::string(Entre(r, "[facet '", "'")) + ")";
    if (r.find("is not a valid value of") != std::string_view::npos)
        return "o valor \"" + Limitado(Entre(r, "'", "'")) + "\"" + onde + " não é válido para este campo";
    if (r.find("This element is not expected.") != std::string_view::npos) {
        const std::string esperados = Esperados(r);
        return esperados.empty() ? "o elemento não é esperado aqui: o leiaute não o tem nesta posição"
                                 : "o elemento não é esperado aqui: o leiaute espera" + esperados + " nesta posição";
    }
    if (r.find("Missing child element(s).") != std::string_view::npos)
        return "falta um elemento que o leiaute exige aqui:" + Esperados(r);
    // Here the attribute is named in the body of the message, not in its prefix, so it is read
    // from r.
    if (r.find("is required but missing") != std::string_view::npos)
        return "falta o atributo " + std::string(Entre(r, "attribute '", "'")) + ", que o leiaute exige";
    // The attribute test keeps out the complaints about character and element content, which also
    // say "is not allowed" and are handled below.
    if (r.find("is not allowed") != std::string_view::npos && !atributo.empty())
        return "o atributo " + std::string(atributo) + " não é admitido aqui";
    if (r.find("Character content other than whitespace is not allowed") != std::string_view::npos)
        return "texto onde o leiaute só admite elementos";
    if (r.find("Element content is not allowed") != std::string_view::npos)
        return "elementos dentro de um campo que o leiaute quer só com texto";
    if (r.find("No matching global declaration") != std::string_view::npos)
        return "o elemento não é o que o leiaute espera (o nome ou o namespace)";
    return "o conteúdo não segue o leiaute";
}

TValidacao Valida(TEsquema esquema, const xmlNode* elemento)
{
    IniciaXml();
    TValidacao v;
    // What stops the validation is said as its fault, never as a pass.
    const auto impedida = [&](const char* porque) {
        v.Erros.push_back({Caminho(elemento), 0, "", porque});
        return v;
    };
    xmlSchemaPtr compilado = Compilado(esquema);
    if (!compilado)
        return impedida("o esquema do leiaute não pôde ser compilado: uma falha deste programa");
    TColeta coleta{esquema, &v};
    xmlSchemaValidCtxtPtr c = xmlSchemaNewValidCtxt(compilado);
    if (!c)
        return impedida("memória insuficiente para validar o documento");
    // The handler must be set before validating, as v is filled only through it. It keeps the
    // address of coleta, which points to v, so both must outlive the context.
    xmlSchemaSetValidStructuredErrors(c, AoErro, &coleta);
    xmlSchemaValidateOneElement(c, const_cast<xmlNodePtr>(elemento));
    // Frees the context alone; the compiled schema is shared with later validations.
    xmlSchemaFreeValidCtxt(c);
    return v;
}
