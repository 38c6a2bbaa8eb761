#include "trip/JulgaPercurso.h"

#include "catalog/uUFClass.h"
#include "window/VerificaPercurso.h"

bool SiglaConhecida(std::string_view sigla)
{
    return PosicaoNoCatalogo(sigla).has_value();
}

TVeredito AplicaRegrasDoPercurso(const std::string& S, const std::string& F, const std::vector<std::string>& route)
{
    TVeredito v;
    try {
        VerificaPercurso(S, F, route);
    } catch (const Exception& e) {
        v.Resultado = TResultado::Invalido;
        v.RegraDoPercurso = e.Regra();
        v.Mensagem = TMensagem(e.what());
        v.Problemas.push_back({TRegra::Percurso, v.Mensagem, 663, "Rejeição: Percurso informado inválido"});
        v.Sugestoes = SugerePercursos(S, F);
        return v;
    }
    v.Resultado = TResultado::Valido;
    v.Mensagem = TMensagem(kPercursoValido);
    return v;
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
    return AplicaRegrasDoPercurso(S, F, route);
}
