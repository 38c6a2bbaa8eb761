#include "print/Plano.h"

#include "print/EscritorXml.h"
#include "print/Montagem.h"
#include "print/Sugestoes.h"
#include "print/TextoJson.h"

#include <cmath>
#include <tuple>

namespace {

const char* Sigla(const TPlanoDaCarga& p) { return p.Modelo == TModeloDaCarga::NFe ? "NF-e" : "CT-e"; }

// The layout's decimals: vCarga with 2 places, qCarga with 4.
std::string Decimal(long long unidades, int casas)
{
    std::string s = std::to_string(unidades);
    if (s.size() <= static_cast<std::size_t>(casas))
        s.insert(0, static_cast<std::size_t>(casas) + 1 - s.size(), '0');
    s.insert(s.size() - static_cast<std::size_t>(casas), ".");
    return s;
}

std::string VCarga(const TManifestoDoPlano& x) { return Decimal(x.Centavos, 2); }
std::string QCarga(const TManifestoDoPlano& x) { return Decimal(std::llround(x.Peso * 10000), 4); }
const char* CUnid(const TManifestoDoPlano& x) { return x.EmToneladas ? "02" : "01"; }

// "1.800": a whole number as Brazilians write it.
std::string Milhares(long long n)
{
    std::string s = std::to_string(n);
    for (std::size_t i = s.size(); i > 3; i -= 3)
        s.insert(i - 3, ".");
    return s;
}

// "R$ 1.800,50" and "180,5 kg" as a person reads them.
std::string EmReais(long long centavos)
{
    std::string c = std::to_string(centavos % 100);
    return "R$ " + Milhares(centavos / 100) + "," + (c.size() == 1 ? "0" + c : c);
}

std::string Peso(const TManifestoDoPlano& x)
{
    std::string q = QCarga(x);
    while (q.back() == '0')
        q.pop_back();
    if (q.back() == '.')
        q.pop_back();
    const std::size_t ponto = q.find('.');
    const std::string inteira = q.substr(0, ponto);
    return Milhares(std::stoll(inteira)) + (ponto == std::string::npos ? "" : "," + q.substr(ponto + 1))
        + (x.EmToneladas ? " t" : " kg");
}

// "-30.034647": degrees as the layout writes them, whatever the locale.
std::string Graus(double v)
{
    const long long micro = std::llround(std::fabs(v) * 1e6);
    std::string f = std::to_string(micro % 1000000);
    return std::string(v < 0 && micro > 0 ? "-" : "") + std::to_string(micro / 1000000) + "."
        + std::string(6 - f.size(), '0') + f;
}

bool NcmValido(const std::string& ncm) { return ncm.size() == 8 && ncm.find_first_not_of("0123456789") == std::string::npos; }

bool GtinValido(const std::string& g)
{
    return g == "SEM GTIN"
        || ((g.size() == 8 || (g.size() >= 12 && g.size() <= 14)) && g.find_first_not_of("0123456789") == std::string::npos);
}

// The product type is not in the documents: carga geral, to be confirmed.
constexpr const char* kTpCarga = "05";

void AcrescentaPares(std::string& s, const std::vector<std::pair<std::string, TMensagem>>& v)
{
    s += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
        s += i ? ",{\"arquivo\":" : "{\"arquivo\":";
        AcrescentaTextoJson(s, v[i].first);
        AcrescentaChave(s, "mensagem");
        AcrescentaTextoJson(s, v[i].second.Exata);
        s += '}';
    }
    s += ']';
}

} // namespace

std::string TextoDoPlano(const TPlanoDaCarga& p)
{
    if (p.Erro)
        return p.Erro->Exibida() + '\n';
    std::string s;
    for (std::size_t i = 0; i < p.Manifestos.size(); ++i)
        s += (i ? "\n" : "") + TextoDoManifestoDoPlano(p, i);
    return s;
}

std::string TextoDoManifestoDoPlano(const TPlanoDaCarga& p, std::size_t i)
{
    const TManifestoDoPlano& x = p.Manifestos[i];
    std::string s = TextoDoManifesto(x.Manifesto, i, p.Manifestos.size());
    s += "  Documentos: " + std::to_string(x.Documentos) + " " + Sigla(p) + " · " + EmReais(x.Centavos) + " · " + Peso(x)
        + "\n";
    for (std::size_t k = 0; k < x.Chaves.size(); ++k) {
        const TLocalDaMontagem& l = x.Manifesto.Descarregamento[k];
        s += "    " + std::to_string(l.Codigo) + " " + l.Nome + ":";
        for (const std::string& c : x.Chaves[k])
            s += " " + c;
        s += '\n';
    }
    if (x.Lotacao) {
        const TProdutoDaCarga& produto = x.Lotacao->Produto;
        s += "  Carga lotação: produto predominante " + ParaExibir(produto.Descricao)
            + (NcmValido(produto.Ncm) ? " (NCM " + produto.Ncm + ")" : " (sem NCM: informe-o)")
            + "; tipo de carga 05, carga geral: confira\n";
    }
    return s;
}

std::string LinhasDoQueFicouDeFora(const TPlanoDaCarga& p)
{
    std::string s;
    for (const auto& [arquivo, m] : p.PostosDeLado)
        s += ParaExibir(arquivo, std::string::npos) + ": posto de lado: " + m.Exibida() + '\n';
    for (const auto& [arquivo, m] : p.Avisos)
        s += ParaExibir(arquivo, std::string::npos) + ": aviso: " + m.Exibida() + '\n';
    return s;
}

std::string JsonDoPlano(const TPlanoDaCarga& p)
{
    std::string s = InicioDaResposta();
    if (p.Erro) {
        AcrescentaChave(s, "erro");
        AcrescentaTextoJson(s, p.Erro->Exata);
    } else {
        AcrescentaChave(s, "tpEmit");
        AcrescentaTextoJson(s, TpEmitDoPlano(p));
        // Each manifest as montar answers it, with its documents and totals.
        AcrescentaChave(s, "manifestos");
        s += '[';
        for (std::size_t i = 0; i < p.Manifestos.size(); ++i) {
            const TManifestoDoPlano& x = p.Manifestos[i];
            s += (i ? ",{" : "{") + CamposDoManifestoJson(x.Manifesto);
            AcrescentaChave(s, "documentos");
            s += '[';
            for (std::size_t d = 0; d < x.Chaves.size(); ++d) {
                s += d ? ",{\"municipio\":" : "{\"municipio\":";
                AcrescentaTextoJson(s, std::to_string(x.Manifesto.Descarregamento[d].Codigo));
                AcrescentaChave(s, "chaves");
                AcrescentaListaJson(s, x.Chaves[d]);
                s += '}';
            }
            s += ']';
            if (x.Lotacao) {
                const TManifestoDoPlano::TLotacao& l = *x.Lotacao;
                AcrescentaChave(s, "prodPred");
                s += "{\"tpCarga\":";
                AcrescentaTextoJson(s, kTpCarga);
                AcrescentaChave(s, "xProd");
                AcrescentaTextoJson(s, l.Produto.Descricao);
                if (GtinValido(l.Produto.Gtin)) {
                    AcrescentaChave(s, "cEAN");
                    AcrescentaTextoJson(s, l.Produto.Gtin);
                }
                if (NcmValido(l.Produto.Ncm)) {
                    AcrescentaChave(s, "NCM");
                    AcrescentaTextoJson(s, l.Produto.Ncm);
                }
                AcrescentaChave(s, "infLotacao");
                for (const auto& [nome, cep, sede] :
                     {std::tuple{"{\"infLocalCarrega\":", &l.CepDeCarregamento, l.SedeDeCarregamento},
                      std::tuple{",\"infLocalDescarrega\":", &l.CepDeDescarregamento, l.SedeDeDescarregamento}}) {
                    s += nome;
                    if (!cep->empty()) {
                        s += "{\"CEP\":";
                        AcrescentaTextoJson(s, *cep);
                    } else {
                        s += "{\"latitude\":";
                        AcrescentaTextoJson(s, Graus(sede.Lat));
                        AcrescentaChave(s, "longitude");
                        AcrescentaTextoJson(s, Graus(sede.Lon));
                    }
                    s += '}';
                }
                s += "}}";
            }
            AcrescentaChave(s, "tot");
            s += std::string("{\"") + (p.Modelo == TModeloDaCarga::NFe ? "qNFe" : "qCTe") + "\":" + std::to_string(x.Documentos);
            AcrescentaChave(s, "vCarga");
            AcrescentaTextoJson(s, VCarga(x));
            AcrescentaChave(s, "cUnid");
            AcrescentaTextoJson(s, CUnid(x));
            AcrescentaChave(s, "qCarga");
            AcrescentaTextoJson(s, QCarga(x));
            s += "}}";
        }
        s += ']';
        AcrescentaChave(s, "dados_das_estradas");
        AcrescentaTextoJson(s, DataDasEstradas());
    }
    AcrescentaChave(s, "postos_de_lado");
    AcrescentaPares(s, p.PostosDeLado);
    AcrescentaChave(s, "avisos");
    AcrescentaPares(s, p.Avisos);
    return s + '}';
}

std::string XmlDoPlano(const TPlanoDaCarga& p)
{
    std::string s;
    for (std::size_t i = 0; i < p.Manifestos.size(); ++i)
        s += XmlDoManifestoDoPlano(p, i);
    return s;
}

std::string XmlDoManifestoDoPlano(const TPlanoDaCarga& p, std::size_t i)
{
    const TManifestoDoPlano& x = p.Manifestos[i];
    TEscritor e;
    e.Comentario(" " + NomeDoManifesto(x.Manifesto, i, p.Manifestos.size()) + " ");
    e.Comentario(std::string(" em ide: tpEmit ") + TpEmitDoPlano(p) + ", e depois de verProc: ");
    EscreveIde(e, x.Manifesto);
    e.Comentario(" infDoc: ");
    e.Abre("infDoc");
    const bool nfe = p.Modelo == TModeloDaCarga::NFe;
    for (std::size_t d = 0; d < x.Chaves.size(); ++d)
        EscreveDescarga(e, x.Manifesto.Descarregamento[d], x.Chaves[d], nfe);
    e.Fecha();
    if (x.Lotacao) {
        const TManifestoDoPlano::TLotacao& l = *x.Lotacao;
        e.Comentario(" prodPred, depois de seg (carga lotação: um só documento; tpCarga 05, carga geral: confira): ");
        e.Abre("prodPred");
        e.Elemento("tpCarga", kTpCarga);
        e.Elemento("xProd", l.Produto.Descricao);
        if (GtinValido(l.Produto.Gtin))
            e.Elemento("cEAN", l.Produto.Gtin);
        if (NcmValido(l.Produto.Ncm))
            e.Elemento("NCM", l.Produto.Ncm);
        e.Abre("infLotacao");
        for (const auto& [nome, cep, sede] : {std::tuple{"infLocalCarrega", &l.CepDeCarregamento, l.SedeDeCarregamento},
                                              std::tuple{"infLocalDescarrega", &l.CepDeDescarregamento,
                                                         l.SedeDeDescarregamento}}) {
            e.Abre(nome);
            if (!cep->empty()) {
                e.Elemento("CEP", *cep);
            } else {
                // No CEP in the document: the town's seat.
                e.Elemento("latitude", Graus(sede.Lat));
                e.Elemento("longitude", Graus(sede.Lon));
            }
            e.Fecha();
        }
        e.Fecha();
        e.Fecha();
    }
    e.Comentario(" tot: ");
    e.Abre("tot");
    e.Elemento(nfe ? "qNFe" : "qCTe", std::to_string(x.Documentos));
    e.Elemento("vCarga", VCarga(x));
    e.Elemento("cUnid", CUnid(x));
    e.Elemento("qCarga", QCarga(x));
    e.Fecha();
    return e.Texto();
}
