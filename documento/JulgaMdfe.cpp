#include "documento/JulgaMdfe.h"

#include "abertos/Datas.h"
#include "assinatura/Assinatura.h"
#include "documento/RegrasDoDocumento.h"
#include "esquema/Esquemas.h"
#include "trip/JulgaViagem.h"
#include "xml/Documento.h"

#include <utility>

namespace {

const xmlNode* Filho(const xmlNode* pai, std::string_view nome) { return Filho(pai, kNamespaceMdfe, nome); }

// One problem a fault of the schema: the field, its line and what is wrong
// in the sentence; the authority's words and the validator's in xMotivo.
void Acrescenta(TVeredito& v, TRegra regra, int cStat, const char* xMotivo, const char* esquema,
                const TValidacao& validacao)
{
    for (const TErroDeEsquema& e : validacao.Erros) {
        TMensagem m("O campo ");
        m.Mostrando(e.Caminho, 1000);
        if (e.Linha > 0)
            m += " (linha " + std::to_string(e.Linha) + ")";
        m += std::string(" não segue o esquema ") + esquema + ": ";
        m.Mostrando(e.Explicacao, 1000);
        m += ".";
        TProblema p;
        p.Regra = regra;
        p.Mensagem = std::move(m);
        p.CStat = cStat;
        p.XMotivo = xMotivo;
        if (!e.Biblioteca.empty())
            p.Complemento = "[" + e.Biblioteca + "]";
        v.Problemas.push_back(std::move(p));
    }
    v.Omitidos[static_cast<std::size_t>(regra)] += validacao.Omitidos;
}

// The schemas' answer and the signature's placed before the rules': the
// first line is the schema's, as the authority's would be; the rules'
// problems follow, judged on what could be read.
void ComDocumento(TMdfeJulgado& j, const xmlNode* mdfe, const TOpcoesDoJulgamento& opcoes)
{
    if (!mdfe)
        return;
    TVeredito esquema;
    const TValidacao v = Valida(TEsquema::Mdfe, mdfe);
    Acrescenta(esquema, TRegra::Esquema, 225, "Rejeição: Falha no Schema XML do MDF-e", "do MDF-e", v);
    const xmlNode* inf = Filho(mdfe, "infMDFe");
    const xmlNode* infModal = inf ? Filho(inf, "infModal") : nullptr;
    if (infModal && j.Leitura.TemModal)
        if (const std::optional<TEsquema> modal = EsquemaDoModal(std::to_string(j.Leitura.Viagem.Modal)))
            if (const xmlNode* grupo = PrimeiroFilho(infModal))
                Acrescenta(esquema, TRegra::EsquemaDoModal, 580,
                           "Rejeição: Falha no Schema XML específico para o modal", "do modal", Valida(*modal, grupo));
    const TIdentificacao& quem = j.Leitura.Identificacao;
    const TVerificacaoDaAssinatura assinatura = VerificaAssinatura(mdfe, quem.Cnpj, quem.Cpf, quem.DhEmi);
    esquema.Problemas.insert(esquema.Problemas.end(), assinatura.Falhas.begin(), assinatura.Falhas.end());
    std::optional<long long> recebimento = opcoes.Recebimento;
    if (j.Leitura.Protocolo)
        if (const std::optional<TDataHora> d = LeDataHora(j.Leitura.Protocolo->Data))
            recebimento = d->Instante;
    std::vector<TProblema> regras = RegrasDosCampos(mdfe, recebimento);
    // A hostile document may break one rule a hundred thousand times: the
    // answer lists the first ones and counts the rest, as the schema's.
    constexpr std::size_t kMaisFalhas = 25;
    if (regras.size() > kMaisFalhas) {
        esquema.Omitidos[static_cast<std::size_t>(TRegra::Documento)] += regras.size() - kMaisFalhas;
        regras.resize(kMaisFalhas);
    }
    esquema.Problemas.insert(esquema.Problemas.end(), std::make_move_iterator(regras.begin()),
                             std::make_move_iterator(regras.end()));
    if (!assinatura.Assinado) {
        TAviso a;
        a.Tipo = "sem_assinatura";
        a.Mensagem = TMensagem("O MDF-e ainda não está assinado: o resto foi conferido como num MDF-e assinado; "
                               "assine-o antes de enviá-lo à SEFAZ.");
        j.Veredito.Avisos.insert(j.Veredito.Avisos.begin(), std::move(a));
    }
    if (esquema.Problemas.empty())
        return;
    TVeredito& r = j.Veredito;
    if (r.Resultado == TResultado::Erro) {
        // What could not be read is said by the schema's faults.
        r.Problemas.clear();
        r.Omitidos = {};
    }
    r.Problemas.insert(r.Problemas.begin(), std::make_move_iterator(esquema.Problemas.begin()),
                       std::make_move_iterator(esquema.Problemas.end()));
    Conclui(r, r.Resultado, r.Mensagem);
    for (std::size_t i = 0; i < QuantidadeRegras; ++i)
        r.Omitidos[i] += esquema.Omitidos[i];
}

} // namespace

TMdfeJulgado JulgaMdfe(const char* dados, std::size_t tamanho, const TOpcoesDoJulgamento& opcoes)
{
    TMdfeJulgado j;
    if (tamanho > kMaiorDocumento) {
        j.Leitura.Falha = TMensagem(MensagemGrandeDemais());
        j.Veredito = NaoJulgado(*j.Leitura.Falha);
        return j;
    }
    TAnaliseXml analise = AnalisaXml(dados, tamanho);
    if (analise.Falha) {
        j.Leitura.Falha = std::move(analise.Falha);
        j.Leitura.LinhaDaFalha = analise.Linha;
        j.Leitura.ColunaDaFalha = analise.Coluna;
        j.Veredito = NaoJulgado(*j.Leitura.Falha);
        return j;
    }
    const xmlNode* mdfe = nullptr;
    j.Leitura = LeMdfeDaArvore(analise.Arvore.get(), &mdfe);
    j.Veredito = j.Leitura.Falha ? NaoJulgado(*j.Leitura.Falha) : JulgaViagem(j.Leitura.Viagem);
    if (opcoes.Documento)
        ComDocumento(j, mdfe, opcoes);
    return j;
}
