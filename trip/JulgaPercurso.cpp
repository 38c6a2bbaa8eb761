#include "trip/JulgaPercurso.h"

#include "catalog/uUFClass.h"
#include "trip/SugereRotas.h"
#include "window/VerificaPercurso.h"

bool SiglaConhecida(std::string_view sigla)
{
    return PosicaoNoCatalogo(sigla).has_value();
}

TAviso AvisoDaTravessia(const TAvisoDeTravessia& a)
{
    const TLigacao l = a.Divisa ? a.Divisa->Ligacao : TLigacao::SemLigacao;
    const char* tipo = l == TLigacao::Balsa             ? "travessia_por_balsa"
                     : l == TLigacao::RodoviaRestrita ? "travessia_com_restricao"
                                                        : "travessia_sem_estrada";
    return TAviso{tipo, TMensagem(a.Texto), std::nullopt, a.Divisa};
}

bool AplicaRegrasDoPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route,
                            TVeredito& v)
{
    try {
        VerificaPercurso(S, F, route);
        // Valid by the rules all the same: the advice is beside the answer.
        for (const TAvisoDeTravessia& a : TravessiasSemEstrada(S, F, route))
            v.Avisos.push_back(AvisoDaTravessia(a));
        return true;
    } catch (const Exception& e) {
        v.RegraDoPercurso = e.Regra();
        v.Problemas.insert(v.Problemas.begin(),
                           TProblema{TRegra::Percurso, TMensagem(e.what()), 663, "Rejeição: Percurso informado inválido",
                                     std::nullopt, {}});
        v.Sugestoes = SugerePercursos(S, F);
        return false;
    }
}

std::string SiglaDigitada(std::string sigla)
{
    const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (sigla.size() == 2 && letra(sigla[0]) && letra(sigla[1]))
        for (char& c : sigla)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
    return sigla;
}

std::optional<TMensagem> ConfereSiglas(const std::string& S, const std::string& F, const std::vector<std::string>& route)
{
    const auto desconhecida = [](const std::string& s) { return TMensagem("UF desconhecida: " + ParaExibir(s)); };
    for (const std::string* s : {&S, &F})
        if (!SiglaConhecida(*s))
            return desconhecida(*s);
    for (const std::string& s : route)
        if (!SiglaConhecida(s))
            return desconhecida(s);
    return std::nullopt;
}

TVeredito JulgaPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route)
{
    if (std::optional<TMensagem> desconhecida = ConfereSiglas(S, F, route))
        return NaoJulgado(std::move(*desconhecida));
    return JulgaRegrasDoPercurso(S, F, route);
}

TVeredito JulgaRegrasDoPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route)
{
    TVeredito v;
    AplicaRegrasDoPercurso(S, F, route, v);
    Conclui(v, TResultado::Valido, TMensagem(kPercursoValido));
    return v;
}
