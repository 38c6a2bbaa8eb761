#include "mdfe/RespostaJson.h"

#include "trip/SugerePercurso.h"

#include <algorithm>

const char* NomeDoResultado(TResultado r)
{
    switch (r) {
    case TResultado::Valido: return "valido";
    case TResultado::Invalido: return "invalido";
    case TResultado::NaoVerificado: return "nao_verificado";
    case TResultado::Erro: break;
    }
    return "erro";
}

void AcrescentaAvaliacao(TJson& j, const TAvaliacao& a)
{
    j["resultado"] = NomeDoResultado(a.Resultado);
    j["mensagem"] = a.Mensagem.Exata;
    if (a.Chave)
        j["chave"] = *a.Chave;
    if (a.UFIni)
        j["ufIni"] = *a.UFIni;
    if (a.UFFim)
        j["ufFim"] = *a.UFFim;
    if (a.Percurso)
        j["percurso"] = *a.Percurso;
    if (a.Modal)
        j["modal"] = *a.Modal;
    if (a.Resultado == TResultado::Erro)
        return;
    TJson problemas = TJson::array();
    for (const TProblema& p : a.Problemas) {
        TJson o;
        o["regra"] = NomeDaRegra(p.Regra);
        o["mensagem"] = p.Mensagem.Exata;
        if (p.CStat != 0) {
            o["cStat"] = p.CStat;
            o["xMotivo"] = p.XMotivo;
        }
        problemas.push_back(std::move(o));
    }
    j["problemas"] = std::move(problemas);
    if (std::any_of(a.Problemas.begin(), a.Problemas.end(), [](const TProblema& p) { return p.Regra == TRegra::Percurso; }))
        j["sugestoes"] = SugerePercursos(*a.UFIni, *a.UFFim);
}

std::string JsonEmUmaLinha(const TJson& j)
{
    return j.dump(-1, ' ', false, TJson::error_handler_t::replace);
}
