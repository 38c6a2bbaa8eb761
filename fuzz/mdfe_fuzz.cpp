// Any bytes as an MDF-e document: reading must end in one of the four
// results, and every problem reported must hold for the fields read, checked
// here from the fields alone; a valid answer must have none of them; every
// municipality a problem or a notice names really holds that code, every
// crossing a notice warns of is one the route takes, and a long route is
// noticed only on a road route the rules passed. A malformed document
// names its line; and no message grows with the document.

#include "catalog/CodigosIbge.h"
#include "catalog/Municipios.h"
#include "catalog/uUFClass.h"
#include "abertos/Carteira.h"
#include "mdfe/DocumentoFiscal.h"
#include "documento/JulgaMdfe.h"
#include "trip/Estradas.h"
#include "trip/JulgaViagem.h"
#include "window/VerificaPercurso.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Exige(bool condicao)
{
    if (!condicao)
        std::abort();
}

bool Contem(const std::string& texto, const std::string& trecho) { return texto.find(trecho) != std::string::npos; }

// The municipality code lies in the unit: its first two digits are the unit's.
bool NaUF(const std::string& codigo, const std::string& uf)
{
    const auto posicao = PosicaoNoCatalogo(uf);
    return posicao && codigo.size() == 7 && std::stoi(codigo.substr(0, 2)) == CodigoIbgeDaUF(*posicao);
}

std::string Resposta(const TViagem& v)
{
    try {
        VerificaPercurso(v.UFIni, v.UFFim, v.Percurso);
    } catch (const Exception& e) {
        return e.what();
    }
    return kPercursoValido;
}


// The codes of a list, each one as the document gives it.
std::vector<std::string> Codigos(const std::vector<TMunicipioDoDocumento>& lista)
{
    std::vector<std::string> c;
    for (const TMunicipioDoDocumento& m : lista)
        c.push_back(m.Codigo);
    return c;
}

bool Existe(const std::string& codigo)
{
    return codigo == "9999999" || BuscaMunicipio(std::string_view(codigo)).has_value();
}

bool Repetido(const std::vector<std::string>& codigos, const std::string& c)
{
    return c != "9999999" && std::count(codigos.begin(), codigos.end(), c) > 1;
}

// A municipality named by a problem or a notice: the table's, for that code.
void ConfereCitado(const std::optional<TMunicipioCitado>& citado, const std::string& mensagem)
{
    if (!citado || !citado->Municipio)
        return;
    Exige(std::to_string(citado->Municipio->Codigo) == citado->Codigo);
    Exige(Contem(mensagem, citado->Codigo + " " + citado->Municipio->Nome + " ("
                               + SiglaDoMunicipio(*citado->Municipio) + ")"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The route's rules alone first: what every check below holds to.
    TOpcoesDoJulgamento soPercurso;
    soPercurso.Documento = false;
    const TMdfeJulgado julgado = JulgaMdfe(reinterpret_cast<const char*>(data), size, soPercurso);
    const TLeituraMdfe& lido = julgado.Leitura;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (lido.Falha && lido.Falha->Exata.compare(0, 14, "XML malformado") == 0)
        Exige(lido.Falha->Exata.compare(0, 24, "XML malformado na linha ") == 0 || !Contem(bytes, "<"));
    // The whole document: the same reading; the schemas' and the
    // signature's faults come first, each schema's naming its field, and a
    // document they pass is judged as without them.
    {
        const TMdfeJulgado e = JulgaMdfe(reinterpret_cast<const char*>(data), size);
        Exige(e.Leitura.Falha.has_value() == lido.Falha.has_value());
        bool antesDasRegras = true;
        std::size_t doEsquema = 0, dosCampos = 0;
        for (const TProblema& p : e.Veredito.Problemas) {
            dosCampos += p.Regra == TRegra::Documento;
            const bool esquema = p.Regra == TRegra::Esquema || p.Regra == TRegra::EsquemaDoModal
            || p.Regra == TRegra::Assinatura || p.Regra == TRegra::Documento;
            Exige(esquema ? antesDasRegras : true);
            antesDasRegras = antesDasRegras && esquema;
            if (esquema) {
                ++doEsquema;
                if (p.Regra == TRegra::Esquema || p.Regra == TRegra::EsquemaDoModal) {
                    Exige(p.CStat == (p.Regra == TRegra::Esquema ? 225 : 580));
                    Exige(p.Mensagem.Exata.compare(0, 9, "O campo /") == 0);
                }
                Exige(p.Mensagem.Exata.size() < 4096);
            }
        }
        Exige(dosCampos <= 25); // the rest counted, whatever the document repeats
        if (doEsquema == 0)
            Exige(e.Veredito.Resultado == julgado.Veredito.Resultado
                  && e.Veredito.Problemas.size() == julgado.Veredito.Problemas.size());
        else
            Exige(e.Veredito.Resultado == TResultado::Invalido);
    }
    // The same bytes as a file of an emitter's folder: the same reading of a
    // manifest, and a folder of it twice holds it once.
    {
        const TDocumentoFiscal d = LeDocumentoFiscal(reinterpret_cast<const char*>(data), size);
        const auto texto = [](const std::optional<TMensagem>& m) { return m ? m->Exata : std::string(); };
        const bool malformado = lido.Falha && lido.Falha->Exata.compare(0, 14, "XML malformado") == 0;
        if (d.Tipo == TDocumentoFiscal::TTipo::Manifesto || malformado)
            Exige(texto(d.Falha) == texto(lido.Falha));
        const TItemDaPasta item = ClassificaDocumento("f.xml", d);
        const TCarteira c = AnalisaCarteira({item, item}, 20000);
        Exige(c.Abertos.size() <= 1 && c.Arquivos == 2);
        Exige(c.Abertos.empty() || std::holds_alternative<TManifestoDaPasta>(item));
    }
    const TVeredito& a = julgado.Veredito;
    Exige(!a.Mensagem.Exata.empty() && !a.Mensagem.Exibida().empty());
    // Fixed text and at most a bounded quote of the document.
    constexpr std::size_t kMaiorMensagem = 2048;
    Exige(a.Mensagem.Exata.size() < kMaiorMensagem);
    for (const TProblema& p : a.Problemas)
        Exige(p.Mensagem.Exata.size() < kMaiorMensagem);
    for (const TAviso& x : a.Avisos)
        Exige(x.Mensagem.Exata.size() < kMaiorMensagem);
    if (lido.Chave)
        Exige(lido.Chave->size() == 44);
    if (a.Resultado == TResultado::Erro) {
        Exige(a.Problemas.empty());
        return 0;
    }
    const TViagem& v = lido.Viagem;
    // Nothing is kept past the layout's maxima; the layout's required parts are there.
    Exige(v.UFPerPorInfPercurso.size() <= kMaximoInfPercurso && v.UFPerPorInfPercurso.size() <= v.InfPercurso);
    Exige(v.MunicipiosCarregamento.size() <= std::min(v.InfMunCarrega, kMaximoInfMunCarrega));
    Exige(v.MunicipiosDescarregamento.size() <= std::min(v.InfMunDescarga, kMaximoInfMunDescarga));
    Exige(v.Modal >= 1 && v.Modal <= 4 && v.InfMunCarrega > 0 && v.InfMunDescarga > 0);
    const bool exterior = v.UFIni == "EX" || v.UFFim == "EX";
    const bool rodoviario = v.Modal == 1 && !exterior;
    const std::vector<std::string> carga = Codigos(v.MunicipiosCarregamento);
    const std::vector<std::string> descarga = Codigos(v.MunicipiosDescarregamento);
    // Some code of the list breaks the rule: lies elsewhere (with a unit of
    // its own), names no municipality, or is given twice.
    const auto algum = [](const std::vector<std::string>& codigos, const auto& quebra) {
        return std::any_of(codigos.begin(), codigos.end(), quebra);
    };
    const auto foraDaUF = [](const std::string& uf) {
        return [uf](const std::string& c) {
            if (c == "9999999")
                return true;
            const std::optional<std::size_t> daUF = UFDoCodigoIbge(std::stoi(c.substr(0, 2)));
            return daUF && SiglasDoCatalogo()[*daUF] != uf;
        };
    };
    for (const TProblema& p : a.Problemas) {
        const std::string& m = p.Mensagem.Exata;
        ConfereCitado(p.Municipio, m);
        switch (p.Regra) {
        case TRegra::Percurso:
            Exige(rodoviario && v.InfPercurso <= kMaximoInfPercurso && Resposta(v) == m && m != kPercursoValido);
            Exige(a.RegraDoPercurso >= 1 && a.RegraDoPercurso <= 8);
            break;
        case TRegra::LeiautePercurso:
            Exige(v.InfPercurso > kMaximoInfPercurso
                  || std::any_of(v.UFPerPorInfPercurso.begin(), v.UFPerPorInfPercurso.end(),
                                 [](std::size_t n) { return n != 1; }));
            break;
        case TRegra::LeiauteMunicipios:
            Exige(v.InfMunCarrega > kMaximoInfMunCarrega || v.InfMunDescarga > kMaximoInfMunDescarga);
            break;
        case TRegra::MunicipioCarregamento:
            Exige(v.UFIni != "EX" && p.Municipio && algum(carga, foraDaUF(v.UFIni))
                  && !NaUF(p.Municipio->Codigo, v.UFIni));
            break;
        case TRegra::MunicipioDescarregamento:
            Exige(v.UFFim != "EX" && p.Municipio && algum(descarga, foraDaUF(v.UFFim))
                  && !NaUF(p.Municipio->Codigo, v.UFFim));
            break;
        case TRegra::MunicipioCarregamentoInexistente:
            Exige(v.UFIni != "EX" && p.Municipio && !Existe(p.Municipio->Codigo));
            break;
        case TRegra::MunicipioDescarregamentoInexistente:
            Exige(v.UFFim != "EX" && p.Municipio && !Existe(p.Municipio->Codigo));
            break;
        case TRegra::CarregamentoDuplicado:
            Exige(p.Municipio && Repetido(carga, p.Municipio->Codigo));
            break;
        case TRegra::DescarregamentoDuplicado:
            Exige(p.Municipio && Repetido(descarga, p.Municipio->Codigo));
            break;
        case TRegra::CarregamentoPosterior:
            Exige(v.CarregamentoPosterior && !p.Municipio && p.CStat >= 703 && p.CStat <= 707);
            break;
        case TRegra::Placa:
            Exige(rodoviario && !p.Municipio && p.CStat == 646 && !v.Placas.empty());
            break;
        case TRegra::MdfeReferenciado:
            Exige(v.MdfeReferenciados > 0 && !p.Municipio && (p.CStat == 647 ? v.Modal != 3 : p.CStat == 648));
            break;
        case TRegra::ManifestoEmAberto:
        case TRegra::Esquema:
        case TRegra::EsquemaDoModal:
        case TRegra::Assinatura:
        case TRegra::Documento:
            Exige(false); // only against a folder of open manifests, or with the whole document
            break;
        }
    }
    for (const TAviso& aviso : a.Avisos) {
        if (aviso.Divisa) {
            // A crossing with no plain road: a step of a route the rules passed.
            Exige(a.Resultado != TResultado::Erro && a.RegraDoPercurso == 0 && rodoviario);
            Exige(aviso.Divisa->Ligacao != TLigacao::Rodovia && !aviso.Municipio);
            std::vector<std::string> passos{v.UFIni};
            passos.insert(passos.end(), v.Percurso.begin(), v.Percurso.end());
            passos.push_back(v.UFFim);
            bool noPercurso = false;
            for (std::size_t i = 0; i + 1 < passos.size(); ++i) {
                const std::string& x = std::min(passos[i], passos[i + 1]);
                const std::string& y = std::max(passos[i], passos[i + 1]);
                noPercurso = noPercurso || (x == aviso.Divisa->A && y == aviso.Divisa->B);
            }
            Exige(noPercurso && Contem(aviso.Mensagem.Exata, std::string(aviso.Divisa->A) + "–" + aviso.Divisa->B));
            continue;
        }
        if (std::string(aviso.Tipo) == "percurso_longo") {
            // A route the rules passed, by road, that names its own units.
            std::string siglas;
            for (const std::string& uf : v.Percurso)
                siglas += (siglas.empty() ? "" : " ") + uf;
            Exige(a.RegraDoPercurso == 0 && rodoviario && !v.Percurso.empty() && !aviso.Municipio);
            Exige(aviso.Mensagem.Exata.rfind("O percurso informado (" + siglas + ") soma ≈ ", 0) == 0);
            continue;
        }
        Exige(aviso.Municipio && aviso.Municipio->Municipio);
        ConfereCitado(aviso.Municipio, aviso.Mensagem.Exata);
    }
    Exige((a.Resultado == TResultado::Invalido) == !a.Problemas.empty());
    Exige((a.RegraDoPercurso != 0) == std::any_of(a.Problemas.begin(), a.Problemas.end(), [](const TProblema& p) {
              return p.Regra == TRegra::Percurso;
          }));
    for (std::size_t r = 0; r < QuantidadeRegras; ++r)
        Exige(a.Omitidos[r] == 0
              || std::count_if(a.Problemas.begin(), a.Problemas.end(), [&](const TProblema& p) {
                     return static_cast<std::size_t>(p.Regra) == r;
                 }) == static_cast<long>(kMaximoProblemasPorRegra));
    if (a.Resultado == TResultado::Valido) {
        Exige(rodoviario && Resposta(v) == kPercursoValido && a.Mensagem.Exata == kPercursoValido);
        Exige(v.InfPercurso <= kMaximoInfPercurso && v.InfMunCarrega <= kMaximoInfMunCarrega
              && v.InfMunDescarga <= kMaximoInfMunDescarga);
        for (const std::string& c : carga)
            Exige(NaUF(c, v.UFIni) && Existe(c) && !Repetido(carga, c));
        for (const std::string& c : descarga)
            Exige(NaUF(c, v.UFFim) && Existe(c) && !Repetido(descarga, c));
    }
    if (a.Resultado == TResultado::NaoVerificado)
        Exige(!rodoviario);
    return 0;
}
