#include "trip/Veredito.h"

const char* NomeDoResultado(TResultado resultado)
{
    switch (resultado) {
    case TResultado::Valido: return "valido";
    case TResultado::Invalido: return "invalido";
    case TResultado::NaoVerificado: return "nao_verificado";
    case TResultado::Erro: break;
    }
    return "erro";
}

const char* NomeDaRegra(TRegra regra)
{
    switch (regra) {
    case TRegra::Percurso: return "percurso";
    case TRegra::LeiautePercurso: return "leiaute_percurso";
    case TRegra::MunicipioCarregamento: return "municipio_carregamento";
    case TRegra::MunicipioDescarregamento: return "municipio_descarregamento";
    case TRegra::DescarregamentoDuplicado: return "descarregamento_duplicado";
    case TRegra::LeiauteMunicipios: return "leiaute_municipios";
    case TRegra::MunicipioCarregamentoInexistente: return "municipio_carregamento_inexistente";
    case TRegra::CarregamentoDuplicado: return "carregamento_duplicado";
    case TRegra::MunicipioDescarregamentoInexistente: return "municipio_descarregamento_inexistente";
    case TRegra::CarregamentoPosterior: return "carregamento_posterior";
    case TRegra::Placa: return "placa";
    case TRegra::MdfeReferenciado: return "mdfe_referenciado";
    case TRegra::ManifestoEmAberto: return "manifesto_em_aberto";
    case TRegra::Esquema: return "esquema";
    case TRegra::EsquemaDoModal: return "esquema_do_modal";
    case TRegra::Assinatura: return "assinatura";
    case TRegra::Documento: break;
    }
    return "documento";
}

TVeredito NaoJulgado(TMensagem motivo)
{
    TVeredito v;
    v.Resultado = TResultado::Erro;
    v.Mensagem = std::move(motivo);
    return v;
}

void Conclui(TVeredito& v, TResultado semProblemas, TMensagem mensagem)
{
    if (!v.Problemas.empty()) {
        v.Resultado = TResultado::Invalido;
        v.Mensagem = v.Problemas.front().Mensagem;
    } else {
        v.Resultado = semProblemas;
        v.Mensagem = std::move(mensagem);
    }
}

TProblema Rejeicao(TRegra regra, int cStat, const char* xMotivo, std::string complemento, TMensagem mensagem,
                   bool provavel)
{
    TProblema p;
    p.Regra = regra;
    p.Mensagem = std::move(mensagem);
    p.CStat = cStat;
    p.XMotivo = xMotivo;
    p.Complemento = std::move(complemento);
    p.Provavel = provavel;
    return p;
}
