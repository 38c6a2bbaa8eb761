// Any bytes as an MDF-e document: reading must end in one of the four
// results, and every problem reported must hold for the fields read, checked
// here from the fields alone; a valid answer must have none of them.

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"
#include "mdfe/LeMdfe.h"
#include "trip/JulgaViagem.h"
#include "window/VerificaPercurso.h"

#include <algorithm>
#include <cstdint>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TLeituraMdfe lido = LeMdfe(reinterpret_cast<const char*>(data), size);
    const TVeredito a = lido.Falha ? NaoJulgado(*lido.Falha) : JulgaViagem(lido.Viagem);
    Exige(!a.Mensagem.Exata.empty() && !a.Mensagem.Exibida().empty());
    if (lido.Chave)
        Exige(lido.Chave->size() == 44);
    if (a.Resultado == TResultado::Erro) {
        Exige(a.Problemas.empty());
        return 0;
    }
    const TViagem& v = lido.Viagem;
    // Nothing is kept past the layout's maxima.
    Exige(v.UFPerPorInfPercurso.size() <= kMaximoInfPercurso && v.UFPerPorInfPercurso.size() <= v.InfPercurso);
    Exige(v.MunicipiosCarregamento.size() <= std::min(v.InfMunCarrega, kMaximoInfMunCarrega));
    Exige(v.MunicipiosDescarregamento.size() <= std::min(v.InfMunDescarga, kMaximoInfMunDescarga));
    const bool exterior = v.UFIni == "EX" || v.UFFim == "EX";
    const bool rodoviario = v.Modal == 1 && !exterior;
    for (const TProblema& p : a.Problemas) {
        const std::string& m = p.Mensagem.Exata;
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
            Exige(!exterior && std::any_of(v.MunicipiosCarregamento.begin(), v.MunicipiosCarregamento.end(),
                                           [&](const std::string& c) { return Contem(m, " " + c + " ") && !NaUF(c, v.UFIni); }));
            break;
        case TRegra::MunicipioDescarregamento:
            Exige(!exterior && std::any_of(v.MunicipiosDescarregamento.begin(), v.MunicipiosDescarregamento.end(),
                                           [&](const std::string& c) { return Contem(m, " " + c + " ") && !NaUF(c, v.UFFim); }));
            break;
        case TRegra::DescarregamentoDuplicado:
            Exige(!exterior && std::any_of(v.MunicipiosDescarregamento.begin(), v.MunicipiosDescarregamento.end(),
                                           [&](const std::string& c) {
                                               return Contem(m, " " + c + " ")
                                                   && std::count(v.MunicipiosDescarregamento.begin(),
                                                                 v.MunicipiosDescarregamento.end(), c) > 1;
                                           }));
            break;
        }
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
        for (const std::string& c : v.MunicipiosCarregamento)
            Exige(NaUF(c, v.UFIni));
        for (const std::string& c : v.MunicipiosDescarregamento)
            Exige(NaUF(c, v.UFFim) && std::count(v.MunicipiosDescarregamento.begin(), v.MunicipiosDescarregamento.end(), c) == 1);
    }
    if (a.Resultado == TResultado::NaoVerificado)
        Exige(!rodoviario);
    return 0;
}
