#include "carga/DocumentoDaCarga.h"

#include "documento/Campos.h"
#include "documento/RegrasDoDocumento.h"
#include "mdfe/LeMdfe.h"
#include "xml/Documento.h"

#include <string_view>

namespace {

constexpr const char* kNfe = "http://www.portalfiscal.inf.br/nfe";
constexpr const char* kCte = "http://www.portalfiscal.inf.br/cte";

// The fields of one layout: its namespace, its children by name, their text.
struct TLeiaute {
    const char* Ns;
    const xmlNode* Filho(const xmlNode* pai, std::string_view nome) const { return ::Filho(pai, Ns, nome); }
    std::string Texto(const xmlNode* pai, std::string_view nome) const
    {
        const xmlNode* n = Filho(pai, nome);
        return n ? TextoDoElemento(n) : std::string();
    }
    std::vector<const xmlNode*> Filhos(const xmlNode* pai, std::string_view nome) const
    {
        std::vector<const xmlNode*> r;
        for (const xmlNode* n = pai ? PrimeiroFilho(pai) : nullptr; n; n = Seguinte(n))
            if (LocalEm(n, Ns) == nome)
                r.push_back(n);
        return r;
    }
};

TLeituraDaCarga Falha(TLeituraDaCarga r, TMensagem m)
{
    r.Falha = std::move(m);
    return r;
}

// A municipality's seven digits as the layout writes them.
std::optional<std::int32_t> Municipio(const std::string& t)
{
    if (!campos::Digitos(t, 7))
        return std::nullopt;
    return static_cast<std::int32_t>(std::stol(t));
}

// "1234.567": a decimal of the layouts, any number of places.
std::optional<double> Decimal(const std::string& t)
{
    const std::size_t ponto = t.find('.');
    const std::string inteira = t.substr(0, ponto), fracao = ponto == std::string::npos ? "" : t.substr(ponto + 1);
    if (inteira.empty() || inteira.size() > 15 || !campos::Digitos(inteira, inteira.size())
        || (ponto != std::string::npos && (fracao.empty() || !campos::Digitos(fracao, fracao.size()))))
        return std::nullopt;
    double v = static_cast<double>(std::stoll(inteira));
    double casa = 0.1;
    for (const char c : fracao) {
        v += (c - '0') * casa;
        casa /= 10;
    }
    return v;
}

// The key in Id ("NFe" or "CTe" and 44 digits), checked as the authority
// checks a related document's key.
std::optional<TMensagem> Chave(const xmlNode* inf, const char* prefixo, const char* modelo, int primeiroAno,
                               std::string& chave)
{
    const std::string id = Atributo(inf, "Id").value_or("");
    const std::string p(prefixo);
    chave = id.compare(0, p.size(), p) == 0 ? id.substr(p.size()) : std::string();
    std::string motivo = campos::Digitos(chave, 44) ? MotivoDaChave(chave, modelo, primeiroAno) : "não tem 44 dígitos";
    if (motivo.empty())
        return std::nullopt;
    TMensagem m("a chave de acesso em Id, ");
    m.Citando(id);
    m += ", não pode ser de " + std::string(modelo == std::string("55") ? "uma NF-e" : "um CT-e") + ": " + motivo;
    return m;
}

std::optional<TMensagem> CampoDeMunicipio(const TLeiaute& l, const xmlNode* grupo, const char* campo, const char* onde,
                                          std::int32_t& destino)
{
    const std::string t = l.Texto(grupo, campo);
    const std::optional<std::int32_t> c = Municipio(t);
    if (c) {
        destino = *c;
        return std::nullopt;
    }
    TMensagem m(std::string("código de município inválido em ") + onde + ": ");
    m.Citando(t);
    m += " (são 7 dígitos)";
    return m;
}

std::string Emitente(const TLeiaute& l, const xmlNode* emit)
{
    const std::string cnpj = l.Texto(emit, "CNPJ");
    return cnpj.empty() ? l.Texto(emit, "CPF") : cnpj;
}

// What every document of the cargo begins with: its group of information,
// its checked key, its date and its emitter.
struct TCabecalho {
    const xmlNode* Inf = nullptr;
    const xmlNode* Ide = nullptr;
    const xmlNode* Emit = nullptr;
};

// The head of a document of `modelo` into `r`; nothing, with the failure
// in `r`, when it cannot serve.
std::optional<TCabecalho> LeCabecalho(const TLeiaute& l, const xmlNode* documento, const char* grupo,
                                      const char* prefixo, const char* modelo, int primeiroAno, TModeloDaCarga tipo,
                                      TLeituraDaCarga& r)
{
    r.Tipo = TLeituraDaCarga::TTipo::Documento;
    TDocumentoDaCarga& d = r.Documento;
    d.Modelo = tipo;
    TCabecalho c;
    c.Inf = l.Filho(documento, grupo);
    std::optional<TMensagem> falha;
    if (!c.Inf)
        falha = TMensagem(std::string("falta o elemento ") + grupo);
    else
        falha = Chave(c.Inf, prefixo, modelo, primeiroAno, d.Chave);
    if (falha) {
        r.Falha = std::move(falha);
        return std::nullopt;
    }
    c.Ide = l.Filho(c.Inf, "ide");
    d.DhEmi = l.Texto(c.Ide, "dhEmi");
    c.Emit = l.Filho(c.Inf, "emit");
    d.Emitente = Emitente(l, c.Emit);
    return c;
}

TLeituraDaCarga LeNfe(const xmlNode* nfe, const xmlNode* protocolo)
{
    const TLeiaute l{kNfe};
    TLeituraDaCarga r;
    const std::optional<TCabecalho> c = LeCabecalho(l, nfe, "infNFe", "NFe", "55", 2006, TModeloDaCarga::NFe, r);
    if (!c)
        return r;
    TDocumentoDaCarga& d = r.Documento;
    const xmlNode *inf = c->Inf, *emit = c->Emit;
    // Where the goods are taken and left: retirada and entrega when the
    // invoice names them, the emitter's and the recipient's addresses else.
    const xmlNode* retirada = l.Filho(inf, "retirada");
    const xmlNode* entrega = l.Filho(inf, "entrega");
    const xmlNode* dest = l.Filho(inf, "dest");
    const xmlNode* origem = retirada ? retirada : l.Filho(emit, "enderEmit");
    const xmlNode* destino = entrega ? entrega : l.Filho(dest, "enderDest");
    for (const auto& [grupo, cep] : {std::pair{origem, &d.CepDeCarregamento}, std::pair{destino, &d.CepDeDescarregamento}})
        if (const std::string t = l.Texto(grupo, "CEP"); campos::Digitos(t, 8))
            *cep = t;
    if (std::optional<TMensagem> m = retirada ? CampoDeMunicipio(l, retirada, "cMun", "retirada/cMun", d.Carregamento)
                                              : CampoDeMunicipio(l, l.Filho(emit, "enderEmit"), "cMun",
                                                                 "emit/enderEmit/cMun", d.Carregamento))
        return Falha(std::move(r), std::move(*m));
    if (!entrega && !dest)
        return Falha(std::move(r), TMensagem("a NF-e não diz onde a carga é entregue: não tem dest nem entrega"));
    if (std::optional<TMensagem> m = entrega ? CampoDeMunicipio(l, entrega, "cMun", "entrega/cMun", d.Descarregamento)
                                             : CampoDeMunicipio(l, l.Filho(dest, "enderDest"), "cMun",
                                                                "dest/enderDest/cMun", d.Descarregamento))
        return Falha(std::move(r), std::move(*m));
    const std::string vNF = l.Texto(l.Filho(l.Filho(inf, "total"), "ICMSTot"), "vNF");
    if (const std::optional<long long> c = campos::Centavos(vNF))
        d.Centavos = *c;
    else
        return Falha(std::move(r), TMensagem("falta o valor da NF-e (total/ICMSTot/vNF), ou não é um valor"));
    for (const xmlNode* vol : l.Filhos(l.Filho(inf, "transp"), "vol"))
        if (const std::optional<double> p = Decimal(l.Texto(vol, "pesoB"))) {
            d.Peso += *p;
            d.TemPeso = true;
        }
    for (const xmlNode* det : l.Filhos(inf, "det")) {
        const xmlNode* prod = l.Filho(det, "prod");
        d.Produtos.push_back({l.Texto(prod, "NCM"), l.Texto(prod, "xProd"), l.Texto(prod, "cEAN"),
                              campos::Centavos(l.Texto(prod, "vProd")).value_or(0)});
    }
    d.CStat = l.Texto(l.Filho(protocolo, "infProt"), "cStat");
    return r;
}

TLeituraDaCarga LeCte(const xmlNode* cte, const xmlNode* protocolo)
{
    const TLeiaute l{kCte};
    TLeituraDaCarga r;
    const std::optional<TCabecalho> c = LeCabecalho(l, cte, "infCte", "CTe", "57", 0, TModeloDaCarga::CTe, r);
    if (!c)
        return r;
    TDocumentoDaCarga& d = r.Documento;
    const xmlNode *inf = c->Inf, *ide = c->Ide;
    if (std::optional<TMensagem> m = CampoDeMunicipio(l, ide, "cMunIni", "ide/cMunIni", d.Carregamento))
        return Falha(std::move(r), std::move(*m));
    if (std::optional<TMensagem> m = CampoDeMunicipio(l, ide, "cMunFim", "ide/cMunFim", d.Descarregamento))
        return Falha(std::move(r), std::move(*m));
    // A complement or an annulment carries no cargo of its own.
    const xmlNode* carga = l.Filho(l.Filho(inf, "infCTeNorm"), "infCarga");
    if (!carga) {
        TMensagem m("o CT-e não tem carga (infCTeNorm/infCarga): tpCTe ");
        m.Citando(l.Texto(ide, "tpCTe"));
        return Falha(std::move(r), std::move(m));
    }
    if (const std::optional<long long> c = campos::Centavos(l.Texto(carga, "vCarga")))
        d.Centavos = *c;
    else
        return Falha(std::move(r), TMensagem("falta o valor da carga do CT-e (infCarga/vCarga), ou não é um valor"));
    // Several measures of one cargo may be given (gross, cubed, the
    // freight's basis): the gross weight is the one that says so.
    const xmlNode* escolhida = nullptr;
    for (const xmlNode* q : l.Filhos(carga, "infQ")) {
        const std::string unidade = l.Texto(q, "cUnid");
        if (unidade != "01" && unidade != "02")
            continue;
        std::string medida = l.Texto(q, "tpMed");
        for (char& c : medida)
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (!escolhida || (medida.find("BRUTO") != std::string::npos
                           && l.Texto(escolhida, "tpMed").find("BRUTO") == std::string::npos))
            escolhida = q;
    }
    if (escolhida)
        if (const std::optional<double> p = Decimal(l.Texto(escolhida, "qCarga"))) {
            d.Peso = *p;
            d.PesoEmToneladas = l.Texto(escolhida, "cUnid") == "02";
            d.TemPeso = true;
        }
    d.Produtos.push_back({"", l.Texto(carga, "proPred"), "", 0});
    d.CStat = l.Texto(l.Filho(protocolo, "infProt"), "cStat");
    return r;
}

// procEventoNFe/evento and retEvento, or procEventoCTe/eventoCTe and
// retEventoCTe: a cancellation counts only as the authority registered it.
TLeituraDaCarga LeEvento(const TLeiaute& l, const xmlNode* evento, const xmlNode* retorno, const char* campoDaChave,
                         TModeloDaCarga modelo)
{
    TLeituraDaCarga r;
    const xmlNode* inf = l.Filho(evento, "infEvento");
    const std::string tipo = l.Texto(inf, "tpEvento");
    const std::string cStat = l.Texto(l.Filho(retorno, "infEvento"), "cStat");
    if (tipo != "110111") {
        TMensagem m("evento ");
        m.Citando(tipo);
        m += ", que não é um cancelamento";
        return Falha(std::move(r), std::move(m));
    }
    if (cStat != "135" && cStat != "136") {
        TMensagem m("cancelamento que a SEFAZ não registrou (cStat ");
        m.Citando(cStat);
        m += ")";
        return Falha(std::move(r), std::move(m));
    }
    r.Tipo = TLeituraDaCarga::TTipo::Cancelamento;
    r.ChaveCancelada = l.Texto(inf, campoDaChave);
    r.ModeloCancelado = modelo;
    return r;
}

} // namespace

bool Autorizado(const TDocumentoDaCarga& d)
{
    return d.CStat == "100" || d.CStat == "150";
}

TLeituraDaCarga LeDocumentoDaCarga(const char* dados, std::size_t tamanho)
{
    if (tamanho > kMaiorDocumento)
        return Falha({}, TMensagem(MensagemGrandeDemais()));
    const TAnaliseXml analise = AnalisaXml(dados, tamanho);
    if (analise.Falha)
        return Falha({}, *analise.Falha);
    const xmlNode* raiz = xmlDocGetRootElement(analise.Arvore.get());
    const TLeiaute nfe{kNfe}, cte{kCte};
    // The documents as the authority returns them (with their answer) or
    // as the emitter signed them.
    if (LocalEm(raiz, kNfe) == "nfeProc")
        return LeNfe(nfe.Filho(raiz, "NFe"), nfe.Filho(raiz, "protNFe"));
    if (LocalEm(raiz, kNfe) == "NFe")
        return LeNfe(raiz, nullptr);
    if (LocalEm(raiz, kCte) == "cteProc")
        return LeCte(cte.Filho(raiz, "CTe"), cte.Filho(raiz, "protCTe"));
    if (LocalEm(raiz, kCte) == "CTe")
        return LeCte(raiz, nullptr);
    if (LocalEm(raiz, kNfe) == "procEventoNFe")
        return LeEvento(nfe, nfe.Filho(raiz, "evento"), nfe.Filho(raiz, "retEvento"), "chNFe", TModeloDaCarga::NFe);
    if (LocalEm(raiz, kCte) == "procEventoCTe")
        return LeEvento(cte, cte.Filho(raiz, "eventoCTe"), cte.Filho(raiz, "retEventoCTe"), "chCTe",
                        TModeloDaCarga::CTe);
    return Falha({}, TMensagem("não é uma NF-e nem um CT-e (nfeProc, NFe, cteProc, CTe) nem um evento de um deles"));
}
