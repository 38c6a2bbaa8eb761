#include "mdfe/LeMdfe.h"

#include <pugixml.hpp>

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Wrappers seen around an MDF-e are shallow; the bound keeps a document of
// millions of nested elements from costing more than its parse.
constexpr int kProfundidadeDaBusca = 32;

// The namespaces in scope while walking down the tree: each element's
// declarations are read once, when it is entered, so a document costs time
// linear in its size however many declarations or children it piles up.
class TEscopo {
public:
    void Entra(pugi::xml_node no)
    {
        Marcas.push_back(Declarados.size());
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
            Ligacoes[prefixo].push_back(a.value());
            Declarados.push_back(prefixo);
        }
    }

    void Sai()
    {
        const std::size_t marca = Marcas.back();
        Marcas.pop_back();
        while (Declarados.size() > marca) {
            Ligacoes[Declarados.back()].pop_back();
            Declarados.pop_back();
        }
    }

    // Whether an element already entered is `local` of the MDF-e namespace.
    bool Eh(pugi::xml_node no, std::string_view local) const
    {
        if (no.type() != pugi::node_element)
            return false;
        // The local name is compared first, from the end: most names differ.
        const std::string_view nome = no.name();
        if (nome.size() < local.size() || nome.compare(nome.size() - local.size(), local.size(), local) != 0)
            return false;
        std::string_view prefixo;
        if (nome.size() > local.size()) {
            if (nome[nome.size() - local.size() - 1] != ':')
                return false;
            prefixo = nome.substr(0, nome.size() - local.size() - 1);
        }
        const auto l = Ligacoes.find(prefixo);
        return l != Ligacoes.end() && !l->second.empty() && l->second.back() == kNamespaceMdfe;
    }

private:
    std::unordered_map<std::string_view, std::vector<std::string_view>> Ligacoes;
    std::vector<std::string_view> Declarados;
    std::vector<std::size_t> Marcas;
};

// Calls visita(child) for each element child of `pai`, entered in the
// scope, until a visit returns false (there is nothing more to look for).
template <typename F>
void ParaCadaFilho(TEscopo& escopo, pugi::xml_node pai, F visita)
{
    for (pugi::xml_node n = pai.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) {
            escopo.Entra(n);
            const bool segue = visita(n);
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
            if (escopo.Eh(n, "MDFe"))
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
    std::string t;
    for (pugi::xml_node n = no.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
            t += n.value();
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
    const pugi::xml_parse_result r = doc.load_buffer(dados, tamanho, pugi::parse_default, pugi::encoding_auto);
    if (!r)
        return falha(TMensagem("XML malformado " + PosicaoNoArquivo(dados, tamanho, r.encoding, r.offset) + ": "
                               + DescricaoDoErroXml(r.status)));

    TEscopo escopo;
    const pugi::xml_node mdfe = BuscaMdfe(doc, escopo);
    if (!mdfe)
        return falha(TMensagem(std::string("não é um MDF-e: falta o elemento MDFe do namespace ") + kNamespaceMdfe));
    pugi::xml_node inf;
    bool temIde = false, temIni = false, temFim = false, temModal = false;
    std::string modal;
    TViagem& v = lido.Viagem;
    ParaCadaFilho(escopo, mdfe, [&](pugi::xml_node n) {
        if (!escopo.Eh(n, "infMDFe"))
            return true;
        inf = n;
        const std::string id = n.attribute("Id").value();
        if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0
            && std::all_of(id.begin() + 4, id.end(), [](char c) { return c >= '0' && c <= '9'; }))
            lido.Chave = id.substr(4);
        bool temDoc = false;
        ParaCadaFilho(escopo, n, [&](pugi::xml_node filho) {
            if (!temIde && escopo.Eh(filho, "ide")) {
                temIde = true;
                ParaCadaFilho(escopo, filho, [&](pugi::xml_node c) {
                    if (!temIni && escopo.Eh(c, "UFIni")) {
                        temIni = true;
                        v.UFIni = Texto(c);
                    } else if (!temFim && escopo.Eh(c, "UFFim")) {
                        temFim = true;
                        v.UFFim = Texto(c);
                    } else if (!temModal && escopo.Eh(c, "modal")) {
                        temModal = true;
                        modal = Texto(c);
                    } else if (escopo.Eh(c, "infPercurso")) {
                        // Past the layout's maximum only the count goes on.
                        if (v.InfPercurso++ < kMaximoInfPercurso) {
                            std::size_t ufs = 0;
                            ParaCadaFilho(escopo, c, [&](pugi::xml_node uf) {
                                if (escopo.Eh(uf, "UFPer") && ufs++ == 0)
                                    v.Percurso.push_back(Texto(uf));
                                return true;
                            });
                            v.UFPerPorInfPercurso.push_back(ufs);
                        }
                    } else if (escopo.Eh(c, "infMunCarrega")) {
                        if (v.InfMunCarrega++ < kMaximoInfMunCarrega)
                            ParaCadaFilho(escopo, c, [&](pugi::xml_node m) {
                                if (!escopo.Eh(m, "cMunCarrega"))
                                    return true;
                                v.MunicipiosCarregamento.push_back(Texto(m));
                                return false;
                            });
                    }
                    return true;
                });
            } else if (!temDoc && escopo.Eh(filho, "infDoc")) {
                temDoc = true;
                ParaCadaFilho(escopo, filho, [&](pugi::xml_node d) {
                    if (escopo.Eh(d, "infMunDescarga") && v.InfMunDescarga++ < kMaximoInfMunDescarga)
                        // The code comes first; the documents after it are not needed.
                        ParaCadaFilho(escopo, d, [&](pugi::xml_node m) {
                            if (!escopo.Eh(m, "cMunDescarga"))
                                return true;
                            v.MunicipiosDescarregamento.push_back(Texto(m));
                            return false;
                        });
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
    return lido;
}
