/*
 * Turns a manifest's XML into a TLeituraMdfe. LeMdfe parses the bytes and hands the tree to
 * LeMdfeDaArvore, which finds the MDFe element and runs one TLeitor over it; Le then goes down
 * through LeInfMdfe to the readers of each part. These share the reader's state: the result in
 * Lido, the first node seen of each single element, and SemCodigo. The readers return false at a
 * fault, which stops their callers too, while what was already read stays in the result.
 */
#include "mdfe/LeMdfe.h"

#include "mdfe/Leitor.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

namespace mdfe_interno {

// Copies the text of the listed children into their strings, in whatever order the XML has them.
// Unlisted children are passed over, and a listed one that is absent leaves its string untouched
// and is no fault: callers test for what they require.
bool TLeitor::LeCampos(TNo grupo, std::initializer_list<std::pair<std::string_view, std::string*>> campos)
{
    // One slot per listed field, in the same order, starting null: i below pairs each name with
    // its slot so that Unico can spot a repeat.
    std::vector<TNo> vistos(campos.size());
    bool bom = true;
    ParaCadaFilho(grupo, [&](TNo c) {
        const std::string_view nome = Local(c);
        std::size_t i = 0;
        for (const auto& [campo, destino] : campos) {
            if (nome == campo) {
                // Unico goes first, so a repeated field fails before it can overwrite the first
                // one's text.
                bom = Unico(vistos[i], c, nome) && Campo(c, *destino);
                break;
            }
            ++i;
        }
        return bom;
    });
    return bom;
}

// Reads the authority's answer, for a manifest or an event: the caller names the inner group and
// its date field. No answer is a success that leaves destino alone. An answer without the inner
// group still sets destino, to a protocol with empty fields, so a caller can tell the two apart.
bool TLeitor::LeProtocolo(TNo resposta, std::string_view grupo, std::string_view data,
                          std::optional<TProtocolo>& destino)
{
    if (!resposta)
        return true;
    TNo inf = nullptr;
    bool bom = true;
    ParaCadaFilho(resposta, [&](TNo n) {
        if (Local(n) == grupo)
            bom = Unico(inf, n, grupo);
        return bom;
    });
    TProtocolo p;
    if (!bom
        || (inf
            && !LeCampos(inf, {{"chMDFe", &p.Chave},
                               {"cStat", &p.CStat},
                               {"xMotivo", &p.XMotivo},
                               {"nProt", &p.NProt},
                               {"tpEvento", &p.TpEvento},
                               {"nSeqEvento", &p.NSeqEvento},
                               {data, &p.Data}})))
        return false;
    // Assigned only once all fields are read, so a faulty answer leaves no half-filled protocol.
    destino = std::move(p);
    return true;
}

// Records the first occurrence of an element in the caller's slot and fails on the second, naming
// both lines. The slot must start null and live as long as the walk over the parent, or repeats go
// unnoticed.
bool TLeitor::Unico(TNo& primeiro, TNo campo, std::string_view nome)
{
    if (!primeiro) {
        primeiro = campo;
        return true;
    }
    return Falhou(TMensagem("o elemento " + std::string(nome) + " aparece mais de uma vez (linhas "
                            + std::to_string(LinhaDe(primeiro)) + " e " + std::to_string(LinhaDe(campo))
                            + "); o leiaute admite um"));
}

bool TLeitor::Campo(TNo campo, std::string& texto)
{
    // Any child element is a fault, so text mixed with markup is refused rather than read in part.
    if (const TNo n = PrimeiroFilho(campo)) {
        TMensagem m("o elemento " + std::string(Local(campo)) + " só admite texto, e contém o elemento ");
        m.Citando(Limitado(reinterpret_cast<const char*>(n->name)));
        return Falhou(std::move(m));
    }
    texto = TextoDoElemento(campo);
    return true;
}

// Reads one municipality, of loading or of unloading, by the element names given. With
// contaDocumentos it also counts the documents listed under it: two infNFe and one infMDFeTransp
// add 3 to DocumentosNoInfDoc and 1 to MdfeReferenciados.
bool TLeitor::LeMunicipio(TNo grupo, std::string_view campoCodigo, std::string_view campoNome,
                          std::vector<TMunicipioDoDocumento>& lista, bool contaDocumentos)
{
    TMunicipioDoDocumento m;
    TNo codigo = nullptr, nome = nullptr;
    bool bom = true;
    TViagem& v = Lido.Viagem;
    ParaCadaFilho(grupo, [&](TNo filho) {
        const std::string_view local = Local(filho);
        if (contaDocumentos && (local == "infCTe" || local == "infNFe" || local == "infMDFeTransp")) {
            ++v.DocumentosNoInfDoc;
            v.MdfeReferenciados += local == "infMDFeTransp";
            return true;
        }
        if (local == campoCodigo)
            bom = Unico(codigo, filho, local) && Campo(filho, m.Codigo);
        else if (local == campoNome)
            bom = Unico(nome, filho, local) && Campo(filho, m.Nome);
        return bom;
    });
    if (!bom)
        return false;
    // A municipality without its code is left out of the list and only noted in SemCodigo.
    // LeInfMdfe reports it at the end, so faults found in between are told first.
    if (codigo)
        lista.push_back(std::move(m));
    else
        SemCodigo = true;
    return true;
}

// Reads the trip's header fields. An absent field is not a fault here: the slots Ini, Fim and
// NoModal stay null, and LeInfMdfe tests them afterwards.
bool TLeitor::LeIde(TNo ide)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(ide, [&](TNo c) {
        const std::string_view campo = Local(c);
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
                ParaCadaFilho(c, [&](TNo uf) {
                    // The first UFPer of a group is read and later ones only counted: a group with
                    // three adds one entry to Percurso and a 3 to UFPerPorInfPercurso. A group
                    // with none adds a 0 and no entry, so the two lists need not line up by index.
                    if (Local(uf) == "UFPer" && ufs++ == 0) {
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
            // Only the exact text "1" sets it; an empty or different text means false.
            v.CarregamentoPosterior = indicacao == "1";
        }
        return bom;
    });
    return bom;
}

// The plates of a road manifest: the traction vehicle's, then each trailer's.
bool TLeitor::LeInfModal(TNo infModal)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(infModal, [&](TNo rodo) {
        if (Local(rodo) != "rodo")
            return true;
        TNo tracao = nullptr;
        ParaCadaFilho(rodo, [&](TNo veiculo) {
            const std::string_view tipo = Local(veiculo);
            if (tipo != "veicTracao" && tipo != "veicReboque")
                return true;
            // Only the traction vehicle must be single; trailers may repeat.
            if (tipo == "veicTracao" && !Unico(tracao, veiculo, tipo))
                return bom = false;
            ParaCadaFilho(veiculo, [&](TNo placa) {
                if (Local(placa) != "placa")
                    return true;
                std::string texto;
                bom = Campo(placa, texto);
                if (tipo == "veicTracao")
                    Lido.Identificacao.PlacaDeTracao = texto;
                // The traction vehicle's first, wherever the XML puts it.
                v.Placas.insert(tipo == "veicTracao" ? v.Placas.begin() : v.Placas.end(), std::move(texto));
                // Stops at the vehicle's first placa.
                return false;
            });
            return bom;
        });
        return false; // one rodo
    });
    return bom;
}

bool TLeitor::LeInfDoc(TNo infDoc)
{
    TViagem& v = Lido.Viagem;
    bool bom = true;
    ParaCadaFilho(infDoc, [&](TNo d) {
        // Past the maximum the municipality is counted but not read, so the documents under it do
        // not enter the document counts.
        if (Local(d) == "infMunDescarga" && v.InfMunDescarga++ < kMaximoInfMunDescarga)
            bom = LeMunicipio(d, "cMunDescarga", "xMunDescarga", v.MunicipiosDescarregamento, true);
        return bom;
    });
    return bom;
}

// Locates the parts first and reads them after, so the order of reading does not depend on the
// order in the XML. The required parts are tested last, which keeps in the result all that could
// be read of an incomplete manifest.
bool TLeitor::LeInfMdfe(TNo inf)
{
    const std::string id = Atributo(inf, "Id").value_or("");
    // The key is taken from an Id of "MDFe" plus 44 digits, 48 characters in all. With any other
    // Id, or none, Chave is left unset and the reading goes on.
    if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0
        && std::all_of(id.begin() + 4, id.end(), [](char c) { return c >= '0' && c <= '9'; }))
        Lido.Chave = id.substr(4);
    // Documents without the version are read as they always were: the
    // layout requires it, but nothing here depends on it.
    if (const std::optional<std::string> versao = Atributo(inf, "versao")) {
        const std::string& valor = *versao;
        if (valor != "1.00" && valor != "3.00") {
            TMensagem m("versão do leiaute não suportada: ");
            m.Mostrando(Limitado(valor));
            m += " (são 1.00 e 3.00)";
            return Falhou(std::move(m));
        }
    }
    TNo ide = nullptr, infDoc = nullptr, infModal = nullptr, emit = nullptr;
    bool bom = true;
    ParaCadaFilho(inf, [&](TNo filho) {
        const std::string_view nome = Local(filho);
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
    // A part that is absent is skipped here; the first part that fails stops the ones after it.
    if (!bom || (ide && !LeIde(ide))
        || (emit && !LeCampos(emit, {{"CNPJ", &quem.Cnpj}, {"CPF", &quem.Cpf}}))
        || (infDoc && !LeInfDoc(infDoc))
        || (infModal && !LeInfModal(infModal)))
        return false;
    if (!ide)
        return Falhou(TMensagem("falta o elemento ide em infMDFe"));
    if (!Ini || !Fim)
        return Falhou(TMensagem(!Ini ? "falta o elemento UFIni" : "falta o elemento UFFim"));
    // Set before the modal is tested, so that a manifest failing below still shows that its UFs
    // were read. TemModal does the same for the tests after it.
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
    // The digit's character becomes its value: '3' gives 3.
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

// Reads the manifest itself before looking at its siblings, so a fault inside it is told ahead of
// a second manifest or a faulty protocol.
bool TLeitor::Le(TNo mdfe)
{
    TNo inf = nullptr;
    bool bom = true;
    ParaCadaFilho(mdfe, [&](TNo n) {
        if (Local(n) == "infMDFe")
            bom = Unico(inf, n, "infMDFe");
        return bom;
    });
    if (!bom)
        return false;
    if (!inf)
        return Falhou(TMensagem("falta o elemento infMDFe"));
    // Must come before the walk over the siblings: its fields then stay in the result whatever is
    // found there.
    if (!LeInfMdfe(inf))
        return false;
    // A second manifest beside the first in the same wrapper, and the
    // authority's answer (mdfeProc).
    TNo primeiro = mdfe, segundo = nullptr, protocolo = nullptr;
    ParaCadaFilho(mdfe->parent, [&](TNo n) {
        const std::string_view nome = Local(n);
        if (n != mdfe && nome == "MDFe")
            segundo = n;
        else if (nome == "protMDFe")
            bom = Unico(protocolo, n, nome);
        // A second manifest settles the outcome, so the walk stops there.
        return !segundo && bom;
    });
    // primeiro is already set, so Unico here can only fail; it is called for its message with both
    // lines.
    if (segundo)
        return Unico(primeiro, segundo, "MDFe");
    return bom && LeProtocolo(protocolo, "infProt", "dhRecbto", Lido.Protocolo);
}

} // namespace mdfe_interno

using namespace mdfe_interno;

// The limit is shown in whole MiB; the division drops any remainder.
std::string MensagemGrandeDemais()
{
    return "arquivo grande demais para um MDF-e (mais de " + std::to_string(kMaiorDocumento / (1024 * 1024))
        + " MiB)";
}

namespace mdfe_interno {

// Refuses an oversized document before any parsing is spent on it. A size of exactly
// kMaiorDocumento is still accepted.
TAnaliseXml Analisa(const char* dados, std::size_t tamanho)
{
    if (tamanho > kMaiorDocumento) {
        TAnaliseXml r;
        r.Falha = TMensagem(MensagemGrandeDemais());
        return r;
    }
    return AnalisaXml(dados, tamanho);
}

} // namespace mdfe_interno

TLeituraMdfe LeMdfe(const char* dados, std::size_t tamanho)
{
    TAnaliseXml analise = Analisa(dados, tamanho);
    // Only a fault of this stage, in size or syntax, carries its line and column over; faults of
    // the layout name lines in their message instead.
    if (analise.Falha) {
        TLeituraMdfe lido;
        lido.Falha = std::move(analise.Falha);
        lido.LinhaDaFalha = analise.Linha;
        lido.ColunaDaFalha = analise.Coluna;
        return lido;
    }
    // The tree belongs to analise and lives until this function returns; the result keeps copies
    // of the texts, not nodes.
    return LeMdfeDaArvore(analise.Arvore.get());
}

// Reads a tree the caller has already parsed and still owns. When elemento is given it receives
// the MDFe node, or null if there is none; the node belongs to the tree and must not be used after
// it is freed.
TLeituraMdfe LeMdfeDaArvore(const xmlDoc* arvore, const xmlNode** elemento)
{
    TLeituraMdfe lido;
    // One reader per document, never a thread_local: with mingw's threads a
    // thread_local's destructor runs on freed storage as each thread ends,
    // the library's callers' threads too.
    TLeitor leitor(lido);
    const TNo mdfe = BuscaElemento(arvore, "MDFe");
    if (elemento)
        *elemento = mdfe;
    if (!mdfe) {
        lido.Falha = TMensagem(std::string("não é um MDF-e: falta o elemento MDFe do namespace ") + kNamespaceMdfe);
        return lido;
    }
    leitor.Le(mdfe); // a fault stays in lido.Falha, with what was read before it
    return lido;
}

