#include "mdfe/LeMdfe.h"

#include <pugixml.hpp>

#include <algorithm>
#include <forward_list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Wrappers seen around an MDF-e are shallow; the bound keeps a document of
// millions of nested elements from costing more than its parse.
constexpr int kProfundidadeDaBusca = 32;

// The parse leaves text as written (no entities resolved, line ends as
// they are): only a handful of fields is ever read, so they are converted
// here, exactly as the parser would have, and the rest costs nothing.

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

// The reference at t[i] ('&'), resolved into `saida`; returns where the
// text goes on. A reference that is not well formed stays as written.
std::size_t Referencia(std::string_view t, std::size_t i, std::string& saida)
{
    const auto em = [&](std::size_t k) { return k < t.size() ? t[k] : '\0'; };
    if (em(i + 1) == '#') {
        unsigned int c = 0;
        std::size_t k = i + 2;
        const bool hexa = em(k) == 'x';
        if (hexa)
            ++k;
        if (em(k) == ';') {
            saida.append(t.substr(i, 1));
            return i + 1;
        }
        for (;; ++k) {
            const char ch = em(k);
            const auto d = static_cast<unsigned int>(ch - '0');
            const auto h = static_cast<unsigned int>((ch | ' ') - 'a');
            if (d <= 9)
                c = (hexa ? 16 : 10) * c + d;
            else if (hexa && h <= 5)
                c = 16 * c + h + 10;
            else if (ch == ';')
                break;
            else {
                saida += '&';
                return i + 1;
            }
        }
        AcrescentaCaractere(saida, c);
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

// Character data as the parser gives it with its defaults: references
// resolved, and each CR LF or lone CR a LF.
void AcrescentaTexto(std::string& saida, std::string_view t)
{
    for (std::size_t i = 0; i < t.size();) {
        std::size_t especial = i;
        while (especial < t.size() && t[especial] != '&' && t[especial] != '\r')
            ++especial;
        saida.append(t.substr(i, especial - i));
        if (especial == t.size())
            return;
        if (t[especial] == '&') {
            i = Referencia(t, especial, saida);
        } else {
            saida += '\n';
            i = especial + (especial + 1 < t.size() && t[especial + 1] == '\n' ? 2 : 1);
        }
    }
}

// A CDATA section: only its line ends change.
void AcrescentaCdata(std::string& saida, std::string_view t)
{
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '\r') {
            saida += t[i];
            continue;
        }
        saida += '\n';
        if (i + 1 < t.size() && t[i + 1] == '\n')
            ++i;
    }
}

// An attribute's value as the parser gives it with its defaults: references
// resolved, each CR LF one blank, and each tab, LF or lone CR a blank.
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

// Whether a value needs converting at all; most do not.
bool ComoEscrito(std::string_view t)
{
    for (const char c : t)
        if (c == '&' || c == '\r' || c == '\n' || c == '\t')
            return false;
    return true;
}

// The namespaces in scope while walking down the tree: each element's
// declarations are read once, when it is entered, so a document costs time
// linear in its size however many declarations or children it piles up.
// Ordinary documents declare one or two, looked up from the innermost out;
// past a few dozen in scope, an index per prefix answers in one step.
class TEscopo {
public:
    void Entra(pugi::xml_node no)
    {
        Marcas.push_back(Pilha.size());
        for (pugi::xml_attribute a = no.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view nome = a.name();
            if (nome.compare(0, 5, "xmlns") != 0)
                continue;
            std::string_view prefixo;
            if (nome.size() > 5) {
                if (nome[5] != ':')
                    continue;
                prefixo = nome.substr(6);
            }
            std::string_view valor = a.value();
            if (!ComoEscrito(valor)) {
                Convertidos.push_front(ValorDoAtributo(valor));
                valor = Convertidos.front();
            }
            Pilha.emplace_back(prefixo, valor);
            Lembrada = false;
            if (!Indice.empty())
                Indice[prefixo].push_back(Pilha.size() - 1);
        }
        if (Indice.empty() && Pilha.size() > kPoucas)
            for (std::size_t i = 0; i < Pilha.size(); ++i)
                Indice[Pilha[i].first].push_back(i);
    }

    void Sai()
    {
        const std::size_t marca = Marcas.back();
        Marcas.pop_back();
        while (Pilha.size() > marca) {
            Lembrada = false;
            if (!Indice.empty())
                Indice[Pilha.back().first].pop_back();
            Pilha.pop_back();
        }
    }

    // The local name of an element already entered, when it is of the
    // MDF-e namespace; empty otherwise. One pass over the name.
    std::string_view Local(pugi::xml_node elemento)
    {
        const char* nome = elemento.name();
        const char* p = nome;
        while (*p && *p != ':')
            ++p;
        if (!*p)
            return DoMdfe({}) ? std::string_view(nome, static_cast<std::size_t>(p - nome)) : std::string_view();
        const std::string_view local = p + 1;
        return DoMdfe(std::string_view(nome, static_cast<std::size_t>(p - nome))) ? local : std::string_view();
    }

private:
    static constexpr std::size_t kPoucas = 32;

    // The same prefix is asked of element after element while the
    // declarations in scope stay the same: the last answer is kept.
    bool DoMdfe(std::string_view prefixo)
    {
        if (Lembrada && prefixo == UltimoPrefixo)
            return UltimaResposta;
        UltimoPrefixo = prefixo;
        UltimaResposta = Namespace(prefixo) == kNamespaceMdfe;
        Lembrada = true;
        return UltimaResposta;
    }

    bool Lembrada = false;
    std::string_view UltimoPrefixo;
    bool UltimaResposta = false;

    std::string_view Namespace(std::string_view prefixo) const
    {
        if (!Indice.empty()) {
            const auto l = Indice.find(prefixo);
            return l == Indice.end() || l->second.empty() ? std::string_view() : Pilha[l->second.back()].second;
        }
        for (std::size_t i = Pilha.size(); i-- > 0;)
            if (Pilha[i].first == prefixo)
                return Pilha[i].second;
        return {};
    }

    std::vector<std::pair<std::string_view, std::string_view>> Pilha; // innermost last
    std::vector<std::size_t> Marcas;
    std::unordered_map<std::string_view, std::vector<std::size_t>> Indice;
    std::forward_list<std::string> Convertidos; // values written otherwise than they read (never moved)
};

// Calls visita(child) for each element child of `pai`, entered in the
// scope, until a visit returns false (there is nothing more to look for).
template <typename F>
void ParaCadaFilho(TEscopo& escopo, pugi::xml_node pai, F visita)
{
    for (pugi::xml_node n = pai.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) {
            // Only an element with attributes can declare a namespace.
            const bool declara = n.first_attribute();
            if (declara)
                escopo.Entra(n);
            const bool segue = visita(n);
            if (declara)
                escopo.Sai();
            if (!segue)
                return;
        }
}

// The first MDFe element in document order, looked for without recursion;
// on return the scope holds it and its ancestors.
pugi::xml_node BuscaMdfe(pugi::xml_node documento, TEscopo& escopo)
{
    pugi::xml_node n = documento.first_child();
    int profundidade = 1;
    while (n) {
        bool desce = false;
        if (n.type() == pugi::node_element) {
            escopo.Entra(n);
            if (escopo.Local(n) == "MDFe")
                return n;
            desce = profundidade < kProfundidadeDaBusca && n.first_child();
            if (!desce)
                escopo.Sai();
        }
        if (desce) {
            n = n.first_child();
            ++profundidade;
            continue;
        }
        while (!n.next_sibling()) {
            n = n.parent();
            if (--profundidade == 0)
                return {};
            escopo.Sai();
        }
        n = n.next_sibling();
    }
    return {};
}

// The element's text exactly as written (entities resolved, no trimming).
std::string Texto(pugi::xml_node no)
{
    // The first text of an element is kept in the element itself
    // (parse_embed_pcdata); what follows, after a CDATA section or a
    // comment, in children of its own.
    std::string t;
    AcrescentaTexto(t, no.value());
    for (pugi::xml_node n = no.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata)
            AcrescentaTexto(t, n.value());
        else if (n.type() == pugi::node_cdata)
            AcrescentaCdata(t, n.value());
    return t;
}

std::optional<long> Numero(const std::string& s)
{
    if (s.empty() || s.size() > 9 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(s);
}

const char* DescricaoDoErroXml(pugi::xml_parse_status s)
{
    switch (s) {
    case pugi::status_out_of_memory: return "memória insuficiente";
    case pugi::status_unrecognized_tag: return "marcação não reconhecida";
    case pugi::status_bad_pi: return "instrução de processamento ou declaração malformada";
    case pugi::status_bad_comment: return "comentário malformado";
    case pugi::status_bad_cdata: return "seção CDATA malformada";
    case pugi::status_bad_doctype: return "declaração de tipo de documento malformada";
    case pugi::status_bad_pcdata: return "texto malformado";
    case pugi::status_bad_start_element: return "marca de abertura malformada";
    case pugi::status_bad_attribute: return "atributo malformado";
    case pugi::status_bad_end_element: return "marca de fechamento malformada";
    case pugi::status_end_element_mismatch: return "marca de fechamento não corresponde à de abertura, ou falta";
    case pugi::status_append_invalid_root: return "raiz inválida";
    case pugi::status_no_document_element: return "nenhum elemento no documento";
    default: return "erro de leitura";
    }
}

// pugixml reports where it stopped in the text it parsed, which for Latin-1
// or UTF-16 is its UTF-8 conversion. Walks the bytes as read, converting as
// it goes, to name the line, column (in characters) and byte of the file.
std::string PosicaoNoArquivo(const char* dados, std::size_t tamanho, pugi::xml_encoding codificacao,
                             std::ptrdiff_t deslocamento)
{
    const auto* d = reinterpret_cast<const unsigned char*>(dados);
    const auto alvo = static_cast<std::size_t>(std::max<std::ptrdiff_t>(deslocamento, 0));
    const auto utf8 = [](unsigned long cp) -> std::size_t {
        return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    };
    const bool le = codificacao == pugi::encoding_utf16_le || codificacao == pugi::encoding_utf32_le;
    const std::size_t largura = codificacao == pugi::encoding_utf16_le || codificacao == pugi::encoding_utf16_be ? 2
        : codificacao == pugi::encoding_utf32_le || codificacao == pugi::encoding_utf32_be                   ? 4
                                                                                                              : 1;
    const auto unidade = [&](std::size_t i) {
        unsigned long u = 0;
        for (std::size_t k = 0; k < largura; ++k)
            u |= static_cast<unsigned long>(d[i + k]) << (8 * (le ? k : largura - 1 - k));
        return u;
    };
    std::size_t byte = 0, convertidos = 0, linha = 1, coluna = 1;
    if (largura == 1 && codificacao != pugi::encoding_latin1 && tamanho >= 3 && d[0] == 0xEF && d[1] == 0xBB
        && d[2] == 0xBF)
        byte = convertidos = 3; // the mark is no column
    while (byte + largura <= tamanho && convertidos < alvo) {
        const unsigned long cp = unidade(byte);
        std::size_t passo = largura, saida = largura == 1 && codificacao != pugi::encoding_latin1 ? 1 : utf8(cp);
        if (largura == 2 && cp >= 0xD800 && cp <= 0xDBFF && byte + 4 <= tamanho) {
            const unsigned long baixa = unidade(byte + 2);
            if (baixa >= 0xDC00 && baixa <= 0xDFFF)
                passo = saida = 4;
        }
        const bool marca = byte == 0 && largura > 1 && cp == 0xFEFF;
        const bool continuacao = largura == 1 && codificacao != pugi::encoding_latin1 && (cp & 0xC0) == 0x80;
        if (cp == '\n') {
            ++linha;
            coluna = 1;
        } else if (!marca && !continuacao) {
            ++coluna;
        }
        byte += passo;
        convertidos += saida;
    }
    return "na linha " + std::to_string(linha) + ", coluna " + std::to_string(coluna) + " (byte "
        + std::to_string(byte) + ")";
}

} // namespace

std::string MensagemGrandeDemais()
{
    return "arquivo grande demais para um MDF-e (mais de " + std::to_string(kMaiorDocumento / (1024 * 1024))
        + " MiB)";
}

namespace {

// A municipality's code and name, the first of each in its group; the
// group's documents after them are not needed. False when it has no code.
bool LeMunicipio(TEscopo& escopo, pugi::xml_node grupo, std::string_view campoCodigo, std::string_view campoNome,
                 std::vector<TMunicipioDoDocumento>& lista)
{
    TMunicipioDoDocumento m;
    bool temCodigo = false, temNome = false;
    ParaCadaFilho(escopo, grupo, [&](pugi::xml_node filho) {
        const std::string_view nome = escopo.Local(filho);
        if (!temCodigo && nome == campoCodigo) {
            temCodigo = true;
            m.Codigo = Texto(filho);
        } else if (!temNome && nome == campoNome) {
            temNome = true;
            m.Nome = Texto(filho);
        }
        return !(temCodigo && temNome);
    });
    if (temCodigo)
        lista.push_back(std::move(m));
    return temCodigo;
}

} // namespace

TLeituraMdfe LeMdfe(const char* dados, std::size_t tamanho)
{
    TLeituraMdfe lido;
    const auto falha = [&lido](TMensagem motivo) {
        lido.Falha = std::move(motivo);
        return std::move(lido);
    };
    if (tamanho == 0)
        return falha(TMensagem("arquivo vazio"));
    if (tamanho > kMaiorDocumento)
        return falha(TMensagem(MensagemGrandeDemais()));
    pugi::xml_document doc;
    // Entities other than the five of XML are never expanded by pugixml, and
    // nothing is fetched; the DOCTYPE is skipped. pugixml parses its own
    // copy, so the bytes stay as read for naming where an error is.
    // Text kept in its element, not in a node of its own, and converted
    // only where it is read (above): the parse costs a third less.
    const pugi::xml_parse_result r = doc.load_buffer(
        dados, tamanho, pugi::parse_cdata | pugi::parse_embed_pcdata, pugi::encoding_auto);
    if (!r)
        return falha(TMensagem("XML malformado " + PosicaoNoArquivo(dados, tamanho, r.encoding, r.offset) + ": "
                               + DescricaoDoErroXml(r.status)));

    // One scope per document, never a thread_local: with mingw's threads a
    // thread_local's destructor runs on freed storage as each thread ends,
    // the library's callers' threads too.
    TEscopo escopo;
    const pugi::xml_node mdfe = BuscaMdfe(doc, escopo);
    if (!mdfe)
        return falha(TMensagem(std::string("não é um MDF-e: falta o elemento MDFe do namespace ") + kNamespaceMdfe));
    pugi::xml_node inf;
    bool temIde = false, temIni = false, temFim = false, temModal = false, semCodigo = false;
    std::string modal;
    TViagem& v = lido.Viagem;
    ParaCadaFilho(escopo, mdfe, [&](pugi::xml_node n) {
        if (escopo.Local(n) != "infMDFe")
            return true;
        inf = n;
        const std::string_view bruto = n.attribute("Id").value();
        const std::string convertido = ComoEscrito(bruto) ? std::string() : ValorDoAtributo(bruto);
        const std::string_view id = ComoEscrito(bruto) ? bruto : std::string_view(convertido);
        if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0
            && std::all_of(id.begin() + 4, id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            lido.Chave = std::string(id.substr(4));
        bool temDoc = false;
        ParaCadaFilho(escopo, n, [&](pugi::xml_node filho) {
            const std::string_view nome = escopo.Local(filho);
            if (!temIde && nome == "ide") {
                temIde = true;
                ParaCadaFilho(escopo, filho, [&](pugi::xml_node c) {
                    const std::string_view campo = escopo.Local(c);
                    if (!temIni && campo == "UFIni") {
                        temIni = true;
                        v.UFIni = Texto(c);
                    } else if (!temFim && campo == "UFFim") {
                        temFim = true;
                        v.UFFim = Texto(c);
                    } else if (!temModal && campo == "modal") {
                        temModal = true;
                        modal = Texto(c);
                    } else if (campo == "infPercurso") {
                        // Past the layout's maximum only the count goes on.
                        if (v.InfPercurso++ < kMaximoInfPercurso) {
                            std::size_t ufs = 0;
                            ParaCadaFilho(escopo, c, [&](pugi::xml_node uf) {
                                if (escopo.Local(uf) == "UFPer" && ufs++ == 0)
                                    v.Percurso.push_back(Texto(uf));
                                return true;
                            });
                            v.UFPerPorInfPercurso.push_back(ufs);
                        }
                    } else if (campo == "infMunCarrega") {
                        if (v.InfMunCarrega++ < kMaximoInfMunCarrega)
                            semCodigo = semCodigo || !LeMunicipio(escopo, c, "cMunCarrega", "xMunCarrega",
                                                                  v.MunicipiosCarregamento);
                    }
                    return true;
                });
            } else if (!temDoc && nome == "infDoc") {
                temDoc = true;
                ParaCadaFilho(escopo, filho, [&](pugi::xml_node d) {
                    if (escopo.Local(d) == "infMunDescarga" && v.InfMunDescarga++ < kMaximoInfMunDescarga)
                        semCodigo = semCodigo || !LeMunicipio(escopo, d, "cMunDescarga", "xMunDescarga",
                                                              v.MunicipiosDescarregamento);
                    return true;
                });
            }
            return !(temIde && temDoc);
        });
        return false; // the first infMDFe is the one
    });
    if (!inf)
        return falha(TMensagem("falta o elemento infMDFe"));
    if (!temIde)
        return falha(TMensagem("falta o elemento ide em infMDFe"));
    if (!temIni || !temFim)
        return falha(TMensagem(!temIni ? "falta o elemento UFIni" : "falta o elemento UFFim"));
    lido.TemUFs = true;
    if (!temModal)
        return falha(TMensagem("falta o elemento modal"));
    const std::optional<long> numero = Numero(modal);
    if (!numero) {
        TMensagem m("modal inválido: ");
        m.Citando(modal);
        return falha(std::move(m));
    }
    v.Modal = *numero;
    lido.TemModal = true;
    // The parts the layout requires (1.00 and 3.00 alike).
    if (v.Modal < 1 || v.Modal > 4) {
        TMensagem m("modal inválido: ");
        m.Citando(modal);
        m += " (o leiaute admite 1 a 4)";
        return falha(std::move(m));
    }
    if (v.InfMunCarrega == 0)
        return falha(TMensagem("falta o elemento infMunCarrega: o leiaute exige ao menos um município de carregamento"));
    if (v.InfMunDescarga == 0)
        return falha(
            TMensagem("falta o elemento infMunDescarga: o leiaute exige ao menos um município de descarregamento"));
    if (semCodigo)
        return falha(TMensagem("falta o código do município (cMunCarrega ou cMunDescarga) num infMunCarrega ou "
                               "infMunDescarga"));
    return lido;
}
