#include "mdfe/DocumentoFiscal.h"

#include "mdfe/Leitor.h"

using namespace mdfe_interno;

namespace {

// The documents of the MDF-e's namespace in a file, not looked into: the
// kind of the first, and whether there is another. Manifests and events in
// one file (a batch kept as it was sent, an emitter's wrapper) must not be
// read as the first alone, the others passed over in silence.
TDocumentoFiscal::TTipo PrimeiroDocumento(const xmlDoc* documento, bool& outro)
{
    auto tipo = TDocumentoFiscal::TTipo::Outro;
    outro = false;
    Percorre(documento, [&](TNo n) {
        const std::string_view nome = Local(n);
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

} // namespace

TDocumentoFiscal LeDocumentoFiscal(const char* dados, std::size_t tamanho)
{
    TDocumentoFiscal d;
    TAnaliseXml analise = Analisa(dados, tamanho);
    if ((d.Falha = std::move(analise.Falha)))
        return d;
    const xmlDoc* doc = analise.Arvore.get();
    bool outro = false;
    const TDocumentoFiscal::TTipo tipo = PrimeiroDocumento(doc, outro);
    if (outro) {
        d.Falha = TMensagem("o arquivo tem mais de um documento (MDF-e ou eventos); guarde cada MDF-e e cada evento "
                            "no seu próprio arquivo, como a SEFAZ os devolve");
        return d;
    }
    if (tipo == TDocumentoFiscal::TTipo::Manifesto) {
        TLeitor leitor(d.Manifesto);
        d.Tipo = tipo;
        leitor.Le(BuscaElemento(doc, "MDFe"));
        d.Falha = d.Manifesto.Falha;
    } else if (tipo == TDocumentoFiscal::TTipo::Evento) {
        TLeituraMdfe falhas;
        TLeitor leitor(falhas);
        d.Tipo = tipo;
        leitor.LeEvento(BuscaElemento(doc, "eventoMDFe"), d.Evento);
        d.Falha = std::move(falhas.Falha);
    }
    return d;
}
