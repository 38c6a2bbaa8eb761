#include "xml/Documento.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <cfenv>
#include <cstring>
#include <mutex>
#include <tuple>
#include <utility>

namespace {

// What one parse learns beside the tree: the first fault the library
// reports, or one of ours, and the memory the tree has taken so far.
struct TEstado {
    std::size_t Restante = kMemoriaDaLeitura;
    std::optional<TMensagem> Falha;
    bool Codificacao = false; // the fault is the declared encoding
    bool Malformado = true; // false where the document is refused for its size alone
    std::size_t Linha = 0, Coluna = 0;
    startElementNsSAX2Func Abre = nullptr;
    charactersSAXFunc Texto = nullptr;
    cdataBlockSAXFunc Cdata = nullptr;
    commentSAXFunc Comentario = nullptr;
    processingInstructionSAXFunc Instrucao = nullptr;
    startDocumentSAXFunc Inicio = nullptr;
};

TEstado& Estado(void* ctx)
{
    return *static_cast<TEstado*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// Our own refusal, at the parser's place, and the parse stopped there.
void Recusa(xmlParserCtxtPtr ctxt, TMensagem motivo, std::size_t recuo = 0)
{
    TEstado& e = Estado(ctxt);
    if (!e.Falha) {
        e.Falha = std::move(motivo);
        if (ctxt->input) {
            e.Linha = static_cast<std::size_t>(ctxt->input->line);
            const auto coluna = static_cast<std::size_t>(ctxt->input->col);
            e.Coluna = coluna > recuo ? coluna - recuo : 1;
        }
    }
    xmlStopParser(ctxt);
}

// Each part of the tree charged as it is made: a node, its name's and
// text's bytes. Nothing is credited back, as the tree frees nothing before
// the parse ends.
void Cobra(void* ctx, std::size_t bytes)
{
    TEstado& e = Estado(ctx);
    if (bytes <= e.Restante) {
        e.Restante -= bytes;
        return;
    }
    e.Restante = 0;
    if (!e.Falha)
        e.Malformado = false;
    Recusa(static_cast<xmlParserCtxtPtr>(ctx),
           TMensagem("o documento pediria mais de " + std::to_string(kMemoriaDaLeitura / (1024 * 1024))
                     + " MiB de memória para ser lido: elementos demais para um documento fiscal"));
}

constexpr std::size_t kNo = sizeof(xmlNode) + 16;

void AoAbrir(void* ctx, const xmlChar* local, const xmlChar* prefixo, const xmlChar* uri, int nNamespaces,
             const xmlChar** namespaces, int nAtributos, int nPadrao, const xmlChar** atributos)
{
    std::size_t custo = kNo + static_cast<std::size_t>(nNamespaces) * (sizeof(xmlNs) + 16);
    for (int i = 0; i < nAtributos; ++i)
        custo += sizeof(xmlAttr) + kNo + static_cast<std::size_t>(atributos[5 * i + 4] - atributos[5 * i + 3]);
    Cobra(ctx, custo);
    TEstado& e = Estado(ctx);
    if (!e.Falha)
        e.Abre(ctx, local, prefixo, uri, nNamespaces, namespaces, nAtributos, nPadrao, atributos);
}

void AoTexto(void* ctx, const xmlChar* t, int n)
{
    Cobra(ctx, kNo + static_cast<std::size_t>(n));
    TEstado& e = Estado(ctx);
    if (!e.Falha)
        e.Texto(ctx, t, n);
}

void AoCdata(void* ctx, const xmlChar* t, int n)
{
    Cobra(ctx, kNo + static_cast<std::size_t>(n));
    TEstado& e = Estado(ctx);
    if (!e.Falha)
        e.Cdata(ctx, t, n);
}

void AoComentario(void* ctx, const xmlChar* t)
{
    Cobra(ctx, kNo + std::strlen(reinterpret_cast<const char*>(t)));
    TEstado& e = Estado(ctx);
    if (!e.Falha)
        e.Comentario(ctx, t);
}

void AoInstrucao(void* ctx, const xmlChar* alvo, const xmlChar* dados)
{
    Cobra(ctx, kNo + (dados ? std::strlen(reinterpret_cast<const char*>(dados)) : 0));
    TEstado& e = Estado(ctx);
    if (!e.Falha)
        e.Instrucao(ctx, alvo, dados);
}

constexpr const char* kCodificacoes = " (lê-se UTF-8, UTF-16, ISO-8859-1 e US-ASCII)";

// The encodings every build reads alike, whatever the machine converts
// besides: the library's own.
bool CodificacaoPropria(const char* nome)
{
    switch (xmlParseCharEncoding(nome)) {
    case XML_CHAR_ENCODING_UTF8:
    case XML_CHAR_ENCODING_UTF16LE:
    case XML_CHAR_ENCODING_UTF16BE:
    case XML_CHAR_ENCODING_8859_1:
    case XML_CHAR_ENCODING_ASCII: return true;
    default: return false;
    }
}

void AoComecar(void* ctx)
{
    auto* ctxt = static_cast<xmlParserCtxtPtr>(ctx);
    const xmlChar* declarada = ctxt->input && ctxt->input->encoding ? ctxt->input->encoding : ctxt->encoding;
    if (declarada && !CodificacaoPropria(reinterpret_cast<const char*>(declarada))) {
        TMensagem m("codificação não suportada: ");
        m.Citando(Limitado(reinterpret_cast<const char*>(declarada)));
        m += kCodificacoes;
        Recusa(ctxt, std::move(m));
        Estado(ctx).Codificacao = true;
        return;
    }
    Estado(ctx).Inicio(ctx);
}

// A reference to an entity other than XML's five (those never reach
// here): a fiscal document has none, and none is ever expanded. Inside the
// DOCTYPE the library only asks whether a name is declared yet.
xmlEntityPtr AoPedirEntidade(void* ctx, const xmlChar* nome, char marca)
{
    if (static_cast<xmlParserCtxtPtr>(ctx)->inSubset != 0)
        return marca == '&' ? xmlSAX2GetEntity(ctx, nome) : xmlSAX2GetParameterEntity(ctx, nome);
    TMensagem m(std::string("referência à entidade ") + marca);
    m.Mostrando(Limitado(reinterpret_cast<const char*>(nome)));
    m += ";: só as do XML (&lt; &gt; &amp; &apos; &quot;) são lidas";
    Recusa(static_cast<xmlParserCtxtPtr>(ctx), std::move(m),
           Caracteres(reinterpret_cast<const char*>(nome)) + 2);
    return nullptr;
}

xmlEntityPtr AoPedirEntidadeGeral(void* ctx, const xmlChar* nome)
{
    return AoPedirEntidade(ctx, nome, '&');
}

xmlEntityPtr AoPedirEntidadeDeParametro(void* ctx, const xmlChar* nome)
{
    return AoPedirEntidade(ctx, nome, '%');
}

// The library's words for its most common faults, said in Portuguese; its
// own message follows in brackets.
const char* Descricao(int codigo)
{
    switch (codigo) {
    case XML_ERR_DOCUMENT_EMPTY: return "falta o elemento raiz, ou há texto antes dele";
    case XML_ERR_DOCUMENT_START:
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_EXTRA_CONTENT: return "conteúdo fora do elemento raiz: o documento é um só elemento";
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_CHARREF: return "referência a um caractere que o XML não admite";
    case XML_ERR_INVALID_CHAR: return "caractere que o XML não admite, ou bytes que não são da codificação";
    case XML_ERR_INVALID_ENCODING: return "bytes que não são da codificação do documento";
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING: return "codificação não suportada";
    case XML_ERR_ENTITYREF_SEMICOL_MISSING:
    case XML_ERR_ENTITYREF_NO_NAME: return "\"&\" que não começa uma referência (escreva &amp;)";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY: return "referência a uma entidade não declarada";
    case XML_ERR_LT_IN_ATTRIBUTE: return "\"<\" no valor de um atributo (escreva &lt;)";
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_NS_ERR_ATTRIBUTE_REDEFINED: return "atributo repetido";
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED: return "atributo malformado";
    case XML_ERR_HYPHEN_IN_COMMENT:
    case XML_ERR_COMMENT_NOT_FINISHED: return "comentário malformado";
    case XML_ERR_MISPLACED_CDATA_END: return "\"]]>\" no texto: fora de uma seção CDATA o XML não o admite";
    case XML_ERR_CDATA_NOT_FINISHED: return "seção CDATA não terminada";
    case XML_ERR_RESERVED_XML_NAME:
        return "nome reservado \"xml\" (em qualquer caixa): a declaração XML só pode vir no início do documento";
    case XML_ERR_PI_NOT_STARTED:
    case XML_ERR_PI_NOT_FINISHED: return "instrução de processamento malformada";
    case XML_ERR_XMLDECL_NOT_STARTED:
    case XML_ERR_XMLDECL_NOT_FINISHED:
    case XML_ERR_VERSION_MISSING:
    case XML_ERR_UNKNOWN_VERSION:
    case XML_ERR_STANDALONE_VALUE:
    case XML_ERR_ENCODING_NAME:
    case XML_ERR_MISSING_ENCODING: return "declaração XML malformada";
    case XML_ERR_DOCTYPE_NOT_FINISHED: return "declaração de tipo de documento (DOCTYPE) malformada";
    case XML_ERR_NAME_REQUIRED: return "nome que falta ou inválido (um \"&\" solto? escreva &amp;)";
    case XML_ERR_TAG_NAME_MISMATCH:
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED: return "marca de fechamento não corresponde à de abertura, ou falta";
    case XML_ERR_GT_REQUIRED:
    case XML_ERR_SPACE_REQUIRED:
    case XML_ERR_EQUAL_REQUIRED: return "marca de abertura malformada";
    case XML_ERR_INTERNAL_ERROR: return "aninhamento ou tamanho além do que se lê";
    case XML_ERR_NO_MEMORY: return "memória insuficiente";
    case XML_ERR_NAME_TOO_LONG: return "nome longo demais";
    case XML_NS_ERR_UNDEFINED_NAMESPACE: return "prefixo de namespace não declarado";
    case XML_NS_ERR_QNAME: return "nome inválido para os namespaces do XML";
    case XML_NS_ERR_XML_NAMESPACE: return "declaração de namespace que o XML não admite";
    case XML_ERR_NS_DECL_ERROR: return "declaração de namespace malformada";
    default: return "erro de sintaxe";
    }
}

void AoErro(void* ctx, xmlErrorPtr erro)
{
    // Warnings (a namespace name that is not an absolute URI, an unknown
    // 1.x version) say nothing of well-formedness.
    if (erro->level < XML_ERR_ERROR || erro->code == XML_WAR_NS_URI || erro->code == XML_WAR_NS_URI_RELATIVE)
        return;
    TEstado& e = Estado(ctx);
    if (e.Falha)
        return;
    std::string texto = erro->message ? erro->message : "";
    while (!texto.empty() && (texto.back() == '\n' || texto.back() == ' '))
        texto.pop_back();
    for (char& c : texto)
        if (c == '\n')
            c = ' ';
    TMensagem m(Descricao(erro->code));
    if (erro->code == XML_ERR_NO_MEMORY && texto.find("huge text node") != std::string::npos) {
        // The library's bound on one text, not the machine's memory.
        m = TMensagem("um texto de mais de 10.000.000 bytes num só elemento: nenhum campo de um documento fiscal "
                      "tem tanto");
    } else if (erro->code == XML_ERR_UNSUPPORTED_ENCODING || erro->code == XML_ERR_UNKNOWN_ENCODING) {
        if (erro->str1) {
            m += ": ";
            m.Citando(Limitado(erro->str1));
        }
        m += kCodificacoes;
        e.Codificacao = true;
    } else if (!texto.empty()) {
        // The library quotes the document (names, bytes): kept bounded.
        m += " [";
        m.Mostrando(Limitado(texto));
        m += "]";
    }
    e.Falha = std::move(m);
    e.Linha = erro->line > 0 ? static_cast<std::size_t>(erro->line) : 0;
    e.Coluna = erro->int2 > 0 ? static_cast<std::size_t>(erro->int2) : 0;
}

// The library checks each attribute of a start tag (namespace declarations
// included) against those before it: a tag of thousands would cost their
// square. No fiscal document comes near this many on one element.
constexpr std::size_t kMaisAtributos = 100;

// Where a start tag with more than kMaisAtributos attributes begins, found
// in one pass over the bytes (ASCII markup reads alike in UTF-8, Latin-1
// and UTF-16); npos when none.
std::size_t TagComAtributosDemais(std::string_view t)
{
    std::size_t i = 0;
    while ((i = t.find('<', i)) != std::string_view::npos && ++i < t.size()) {
        const std::size_t inicio = i - 1;
        if (t.compare(i, 3, "!--") == 0) {
            i = t.find("-->", i);
        } else if (t.compare(i, 8, "![CDATA[") == 0) {
            i = t.find("]]>", i);
        } else if (t[i] == '?') {
            i = t.find("?>", i);
        } else if (t[i] != '!' && t[i] != '/') {
            std::size_t atributos = 0;
            char aspas = 0;
            for (; i < t.size(); ++i) {
                const char c = t[i];
                if (aspas) {
                    if (c == aspas)
                        aspas = 0;
                } else if (c == '"' || c == '\'') {
                    aspas = c;
                } else if (c == '=') {
                    if (++atributos > kMaisAtributos)
                        return inicio;
                } else if (c == '>' || c == '<') {
                    break;
                }
            }
        }
        if (i == std::string_view::npos)
            break;
    }
    return std::string_view::npos;
}

// Line and column (in characters, for UTF-8) of a byte.
std::pair<std::size_t, std::size_t> Lugar(std::string_view t, std::size_t byte)
{
    std::size_t linha = 1, coluna = 1;
    for (std::size_t i = 0; i < byte && i < t.size(); ++i) {
        if (t[i] == '\n') {
            ++linha;
            coluna = 1;
        } else if ((static_cast<unsigned char>(t[i]) & 0xC0) != 0x80) {
            ++coluna;
        }
    }
    return {linha, coluna};
}

// UTF-16 and UTF-32 carry zero bytes in their markup (told by the mark or
// by the first "<"); the rest never do.
bool LargaOuMarcada(std::string_view t)
{
    const auto u = [&](std::size_t i) { return i < t.size() ? static_cast<unsigned char>(t[i]) : 1u; };
    return u(0) == 0xFE || u(0) == 0xFF || (u(0) == '<' && u(1) == 0) || (u(0) == 0 && u(1) == '<')
        || (u(0) == 0 && u(1) == 0 && u(2) == 0 && u(3) == '<');
}

} // namespace

void IniciaXml()
{
    static std::once_flag iniciada;
    std::call_once(iniciada, [] {
        // The library makes its NaN by dividing zero by zero: a caller that
        // traps floating-point faults (Free Pascal's programs do) must not
        // see it.
        std::fenv_t ambiente;
        std::feholdexcept(&ambiente);
        xmlInitParser();
        std::fesetenv(&ambiente);
    });
}

TAnaliseXml AnalisaXml(const char* dados, std::size_t tamanho)
{
    IniciaXml();
    TAnaliseXml r;
    const auto recusa = [&r](TMensagem m) {
        r.Falha = std::move(m);
        return std::move(r);
    };
    if (tamanho == 0)
        return recusa(TMensagem("arquivo vazio"));
    if (tamanho > static_cast<std::size_t>(INT32_MAX))
        return recusa(TMensagem("arquivo grande demais"));
    const std::string_view bytes(dados, tamanho);
    const auto malformado = [&](std::size_t byte, const std::string& descricao) {
        const auto [linha, coluna] = Lugar(bytes, byte);
        r.Linha = linha;
        r.Coluna = coluna;
        return recusa(TMensagem("XML malformado na linha " + std::to_string(linha) + ", coluna "
                                + std::to_string(coluna) + ": " + descricao));
    };
    // The library would take a zero byte for the end of the text.
    if (!LargaOuMarcada(bytes))
        if (const void* zero = std::memchr(dados, '\0', tamanho))
            return malformado(static_cast<std::size_t>(static_cast<const char*>(zero) - dados),
                              "caractere que o XML não admite: U+0000");
    if (const std::size_t tag = TagComAtributosDemais(bytes); tag != std::string_view::npos) {
        const auto [linha, coluna] = Lugar(bytes, tag);
        r.Linha = linha;
        r.Coluna = coluna;
        return recusa(TMensagem("o elemento na linha " + std::to_string(linha) + ", coluna " + std::to_string(coluna)
                                + ", tem mais de " + std::to_string(kMaisAtributos)
                                + " atributos ou declarações de namespace: nenhum documento fiscal tem tantos"));
    }

    std::unique_ptr<xmlParserCtxt, void (*)(xmlParserCtxtPtr)> ctxt(xmlNewParserCtxt(), xmlFreeParserCtxt);
    if (!ctxt)
        return recusa(TMensagem("memória insuficiente para ler o documento"));
    TEstado estado;
    xmlSAXHandler* sax = ctxt->sax;
    estado.Abre = sax->startElementNs;
    estado.Texto = sax->characters;
    estado.Cdata = sax->cdataBlock;
    estado.Comentario = sax->comment;
    estado.Instrucao = sax->processingInstruction;
    estado.Inicio = sax->startDocument;
    sax->startElementNs = AoAbrir;
    sax->characters = AoTexto;
    sax->ignorableWhitespace = AoTexto;
    sax->cdataBlock = AoCdata;
    sax->comment = AoComentario;
    sax->processingInstruction = AoInstrucao;
    sax->startDocument = AoComecar;
    sax->getEntity = AoPedirEntidadeGeral;
    sax->getParameterEntity = AoPedirEntidadeDeParametro;
    sax->serror = AoErro;
    ctxt->_private = &estado;

    // NONET and no DTDLOAD: nothing is fetched or read besides the bytes.
    // No NOENT: entities stay unexpanded (and are refused above). No HUGE:
    // the library's bounds on depth (256) and on one text hold. BIG_LINES:
    // lines past 65535 are still named. COMPACT: short texts kept inside
    // their node.
    constexpr int kOpcoes = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES | XML_PARSE_COMPACT;
    TArvoreXml arvore(xmlCtxtReadMemory(ctxt.get(), dados, static_cast<int>(tamanho), nullptr, nullptr, kOpcoes));
    ctxt->_private = nullptr;
    if (estado.Falha && !estado.Malformado) {
        r.Falha = std::move(estado.Falha);
        return r;
    }
    if (estado.Codificacao) {
        // Where the name is, in the declaration: the builds that convert
        // other encodings refuse it later than those that convert none.
        const std::size_t nome = bytes.substr(0, 256).find("encoding");
        const std::size_t aspas = nome == std::string_view::npos ? nome : bytes.find_first_of("'\"", nome);
        if (aspas != std::string_view::npos && aspas < 256)
            std::tie(estado.Linha, estado.Coluna) = Lugar(bytes, aspas + 1);
    }
    if (estado.Falha || !arvore || !ctxt->wellFormed) {
        TMensagem m("XML malformado");
        if (estado.Linha > 0) {
            m += " na linha " + std::to_string(estado.Linha);
            if (estado.Coluna > 0)
                m += ", coluna " + std::to_string(estado.Coluna);
        }
        m += ": ";
        if (estado.Falha)
            m.Acrescentando(*estado.Falha);
        else
            m += "erro de sintaxe";
        r.Falha = std::move(m);
        r.Linha = estado.Linha;
        r.Coluna = estado.Coluna;
        return r;
    }
    r.Arvore = std::move(arvore);
    return r;
}

std::string_view LocalEm(const xmlNode* elemento, std::string_view uri)
{
    if (!elemento->ns || !elemento->ns->href || uri != reinterpret_cast<const char*>(elemento->ns->href))
        return {};
    return reinterpret_cast<const char*>(elemento->name);
}

std::size_t LinhaDe(const xmlNode* no)
{
    const long linha = xmlGetLineNo(no);
    return linha > 0 ? static_cast<std::size_t>(linha) : 0;
}

const xmlNode* Elemento(const xmlNode* no)
{
    while (no && no->type != XML_ELEMENT_NODE)
        no = no->next;
    return no;
}

const xmlNode* Filho(const xmlNode* pai, std::string_view uri, std::string_view nome)
{
    for (const xmlNode* n = pai ? PrimeiroFilho(pai) : nullptr; n; n = Seguinte(n))
        if (LocalEm(n, uri) == nome)
            return n;
    return nullptr;
}

std::string TextoDoElemento(const xmlNode* elemento)
{
    // Enough bytes for more characters than a quote keeps, whatever they are.
    constexpr std::size_t kLimite = 4 * kMaiorCitacao + 4;
    std::string t;
    std::size_t tamanho = 0;
    for (const xmlNode* n = elemento->children; n; n = n->next)
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content) {
            const std::string_view parte(reinterpret_cast<const char*>(n->content));
            tamanho += parte.size();
            if (t.size() < kLimite)
                t.append(parte.substr(0, kLimite - t.size()));
        }
    if (tamanho == t.size() && Caracteres(t) <= kMaiorCitacao)
        return t;
    return Cortado(t, tamanho);
}

std::string TextoInteiro(const xmlNode* elemento)
{
    std::string t;
    for (const xmlNode* n = elemento->children; n; n = n->next)
        if ((n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) && n->content)
            t += reinterpret_cast<const char*>(n->content);
    return t;
}

std::optional<std::string> Atributo(const xmlNode* elemento, std::string_view nome)
{
    for (const xmlAttr* a = elemento->properties; a; a = a->next)
        if (!a->ns && nome == reinterpret_cast<const char*>(a->name)) {
            std::string v;
            for (const xmlNode* n = a->children; n; n = n->next)
                if (n->content)
                    v += reinterpret_cast<const char*>(n->content);
            return v;
        }
    return std::nullopt;
}
