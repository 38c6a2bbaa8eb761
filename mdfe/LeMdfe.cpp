#include "mdfe/LeMdfe.h"

#include "mdfe/DocumentoFiscal.h"

#include "mdfe/BemFormado.h"
#include "mdfe/Escopo.h"
#include "mdfe/TextoXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Wrappers seen around an MDF-e are shallow; the bound keeps a document of
// millions of nested elements from costing more than its parse.
constexpr int kProfundidadeDaBusca = 32;

struct TOrcamento {
    std::size_t Restante;
    bool Excedido = false;
};

// Set around a parse, on its thread. A plain pointer: with mingw's threads
// a thread_local that has a destructor is destroyed after its storage is
// freed, the library's callers' threads too.
thread_local TOrcamento* tOrcamento = nullptr;

// The parse's memory, charged to the budget of its thread; nothing is
// credited back, as a parse frees nothing before it ends.
void* Aloca(std::size_t tamanho)
{
    if (TOrcamento* o = tOrcamento) {
        if (tamanho > o->Restante) {
            o->Excedido = true;
            return nullptr;
        }
        o->Restante -= tamanho;
    }
    return std::malloc(tamanho);
}

void Libera(void* p)
{
    std::free(p);
}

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

enum class TPasso { Desce, Pula, Para };

// Walks the elements in document order, without recursion, to
// kProfundidadeDaBusca: visita(n) says whether to go into n, pass over it or
// stop there. On a stop the scope holds n and its ancestors.
template <typename F>
pugi::xml_node Percorre(pugi::xml_node documento, TEscopo& escopo, F visita)
{
    pugi::xml_node n = documento.first_child();
    int profundidade = 1;
    while (n) {
        bool desce = false;
        if (n.type() == pugi::node_element) {
            escopo.Entra(n);
            const TPasso passo = visita(n);
            if (passo == TPasso::Para)
                return n;
            desce = passo == TPasso::Desce && profundidade < kProfundidadeDaBusca && n.first_child();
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

// The first element of the MDF-e namespace named `nome` in document order;
// on return the scope holds it and its ancestors.
pugi::xml_node BuscaElemento(pugi::xml_node documento, TEscopo& escopo, std::string_view nome)
{
    return Percorre(documento, escopo, [&](pugi::xml_node n) {
        return escopo.LocalEm(n, kNamespaceMdfe) == nome ? TPasso::Para : TPasso::Desce;
    });
}

// The documents of the MDF-e's namespace in a file, not looked into: the
// kind of the first, and whether there is another. Manifests and events in
// one file (a batch kept as it was sent, an emitter's wrapper) must not be
// read as the first alone, the others passed over in silence.
TDocumentoFiscal::TTipo PrimeiroDocumento(pugi::xml_node documento, bool& outro)
{
    TEscopo escopo;
    auto tipo = TDocumentoFiscal::TTipo::Outro;
    outro = false;
    Percorre(documento, escopo, [&](pugi::xml_node n) {
        const std::string_view nome = escopo.LocalEm(n, kNamespaceMdfe);
        const bool manifesto = nome == "MDFe";
        if (!manifesto && nome != "eventoMDFe")
            return TPasso::Desce;
        if (tipo != TDocumentoFiscal::TTipo::Outro) {
            outro = true;
            return TPasso::Para;
        }
        tipo = manifesto ? TDocumentoFiscal::TTipo::Manifesto : TDocumentoFiscal::TTipo::Evento;
        return TPasso::Pula;
    });
    return tipo;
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

struct TPosicao {
    std::size_t Linha = 1, Coluna = 1, Byte = 0;
};

// pugixml places things in the text it parsed, which for Latin-1 or UTF-16
// is its UTF-8 conversion. Walks the bytes as read, converting as it goes,
// to name the line, column (in characters) and byte of the file.
TPosicao PosicaoNoArquivo(const char* dados, std::size_t tamanho, pugi::xml_encoding codificacao,
                          std::size_t alvo)
{
    const auto* d = reinterpret_cast<const unsigned char*>(dados);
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
    TPosicao p;
    std::size_t convertidos = 0;
    if (largura == 1 && codificacao != pugi::encoding_latin1 && tamanho >= 3 && d[0] == 0xEF && d[1] == 0xBB
        && d[2] == 0xBF)
        p.Byte = convertidos = 3; // the mark is no column
    while (p.Byte + largura <= tamanho && convertidos < alvo) {
        const unsigned long cp = unidade(p.Byte);
        std::size_t passo = largura, saida = largura == 1 && codificacao != pugi::encoding_latin1 ? 1 : utf8(cp);
        if (largura == 2 && cp >= 0xD800 && cp <= 0xDBFF && p.Byte + 4 <= tamanho) {
            const unsigned long baixa = unidade(p.Byte + 2);
            if (baixa >= 0xDC00 && baixa <= 0xDFFF)
                passo = saida = 4;
        }
        const bool marca = p.Byte == 0 && largura > 1 && cp == 0xFEFF;
        const bool continuacao = largura == 1 && codificacao != pugi::encoding_latin1 && (cp & 0xC0) == 0x80;
        if (cp == '\n') {
            ++p.Linha;
            p.Coluna = 1;
        } else if (!marca && !continuacao) {
            ++p.Coluna;
        }
        p.Byte += passo;
        convertidos += saida;
    }
    return p;
}

std::string Descrita(const TPosicao& p)
{
    return "na linha " + std::to_string(p.Linha) + ", coluna " + std::to_string(p.Coluna) + " (byte "
        + std::to_string(p.Byte) + ")";
}

// The reading of one document: its groups, each read by a method of its
// own; the first fault stops it.
class TLeitor {
public:
    TLeitor(const char* dados, std::size_t tamanho, pugi::xml_encoding codificacao, const pugi::xml_node inicio,
            TLeituraMdfe& lido)
        : Dados(dados), Tamanho(tamanho), Codificacao(codificacao), Inicio(inicio), Lido(lido)
    {
    }

    // False with the fault in Lido.Falha.
    bool Le(pugi::xml_node mdfe);
    bool LeEvento(pugi::xml_node evento, TEventoMdfe& e);

    TEscopo Escopo;

private:
    bool LeInfMdfe(pugi::xml_node inf);
    bool LeIde(pugi::xml_node ide);
    bool LeInfDoc(pugi::xml_node infDoc);
    bool LeMunicipio(pugi::xml_node grupo, std::string_view campoCodigo, std::string_view campoNome,
                     std::vector<TMunicipioDoDocumento>& lista, bool contaDocumentos = false);
    bool LeInfModal(pugi::xml_node infModal);
    // The named text fields of a group, each admitted once; the rest is
    // passed over.
    bool LeCampos(pugi::xml_node grupo, std::initializer_list<std::pair<std::string_view, std::string*>> campos);
    // The authority's answer in `resposta` (protMDFe, retEventoMDFe): its
    // infProt or infEvento.
    bool LeProtocolo(pugi::xml_node resposta, std::string_view grupo, std::string_view data, TProtocolo& p);
    // f() with the element's declarations in scope.
    template <typename F>
    bool Dentro(pugi::xml_node elemento, F f)
    {
        const bool declara = elemento.first_attribute();
        if (declara)
            Escopo.Entra(elemento);
        const bool bom = f();
        if (declara)
            Escopo.Sai();
        return bom;
    }
    // The text of a field the layout gives as text alone.
    bool Campo(pugi::xml_node campo, std::string& texto);
    // The first of a field the layout admits once; false on the second.
    bool Unico(pugi::xml_node& primeiro, pugi::xml_node campo, std::string_view nome);

    bool Falhou(TMensagem motivo)
    {
        Lido.Falha = std::move(motivo);
        return false;
    }

    std::size_t Linha(pugi::xml_node n) const
    {
        // Every node of the tree points into the parsed text; its start is
        // known from the element the walk began at.
        const std::ptrdiff_t d = n.name() - Inicio.name() + Inicio.offset_debug();
        return PosicaoNoArquivo(Dados, Tamanho, Codificacao, static_cast<std::size_t>(std::max<std::ptrdiff_t>(d, 0)))
            .Linha;
    }

    const char* Dados;
    std::size_t Tamanho;
    pugi::xml_encoding Codificacao;
    pugi::xml_node Inicio;
    TLeituraMdfe& Lido;
    bool SemCodigo = false;
    std::string Modal;
    pugi::xml_node Ini, Fim, NoModal, TpEmit, CarregaPosterior, Serie, Numero, DhEmi;
};

bool TLeitor::LeCampos(pugi::xml_node grupo, std::initializer_list<std::pair<std::string_view, std::string*>> campos)
{
    std::vector<pugi::xml_node> vistos(campos.size());
    bool bom = true;
    ParaCadaFilho(Escopo, grupo, [&](pugi::xml_node c) {
        const std::string_view nome = Escopo.LocalEm(c, kNamespaceMdfe);
        std::size_t i = 0;
        for (const auto& [campo, destino] : campos) {
            if (nome == campo) {
                bom = Unico(vistos[i], c, nome) && Campo(c, *destino);
                break;
            }
            ++i;
        }
        return bom;
    });
    return bom;
}

bool TLeitor::LeProtocolo(pugi::xml_node resposta, std::string_view grupo, std::string_view data, TProtocolo& p)
{
    pugi::xml_node inf;
    bool bom = true;
    ParaCadaFilho(Escopo, resposta, [&](pugi::xml_node n) {
        if (Escopo.LocalEm(n, kNamespaceMdfe) == grupo)
            bom = Unico(inf, n, grupo);
        return bom;
    });
    return bom
        && (!inf
            || Dentro(inf, [&] {
                   return LeCampos(inf, {{"chMDFe", &p.Chave},
                                         {"cStat", &p.CStat},
                                         {"xMotivo", &p.XMotivo},
                                         {"nProt", &p.NProt},
                                         {"tpEvento", &p.TpEvento},
                                         {"nSeqEvento", &p.NSeqEvento},
                                         {data, &p.Data}});
               }));
}

bool TLeitor::LeEvento(pugi::xml_node evento, TEventoMdfe& e)
{
    pugi::xml_node inf;
    bool bom = true;
    ParaCadaFilho(Escopo, evento, [&](pugi::xml_node n) {
        if (Escopo.LocalEm(n, kNamespaceMdfe) == "infEvento")
            bom = Unico(inf, n, "infEvento");
        return bom;
    });
    if (!bom)
        return false;
    if (!inf)
        return Falhou(TMensagem("falta o elemento infEvento"));
    pugi::xml_node det;
    bom = Dentro(inf, [&] {
        ParaCadaFilho(Escopo, inf, [&](pugi::xml_node n) {
            if (Escopo.LocalEm(n, kNamespaceMdfe) == "detEvento")
                bom = Unico(det, n, "detEvento");
            return bom;
        });
        if (!bom
            || !LeCampos(inf, {{"cOrgao", &e.COrgao},
                               {"CNPJ", &e.Cnpj},
                               {"CPF", &e.Cpf},
                               {"chMDFe", &e.Chave},
                               {"dhEvento", &e.DhEvento},
                               {"tpEvento", &e.TpEvento},
                               {"nSeqEvento", &e.NSeqEvento}}))
            return false;
        // detEvento holds one group of the event's kind (evEncMDFe,
        // evCancMDFe, ...), whose fields are read.
        return !det || Dentro(det, [&] {
            bool certo = true;
            ParaCadaFilho(Escopo, det, [&](pugi::xml_node grupo) {
                e.Detalhe = std::string(Escopo.LocalEm(grupo, kNamespaceMdfe));
                certo = LeCampos(grupo,
                                 {{"nProt", &e.NProt}, {"dtEnc", &e.DtEnc}, {"cUF", &e.CUF}, {"cMun", &e.CMun}});
                return false;
            });
            return certo;
        });
    });
    if (!bom)
        return false;
    if (e.Chave.empty() || e.TpEvento.empty())
        return Falhou(TMensagem(e.Chave.empty() ? "falta o elemento chMDFe do evento"
                                                : "falta o elemento tpEvento do evento"));
    // The answer beside the event, in its wrapper (procEventoMDFe).
    Escopo.Sai();
    pugi::xml_node retorno;
    ParaCadaFilho(Escopo, evento.parent(), [&](pugi::xml_node n) {
        if (Escopo.LocalEm(n, kNamespaceMdfe) == "retEventoMDFe")
            bom = Unico(retorno, n, "retEventoMDFe");
        return bom;
    });
    if (!bom)
        return false;
    if (retorno) {
        TProtocolo p;
        if (!Dentro(retorno, [&] { return LeProtocolo(retorno, "infEvento", "dhRegEvento", p); }))
            return false;
        e.Retorno = std::move(p);
    }
    return true;
}

bool TLeitor::Unico(pugi::xml_node& primeiro, pugi::xml_node campo, std::string_view nome)
{
    if (!primeiro) {
        primeiro = campo;
        return true;
    }
    return Falhou(TMensagem("o elemento " + std::string(nome) + " aparece mais de uma vez (linhas "
                            + std::to_string(Linha(primeiro)) + " e " + std::to_string(Linha(campo))
                            + "); o leiaute admite um"));
}

bool TLeitor::Campo(pugi::xml_node campo, std::string& texto)
{
    for (pugi::xml_node n = campo.first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element) {
            TMensagem m("o elemento " + std::string(Escopo.LocalEm(campo, kNamespaceMdfe))
                        + " só admite texto, e contém o elemento ");
            m.Citando(Limitado(n.name()));
            return Falhou(std::move(m));
        }
    texto = TextoDoElemento(campo);
    return true;
}

bool TLeitor::LeMunicipio(pugi::xml_node grupo, std::string_view campoCodigo, std::string_view campoNome,
                          std::vector<TMunicipioDoDocumento>& lista, bool contaDocumentos)
{
    TMunicipioDoDocumento m;
    pugi::xml_node codigo, nome;
    bool bom = true;
    TViagem& v = Lido.Viagem;
    ParaCadaFilho(Escopo, grupo, [&](pugi::xml_node filho) {
        // Most children are the group's documents (infNFe, infCTe...): told
        // apart by name before the namespace is asked.
        const char* bruto = filho.name();
        const char* dois = std::strchr(bruto, ':');
        const std::string_view nomeLocal = dois ? dois + 1 : bruto;
        if (contaDocumentos && (nomeLocal == "infCTe" || nomeLocal == "infNFe" || nomeLocal == "infMDFeTransp")
            && Escopo.LocalEm(filho, kNamespaceMdfe) == nomeLocal) {
            ++v.DocumentosNoInfDoc;
            v.MdfeReferenciados += nomeLocal == "infMDFeTransp";
            return true;
        }
        if (nomeLocal != campoCodigo && nomeLocal != campoNome)
            return true;
        const std::string_view local = Escopo.LocalEm(filho, kNamespaceMdfe);
        if (local == campoCodigo)
            bom = Unico(codigo, filho, local) && Campo(filho, m.Codigo);
        else if (local == campoNome)
            bom = Unico(nome, filho, local) && Campo(filho, m.Nome);
        return bom;
    });
    if (!bom)
        return false;
    if (codigo)
        lista.push_back(std::move(m));
    else
        SemCodigo = true;
    return true;
}

bool TLeitor::LeIde(pugi::xml_node ide)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(Escopo, ide, [&](pugi::xml_node c) {
        const std::string_view campo = Escopo.LocalEm(c, kNamespaceMdfe);
        if (campo == "UFIni") {
            bom = Unico(Ini, c, campo) && Campo(c, v.UFIni);
        } else if (campo == "UFFim") {
            bom = Unico(Fim, c, campo) && Campo(c, v.UFFim);
        } else if (campo == "modal") {
            bom = Unico(NoModal, c, campo) && Campo(c, Modal);
        } else if (campo == "infPercurso") {
            // Past the layout's maximum only the count goes on.
            if (v.InfPercurso++ < kMaximoInfPercurso) {
                std::size_t ufs = 0;
                ParaCadaFilho(Escopo, c, [&](pugi::xml_node uf) {
                    if (Escopo.LocalEm(uf, kNamespaceMdfe) == "UFPer" && ufs++ == 0) {
                        v.Percurso.emplace_back();
                        bom = Campo(uf, v.Percurso.back());
                    }
                    return bom;
                });
                v.UFPerPorInfPercurso.push_back(ufs);
            }
        } else if (campo == "infMunCarrega") {
            if (v.InfMunCarrega++ < kMaximoInfMunCarrega)
                bom = LeMunicipio(c, "cMunCarrega", "xMunCarrega", v.MunicipiosCarregamento);
        } else if (campo == "serie") {
            bom = Unico(Serie, c, campo) && Campo(c, Lido.Identificacao.Serie);
        } else if (campo == "nMDF") {
            bom = Unico(Numero, c, campo) && Campo(c, Lido.Identificacao.Numero);
        } else if (campo == "dhEmi") {
            bom = Unico(DhEmi, c, campo) && Campo(c, Lido.Identificacao.DhEmi);
        } else if (campo == "tpEmit") {
            bom = Unico(TpEmit, c, campo) && Campo(c, v.TpEmit);
        } else if (campo == "indCarregaPosterior") {
            std::string indicacao;
            bom = Unico(CarregaPosterior, c, campo) && Campo(c, indicacao);
            v.CarregamentoPosterior = indicacao == "1";
        }
        return bom;
    });
    return bom;
}

// The plates of a road manifest: the traction vehicle's, then each trailer's.
bool TLeitor::LeInfModal(pugi::xml_node infModal)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(Escopo, infModal, [&](pugi::xml_node rodo) {
        if (Escopo.LocalEm(rodo, kNamespaceMdfe) != "rodo")
            return true;
        pugi::xml_node tracao;
        ParaCadaFilho(Escopo, rodo, [&](pugi::xml_node veiculo) {
            const std::string_view tipo = Escopo.LocalEm(veiculo, kNamespaceMdfe);
            if (tipo != "veicTracao" && tipo != "veicReboque")
                return true;
            if (tipo == "veicTracao" && !Unico(tracao, veiculo, tipo))
                return bom = false;
            ParaCadaFilho(Escopo, veiculo, [&](pugi::xml_node placa) {
                if (Escopo.LocalEm(placa, kNamespaceMdfe) != "placa")
                    return true;
                std::string texto;
                bom = Campo(placa, texto);
                if (tipo == "veicTracao")
                    Lido.Identificacao.PlacaDeTracao = texto;
                // The traction vehicle's first, wherever the XML puts it.
                v.Placas.insert(tipo == "veicTracao" ? v.Placas.begin() : v.Placas.end(), std::move(texto));
                return false;
            });
            return bom;
        });
        return false; // one rodo
    });
    return bom;
}

bool TLeitor::LeInfDoc(pugi::xml_node infDoc)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(Escopo, infDoc, [&](pugi::xml_node d) {
        if (Escopo.LocalEm(d, kNamespaceMdfe) == "infMunDescarga" && v.InfMunDescarga++ < kMaximoInfMunDescarga)
            bom = LeMunicipio(d, "cMunDescarga", "xMunDescarga", v.MunicipiosDescarregamento, true);
        return bom;
    });
    return bom;
}

bool TLeitor::LeInfMdfe(pugi::xml_node inf)
{
    const auto atributo = [](pugi::xml_node n, const char* nome) {
        const std::string_view bruto = n.attribute(nome).value();
        return ComoEscrito(bruto) ? std::string(bruto) : ValorDoAtributo(bruto);
    };
    const std::string id = atributo(inf, "Id");
    if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0
        && std::all_of(id.begin() + 4, id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Lido.Chave = id.substr(4);
    // Documents without the version are read as they always were: the
    // layout requires it, but nothing here depends on it.
    if (inf.attribute("versao")) {
        const std::string valor = atributo(inf, "versao");
        if (valor != "1.00" && valor != "3.00") {
            TMensagem m("versão do leiaute não suportada: ");
            m.Mostrando(Limitado(valor));
            m += " (são 1.00 e 3.00)";
            return Falhou(std::move(m));
        }
    }
    pugi::xml_node ide, infDoc, infModal, emit;
    bool bom = true;
    ParaCadaFilho(Escopo, inf, [&](pugi::xml_node filho) {
        const std::string_view nome = Escopo.LocalEm(filho, kNamespaceMdfe);
        if (nome == "ide")
            bom = Unico(ide, filho, nome);
        else if (nome == "infDoc")
            bom = Unico(infDoc, filho, nome);
        else if (nome == "infModal")
            bom = Unico(infModal, filho, nome);
        else if (nome == "emit")
            bom = Unico(emit, filho, nome);
        return bom;
    });
    TIdentificacao& quem = Lido.Identificacao;
    if (!bom || (ide && !Dentro(ide, [&] { return LeIde(ide); }))
        || (emit && !Dentro(emit, [&] { return LeCampos(emit, {{"CNPJ", &quem.Cnpj}, {"CPF", &quem.Cpf}}); }))
        || (infDoc && !Dentro(infDoc, [&] { return LeInfDoc(infDoc); }))
        || (infModal && !Dentro(infModal, [&] { return LeInfModal(infModal); })))
        return false;
    if (!ide)
        return Falhou(TMensagem("falta o elemento ide em infMDFe"));
    if (!Ini || !Fim)
        return Falhou(TMensagem(!Ini ? "falta o elemento UFIni" : "falta o elemento UFFim"));
    Lido.TemUFs = true;
    if (!NoModal)
        return Falhou(TMensagem("falta o elemento modal"));
    // The layout's modal is one digit, 1 to 4.
    if (Modal.size() != 1 || Modal[0] < '1' || Modal[0] > '4') {
        TMensagem m("modal inválido: ");
        m.Citando(Modal);
        m += " (o leiaute admite 1 a 4)";
        return Falhou(std::move(m));
    }
    TViagem& v = Lido.Viagem;
    v.Modal = Modal[0] - '0';
    Lido.TemModal = true;
    // The parts the layout requires (1.00 and 3.00 alike).
    if (v.InfMunCarrega == 0)
        return Falhou(
            TMensagem("falta o elemento infMunCarrega: o leiaute exige ao menos um município de carregamento"));
    if (v.InfMunDescarga == 0)
        return Falhou(
            TMensagem("falta o elemento infMunDescarga: o leiaute exige ao menos um município de descarregamento"));
    if (SemCodigo)
        return Falhou(TMensagem("falta o código do município (cMunCarrega ou cMunDescarga) num infMunCarrega ou "
                                "infMunDescarga"));
    return true;
}

bool TLeitor::Le(pugi::xml_node mdfe)
{
    pugi::xml_node inf;
    bool bom = true;
    ParaCadaFilho(Escopo, mdfe, [&](pugi::xml_node n) {
        if (Escopo.LocalEm(n, kNamespaceMdfe) == "infMDFe")
            bom = Unico(inf, n, "infMDFe");
        return bom;
    });
    if (!bom)
        return false;
    if (!inf)
        return Falhou(TMensagem("falta o elemento infMDFe"));
    if (!Dentro(inf, [&] { return LeInfMdfe(inf); }))
        return false;
    // A second manifest beside the first in the same wrapper, and the
    // authority's answer (mdfeProc), out of the first's scope.
    Escopo.Sai();
    pugi::xml_node primeiro = mdfe, segundo, protocolo;
    ParaCadaFilho(Escopo, mdfe.parent(), [&](pugi::xml_node n) {
        const std::string_view nome = Escopo.LocalEm(n, kNamespaceMdfe);
        if (n != mdfe && nome == "MDFe")
            segundo = n;
        else if (nome == "protMDFe")
            bom = Unico(protocolo, n, nome);
        return !segundo && bom;
    });
    if (segundo)
        return Unico(primeiro, segundo, "MDFe");
    if (!bom)
        return false;
    if (protocolo) {
        TProtocolo p;
        if (!Dentro(protocolo, [&] { return LeProtocolo(protocolo, "infProt", "dhRecbto", p); }))
            return false;
        Lido.Protocolo = std::move(p);
    }
    return true;
}

} // namespace

std::string MensagemGrandeDemais()
{
    return "arquivo grande demais para um MDF-e (mais de " + std::to_string(kMaiorDocumento / (1024 * 1024))
        + " MiB)";
}

namespace {

// Parses the bytes into `doc` and checks they are well formed; why not, or
// nothing.
std::optional<TMensagem> Analisa(const char* dados, std::size_t tamanho, pugi::xml_document& doc,
                                 pugi::xml_encoding& codificacao)
{
    const auto falha = [](TMensagem motivo) { return std::optional<TMensagem>(std::move(motivo)); };
    if (tamanho == 0)
        return falha(TMensagem("arquivo vazio"));
    if (tamanho > kMaiorDocumento)
        return falha(TMensagem(MensagemGrandeDemais()));
    // Set once, before any parse: the budget is asked only where one is set.
    static const bool kAlocacaoMedida = [] {
        pugi::set_memory_management_functions(Aloca, Libera);
        return true;
    }();
    (void)kAlocacaoMedida;
    // Entities other than the five of XML are never expanded by pugixml, and
    // nothing is fetched; the DOCTYPE is skipped. pugixml parses its own
    // copy, so the bytes stay as read for naming where an error is.
    TOrcamento orcamento{kMemoriaDaLeitura};
    tOrcamento = &orcamento;
    const pugi::xml_parse_result r = doc.load_buffer(dados, tamanho, kOpcoesDoParse, pugi::encoding_auto);
    tOrcamento = nullptr;
    if (orcamento.Excedido)
        return falha(TMensagem("o documento pediria mais de " + std::to_string(kMemoriaDaLeitura / (1024 * 1024))
                               + " MiB de memória para ser lido: elementos demais para um MDF-e"));
    if (r.status == pugi::status_out_of_memory)
        return falha(TMensagem("memória insuficiente para ler o documento"));
    if (!r)
        return falha(TMensagem("XML malformado "
                               + Descrita(PosicaoNoArquivo(dados, tamanho, r.encoding,
                                                           static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0))))
                               + ": " + DescricaoDoErroXml(r.status)));
    if (const std::optional<TMalformacao> m = ProcuraMalformacao(doc, dados, tamanho, r.encoding))
        return falha(TMensagem("XML malformado "
                               + Descrita(PosicaoNoArquivo(dados, tamanho, r.encoding,
                                                           m->Deslocamento.value_or(std::string::npos)))
                               + ": " + m->Descricao));
    codificacao = r.encoding;
    return std::nullopt;
}

} // namespace

TLeituraMdfe LeMdfe(const char* dados, std::size_t tamanho)
{
    TLeituraMdfe lido;
    const auto falha = [&lido](TMensagem motivo) {
        lido.Falha = std::move(motivo);
        return std::move(lido);
    };
    pugi::xml_document doc;
    pugi::xml_encoding codificacao = pugi::encoding_auto;
    if (std::optional<TMensagem> motivo = Analisa(dados, tamanho, doc, codificacao))
        return falha(std::move(*motivo));

    // One reader per document, its scope with it, never a thread_local: with
    // mingw's threads a thread_local's destructor runs on freed storage as
    // each thread ends, the library's callers' threads too.
    TLeitor leitor(dados, tamanho, codificacao, doc.document_element(), lido);
    const pugi::xml_node mdfe = BuscaElemento(doc, leitor.Escopo, "MDFe");
    if (!mdfe)
        return falha(TMensagem(std::string("não é um MDF-e: falta o elemento MDFe do namespace ") + kNamespaceMdfe));
    leitor.Le(mdfe); // a fault stays in lido.Falha, with what was read before it
    return lido;
}

TDocumentoFiscal LeDocumentoFiscal(const char* dados, std::size_t tamanho)
{
    TDocumentoFiscal d;
    pugi::xml_document doc;
    pugi::xml_encoding codificacao = pugi::encoding_auto;
    if ((d.Falha = Analisa(dados, tamanho, doc, codificacao)))
        return d;
    bool outro = false;
    const TDocumentoFiscal::TTipo tipo = PrimeiroDocumento(doc, outro);
    if (outro) {
        d.Falha = TMensagem("o arquivo tem mais de um documento (MDF-e ou eventos); guarde cada MDF-e e cada evento "
                            "no seu próprio arquivo, como a SEFAZ os devolve");
        return d;
    }
    if (tipo == TDocumentoFiscal::TTipo::Manifesto) {
        TLeitor leitor(dados, tamanho, codificacao, doc.document_element(), d.Manifesto);
        d.Tipo = tipo;
        leitor.Le(BuscaElemento(doc, leitor.Escopo, "MDFe"));
        d.Falha = d.Manifesto.Falha;
    } else if (tipo == TDocumentoFiscal::TTipo::Evento) {
        TLeituraMdfe falhas;
        TLeitor leitor(dados, tamanho, codificacao, doc.document_element(), falhas);
        d.Tipo = tipo;
        leitor.LeEvento(BuscaElemento(doc, leitor.Escopo, "eventoMDFe"), d.Evento);
        d.Falha = std::move(falhas.Falha);
    }
    return d;
}
