/*
 * Turns the files read from a cargo folder into a plan of manifests. The files first pass through
 * a filter that sets aside what cannot be used and keeps pointers to the rest. The kept documents
 * must all be of one model, and their keys are compared by age with the newest emission date. They
 * are then grouped by unit of loading and unit of unloading, the groups are ordered by first
 * appearance, and Monta builds one manifest for each, to which keys, value and weight are added. A
 * failure along the way fills Erro and returns a plan with no manifests, while the notices
 * gathered so far stay in it.
 */
#include "carga/Plano.h"

#include "catalog/Municipios.h"

#include <algorithm>
#include <set>

namespace {

// The unit a town of the cargo lies in; "EX" abroad.
std::string Unidade(std::int32_t municipio)
{
    if (municipio == kMunicipioNoExterior)
        return "EX";
    const std::optional<TMunicipio> m = BuscaMunicipio(municipio);
    // An empty string means the table lacks the code; PlanejaCarga tests for it before it groups
    // anything.
    return m ? SiglaDoMunicipio(*m) : std::string();
}

const char* Nome(TModeloDaCarga m) { return m == TModeloDaCarga::NFe ? "NF-e" : "CT-e"; }

// The documents of one manifest: one unit of loading, one of unloading.
struct TGrupo {
    // The pointers borrow from the caller's list of files, so a group must not outlive the call to
    // PlanejaCarga.
    std::string De, Para;
    std::vector<const TDocumentoDaCarga*> Documentos;
};

} // namespace

const char* TpEmitDoPlano(const TPlanoDaCarga& plano)
{
    return plano.Modelo == TModeloDaCarga::NFe ? "2" : "1";
}

TPlanoDaCarga PlanejaCarga(const std::vector<TArquivoDaCarga>& arquivos)
{
    TPlanoDaCarga p;
    // Cancellations are collected in a pass of their own because one may come later in the folder
    // than the document it cancels.
    std::set<std::string> cancelados;
    for (const TArquivoDaCarga& a : arquivos)
        if (a.Leitura.Tipo == TLeituraDaCarga::TTipo::Cancelamento)
            cancelados.insert(a.Leitura.ChaveCancelada);

    std::vector<const TArquivoDaCarga*> usados;
    std::set<std::string> vistas;
    const auto poe = [&](const TArquivoDaCarga& a, TMensagem m) { p.PostosDeLado.emplace_back(a.Arquivo, std::move(m)); };
    for (const TArquivoDaCarga& a : arquivos) {
        const TLeituraDaCarga& l = a.Leitura;
        if (l.Tipo == TLeituraDaCarga::TTipo::Cancelamento)
            continue;
        // The tests run in a fixed order and the first that fails gives the file's only reason.
        // The key is looked at only after the reading is known to be good and the document
        // authorised.
        if (l.Falha) {
            poe(a, *l.Falha);
            continue;
        }
        const TDocumentoDaCarga& d = l.Documento;
        if (!Autorizado(d)) {
            TMensagem m(std::string(Nome(d.Modelo)) + " não autorizada");
            if (!d.CStat.empty()) {
                m += " (cStat ";
                m.Mostrando(d.CStat);
                m += ")";
            } else {
                m += ": falta a resposta da SEFAZ (prot" + std::string(d.Modelo == TModeloDaCarga::NFe ? "NFe" : "CTe")
                    + ") ao lado dela";
            }
            poe(a, std::move(m));
            continue;
        }
        if (cancelados.count(d.Chave)) {
            poe(a, TMensagem(std::string(Nome(d.Modelo)) + " cancelada por um evento na mesma pasta: " + d.Chave));
            continue;
        }
        // A key given twice is listed once (668, 669).
        if (!vistas.insert(d.Chave).second) {
            p.Avisos.emplace_back(a.Arquivo, TMensagem("a chave " + d.Chave + " já veio noutro arquivo; entra uma vez"));
            continue;
        }
        if (Unidade(d.Carregamento).empty() || Unidade(d.Descarregamento).empty()) {
            poe(a, TMensagem("município que a tabela do IBGE não tem: "
                             + std::to_string(Unidade(d.Carregamento).empty() ? d.Carregamento : d.Descarregamento)));
            continue;
        }
        if (d.Carregamento == kMunicipioNoExterior) {
            poe(a, TMensagem("o carregamento é no exterior: o MDF-e começa numa UF"));
            continue;
        }
        // The address stays valid because the list of files is constant for the whole call.
        usados.push_back(&a);
    }
    if (usados.empty()) {
        p.Erro = TMensagem("Nenhuma NF-e ou CT-e autorizada para montar um MDF-e.");
        return p;
    }
    // One manifest relates one kind of document (638, 639).
    p.Modelo = usados.front()->Leitura.Documento.Modelo;
    if (std::any_of(usados.begin(), usados.end(),
                    [&](const TArquivoDaCarga* a) { return a->Leitura.Documento.Modelo != p.Modelo; })) {
        TMensagem m("A pasta tem NF-e e CT-e: um MDF-e relaciona um só tipo (638, 639); monte uma carga de cada vez.");
        // Names the files of each model, so the user can split the folder: " NF-e: a.xml, b.xml;
        // CT-e: c.xml."
        for (const TModeloDaCarga modelo : {TModeloDaCarga::NFe, TModeloDaCarga::CTe}) {
            m += std::string(modelo == TModeloDaCarga::NFe ? " NF-e:" : "; CT-e:");
            bool primeiro = true;
            for (const TArquivoDaCarga* a : usados)
                if (a->Leitura.Documento.Modelo == modelo) {
                    m += primeiro ? " " : ", ";
                    m.Mostrando(a->Arquivo);
                    primeiro = false;
                }
        }
        m += ".";
        p.Erro = std::move(m);
        return p;
    }

    // A key more than six months older than the newest document of the
    // load: the manifest, sent after it, would be refused (518, 519).
    const auto meses = [](const std::string& anoMes) { return std::stoi(anoMes.substr(0, 4)) * 12 + std::stoi(anoMes.substr(5, 2)) - 1; };
    // Stays at -1 when no date can be read, and then no key is judged by its age.
    int referencia = -1;
    std::string quando;
    for (const TArquivoDaCarga* a : usados) {
        const std::string& dh = a->Leitura.Documento.DhEmi;
        // The date must begin with four digits, a hyphen, two digits and then some other
        // character; this also keeps stoi from throwing. A date in another form is passed over.
        if (dh.size() >= 7 && dh.find_first_not_of("0123456789", 0) == 4 && dh[4] == '-'
            && dh.find_first_not_of("0123456789", 5) == 7 && meses(dh) > referencia) {
            referencia = meses(dh);
            quando = dh.substr(5, 2) + "/" + dh.substr(0, 4);
        }
    }
    for (const TArquivoDaCarga* a : usados) {
        const TDocumentoDaCarga& d = a->Leitura.Documento;
        // The key holds the year in its digits 3 and 4 and the month in 5 and 6. With 24290 as the
        // reference, a key of 2309 gives 24284, exactly six months, and passes; 2308 gives 24283
        // and earns the notice. The document still enters the plan.
        const int daChave = (2000 + std::stoi(d.Chave.substr(2, 2))) * 12 + std::stoi(d.Chave.substr(4, 2)) - 1;
        if (referencia >= 0 && daChave < referencia - 6)
            p.Avisos.emplace_back(a->Arquivo, TMensagem("a chave " + d.Chave + " é de " + d.Chave.substr(4, 2) + "/20"
                                                        + d.Chave.substr(2, 2) + ", mais de seis meses antes de " + quando
                                                        + " (o documento mais novo da carga): a SEFAZ recusaria o MDF-e ("
                                                        + (d.Modelo == TModeloDaCarga::NFe ? "519" : "518") + ")"));
    }

    // By unit of loading, then of unloading, each in the order it first came.
    std::vector<TGrupo> grupos;
    for (const TArquivoDaCarga* a : usados) {
        const TDocumentoDaCarga& d = a->Leitura.Documento;
        const std::string de = Unidade(d.Carregamento), para = Unidade(d.Descarregamento);
        auto g = std::find_if(grupos.begin(), grupos.end(), [&](const TGrupo& x) { return x.De == de && x.Para == para; });
        if (g == grupos.end())
            g = grupos.insert(grupos.end(), TGrupo{de, para, {}});
        g->Documentos.push_back(&d);
    }
    // Each unit ranks by the first document that names it.
    std::vector<std::string> deEmOrdem, paraEmOrdem;
    for (const TArquivoDaCarga* a : usados) {
        const std::string de = Unidade(a->Leitura.Documento.Carregamento),
                          para = Unidade(a->Leitura.Documento.Descarregamento);
        if (std::find(deEmOrdem.begin(), deEmOrdem.end(), de) == deEmOrdem.end())
            deEmOrdem.push_back(de);
        if (std::find(paraEmOrdem.begin(), paraEmOrdem.end(), para) == paraEmOrdem.end())
            paraEmOrdem.push_back(para);
    }
    const auto posicao = [](const std::vector<std::string>& v, const std::string& uf) {
        return std::find(v.begin(), v.end(), uf) - v.begin();
    };
    // Loading ranks first, then unloading. Documents SP to RJ, MG to RJ and SP to BA, in that
    // order, give the manifests SP-RJ, SP-BA, MG-RJ.
    std::stable_sort(grupos.begin(), grupos.end(), [&](const TGrupo& a, const TGrupo& b) {
        return std::make_pair(posicao(deEmOrdem, a.De), posicao(paraEmOrdem, a.Para))
            < std::make_pair(posicao(deEmOrdem, b.De), posicao(paraEmOrdem, b.Para));
    });

    for (const TGrupo& g : grupos) {
        std::vector<std::string> cargas, descargas;
        for (const TDocumentoDaCarga* d : g.Documentos) {
            const std::string c = std::to_string(d->Carregamento), f = std::to_string(d->Descarregamento);
            // A town shared by several documents is passed to Monta once, in the order it first
            // came.
            if (std::find(cargas.begin(), cargas.end(), c) == cargas.end())
                cargas.push_back(c);
            if (std::find(descargas.begin(), descargas.end(), f) == descargas.end())
                descargas.push_back(f);
        }
        TMontagem m = Monta(cargas, descargas);
        if (m.Erro) {
            // One group that fails discards the manifests already built, so a plan is whole or has
            // none.
            p.Erro = m.Erro->Mensagem;
            p.Manifestos.clear();
            return p;
        }
        TManifestoDoPlano x;
        x.Manifesto = std::move(m.Manifestos.front());
        // One list of keys for each town of unloading, sized now because the keys are placed by
        // the town's index below.
        x.Chaves.resize(x.Manifesto.Descarregamento.size());
        bool todasEmToneladas = true, algumPeso = false;
        for (const TDocumentoDaCarga* d : g.Documentos)
            if (d->TemPeso) {
                algumPeso = true;
                todasEmToneladas = todasEmToneladas && d->PesoEmToneladas;
            }
        // The unit is settled before the sum. Documents without a weight have no say in it, and a
        // group with no weight at all stays in kg.
        x.EmToneladas = algumPeso && todasEmToneladas;
        for (const TDocumentoDaCarga* d : g.Documentos) {
            const auto onde = std::find_if(x.Manifesto.Descarregamento.begin(), x.Manifesto.Descarregamento.end(),
                                           [&](const TLocalDaMontagem& l) { return l.Codigo == d->Descarregamento; });
            // Relies on Monta having kept every town of unloading it was given; the index comes
            // from the town's place in the manifest.
            x.Chaves[static_cast<std::size_t>(onde - x.Manifesto.Descarregamento.begin())].push_back(d->Chave);
            ++x.Documentos;
            x.Centavos += d->Centavos;
            if (d->TemPeso)
                x.Peso += x.EmToneladas ? d->Peso : d->PesoEmToneladas ? d->Peso * 1000 : d->Peso;
        }
        // Full-load data is filled only for a single document unloaded within the country;
        // otherwise Lotacao stays empty.
        if (g.Documentos.size() == 1 && x.Manifesto.UFFim != "EX") {
            const TDocumentoDaCarga& d = *g.Documentos.front();
            TManifestoDoPlano::TLotacao lotacao;
            // Among items of equal value the first listed wins. With no items, Produto keeps its
            // empty defaults.
            const auto maior = std::max_element(d.Produtos.begin(), d.Produtos.end(),
                                                [](const TProdutoDaCarga& a, const TProdutoDaCarga& b) {
                                                    return a.Centavos < b.Centavos;
                                                });
            if (maior != d.Produtos.end())
                lotacao.Produto = *maior;
            lotacao.CepDeCarregamento = d.CepDeCarregamento;
            lotacao.CepDeDescarregamento = d.CepDeDescarregamento;
            // The seats are copied even when the CEPs are present, so whoever reads the plan can
            // choose between them.
            lotacao.SedeDeCarregamento = x.Manifesto.Carregamento.front().Sede;
            lotacao.SedeDeDescarregamento = x.Manifesto.Descarregamento.front().Sede;
            x.Lotacao = std::move(lotacao);
        }
        p.Manifestos.push_back(std::move(x));
    }
    return p;
}
