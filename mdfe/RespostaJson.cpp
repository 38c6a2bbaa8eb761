#include "mdfe/RespostaJson.h"

#include "trip/Exibicao.h"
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

namespace {

std::string Base64(std::string_view bytes)
{
    static const char kAlfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    const auto b = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (b(i) << 16) | (b(i + 1) << 8) | b(i + 2);
        for (int k = 18; k >= 0; k -= 6)
            s += kAlfabeto[(v >> k) & 63];
    }
    if (i < bytes.size()) {
        const bool dois = i + 1 < bytes.size();
        const unsigned v = (b(i) << 16) | (dois ? b(i + 1) << 8 : 0);
        s += kAlfabeto[(v >> 18) & 63];
        s += kAlfabeto[(v >> 12) & 63];
        s += dois ? kAlfabeto[(v >> 6) & 63] : '=';
        s += '=';
    }
    return s;
}

} // namespace

std::string JsonDaAvaliacao(const TAvaliacao& a, const std::string* arquivo)
{
    TJson j;
    j["versao_saida"] = kVersaoSaida;
    if (arquivo) {
        j["arquivo"] = *arquivo;
        if (!EhUtf8Valido(*arquivo))
            j["arquivoBytes"] = Base64(*arquivo);
    }
    AcrescentaAvaliacao(j, a);
    return JsonEmUmaLinha(j);
}

std::string JsonDaSugestao(const std::string& ini, const std::string& fim)
{
    TJson j;
    j["versao_saida"] = kVersaoSaida;
    j["ini"] = ini;
    j["fim"] = fim;
    j["percursos"] = SugerePercursos(ini, fim);
    return JsonEmUmaLinha(j);
}
