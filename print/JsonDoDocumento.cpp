#include "print/JsonDoDocumento.h"

#include "print/Sugestoes.h"
#include "print/TextoJson.h"

namespace {

void AcrescentaLido(std::string& s, const TLeituraMdfe& lido)
{
    if (lido.Chave) {
        AcrescentaChave(s, "chave");
        AcrescentaTextoJson(s, *lido.Chave);
    }
    if (lido.TemUFs) {
        AcrescentaChave(s, "ufIni");
        AcrescentaTextoJson(s, lido.Viagem.UFIni);
        AcrescentaChave(s, "ufFim");
        AcrescentaTextoJson(s, lido.Viagem.UFFim);
        AcrescentaChave(s, "percurso");
        AcrescentaListaJson(s, lido.Viagem.Percurso);
    }
    if (lido.TemModal) {
        AcrescentaChave(s, "modal");
        s += std::to_string(lido.Viagem.Modal);
    }
}

void AcrescentaMunicipio(std::string& s, const std::optional<TMunicipioCitado>& citado)
{
    if (!citado)
        return;
    AcrescentaChave(s, "municipio");
    s += "{\"codigo\":";
    AcrescentaTextoJson(s, citado->Codigo);
    if (citado->Municipio) {
        AcrescentaChave(s, "nome");
        AcrescentaTextoJson(s, citado->Municipio->Nome);
        AcrescentaChave(s, "uf");
        AcrescentaTextoJson(s, SiglaDoMunicipio(*citado->Municipio));
    }
    s += '}';
}

void AcrescentaJulgamento(std::string& s, const TVeredito& v)
{
    AcrescentaChave(s, "problemas");
    s += '[';
    for (std::size_t i = 0; i < v.Problemas.size(); ++i) {
        const TProblema& p = v.Problemas[i];
        s += i ? ",{\"regra\":" : "{\"regra\":";
        AcrescentaTextoJson(s, NomeDaRegra(p.Regra));
        AcrescentaChave(s, "mensagem");
        AcrescentaTextoJson(s, p.Mensagem.Exata);
        if (p.CStat != 0) {
            AcrescentaChave(s, "cStat");
            s += std::to_string(p.CStat);
            AcrescentaChave(s, "xMotivo");
            AcrescentaTextoJson(s, MotivoCompleto(p));
            if (p.Provavel)
                s += ",\"provavel\":true";
        }
        AcrescentaMunicipio(s, p.Municipio);
        s += '}';
    }
    s += ']';
    bool omitidos = false;
    for (std::size_t r = 0; r < QuantidadeRegras; ++r) {
        if (v.Omitidos[r] == 0)
            continue;
        s += omitidos ? "," : ",\"problemas_omitidos\":{";
        omitidos = true;
        AcrescentaTextoJson(s, NomeDaRegra(static_cast<TRegra>(r)));
        s += ':';
        s += std::to_string(v.Omitidos[r]);
    }
    if (omitidos)
        s += '}';
    if (v.RegraDoPercurso != 0) {
        AcrescentaChave(s, "sugestoes");
        s += '[';
        for (std::size_t i = 0; i < v.Sugestoes.size(); ++i) {
            if (i)
                s += ',';
            AcrescentaListaJson(s, v.Sugestoes[i]);
        }
        s += ']';
    }
    if (!v.Avisos.empty()) {
        AcrescentaChave(s, "avisos");
        s += '[';
        for (std::size_t i = 0; i < v.Avisos.size(); ++i) {
            s += i ? ",{\"aviso\":" : "{\"aviso\":";
            AcrescentaTextoJson(s, v.Avisos[i].Tipo);
            AcrescentaChave(s, "mensagem");
            AcrescentaTextoJson(s, v.Avisos[i].Mensagem.Exata);
            AcrescentaMunicipio(s, v.Avisos[i].Municipio);
            if (const TDivisaRodoviaria* d = v.Avisos[i].Divisa)
                AcrescentaTravessia(s, *d);
            s += '}';
        }
        s += ']';
    }
}

} // namespace

std::string JsonDoDocumento(const TLeituraMdfe* lido, const TVeredito& v, const std::string* arquivo)
{
    std::string s = InicioDaResposta();
    s.reserve(1024);
    if (arquivo) {
        AcrescentaArquivoJson(s, *arquivo);
    }
    AcrescentaChave(s, "resultado");
    AcrescentaTextoJson(s, NomeDoResultado(v.Resultado));
    AcrescentaChave(s, "mensagem");
    AcrescentaTextoJson(s, v.Mensagem.Exata);
    if (lido && lido->Falha && lido->LinhaDaFalha > 0) {
        s += ",\"linha\":" + std::to_string(lido->LinhaDaFalha);
        if (lido->ColunaDaFalha > 0)
            s += ",\"coluna\":" + std::to_string(lido->ColunaDaFalha);
    }
    if (lido)
        AcrescentaLido(s, *lido);
    if (v.Resultado != TResultado::Erro)
        AcrescentaJulgamento(s, v);
    s += '}';
    return s;
}

std::string MotivoCompleto(const TProblema& p)
{
    return p.Complemento.empty() ? std::string(p.XMotivo) : p.XMotivo + (" " + p.Complemento);
}

std::string JsonDoMunicipio(const TMunicipio& m)
{
    std::string s = InicioDaResposta();
    AcrescentaChave(s, "codigo");
    AcrescentaTextoJson(s, std::to_string(m.Codigo));
    AcrescentaChave(s, "nome");
    AcrescentaTextoJson(s, m.Nome);
    AcrescentaChave(s, "uf");
    AcrescentaTextoJson(s, SiglaDoMunicipio(m));
    s += '}';
    return s;
}

std::string ViagemEmTexto(const TLeituraMdfe& lido)
{
    if (!lido.TemUFs)
        return {};
    std::string s = lido.Viagem.UFIni;
    for (const std::string& uf : lido.Viagem.Percurso)
        s += " → " + uf;
    return s + " → " + lido.Viagem.UFFim;
}
