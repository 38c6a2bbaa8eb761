#include "print/Abertos.h"

#include "abertos/Datas.h"
#include "print/JsonDoDocumento.h"
#include "print/TextoJson.h"

#include <array>

namespace {

std::string Safe(const std::string& texto)
{
    return ParaExibir(texto);
}

const char* NomeDoEvento(const std::string& tp)
{
    if (tp == kEventoEncerramento)
        return "encerramento";
    if (tp == kEventoCancelamento)
        return "cancelamento";
    if (tp == kEventoInclusaoDFe)
        return "inclusão de DF-e";
    return "evento";
}

void AcrescentaRejeicoes(std::string& s, const char* campo, const std::vector<TProblema>& lista)
{
    AcrescentaChave(s, campo);
    s += '[';
    for (std::size_t i = 0; i < lista.size(); ++i) {
        const TProblema& r = lista[i];
        s += i ? ",{\"cStat\":" : "{\"cStat\":";
        s += std::to_string(r.CStat);
        AcrescentaChave(s, "xMotivo");
        AcrescentaTextoJson(s, MotivoCompleto(r));
        AcrescentaChave(s, "mensagem");
        AcrescentaTextoJson(s, r.Mensagem.Exata);
        if (r.Provavel)
            s += ",\"provavel\":true";
        s += '}';
    }
    s += ']';
}

void Campo(std::string& s, const char* nome, const std::string& valor)
{
    AcrescentaChave(s, nome);
    AcrescentaTextoJson(s, valor);
}

} // namespace

std::string LinhaDoAberto(const TManifestoAberto& a)
{
    const TManifestoDaPasta& m = a.Manifesto;
    std::string s = Safe(m.Arquivo) + ": aberto há " + std::to_string(a.Dias) + (a.Dias == 1 ? " dia" : " dias")
        + ": MDF-e " + Safe(m.Chave) + " (série " + Safe(m.Serie) + ", nº " + Safe(m.Numero) + "), "
        + (m.Cnpj.empty() ? "CPF " + Safe(m.Cpf) : "CNPJ " + Safe(m.Cnpj));
    if (!m.Placa.empty())
        s += ", placa " + Safe(m.Placa);
    s += ", " + Safe(m.UFIni);
    for (const std::string& uf : m.Percurso)
        s += " → " + Safe(uf);
    s += " → " + Safe(m.UFFim) + ", autorizado em " + Safe(m.DhRecbto);
    for (std::size_t i = 0; i < a.Bloqueios.size(); ++i)
        s += (i == 0 ? "; já causa " : i + 1 == a.Bloqueios.size() ? " e " : ", ") + std::to_string(a.Bloqueios[i].CStat);
    return s + ".";
}

std::string JsonDoAberto(const TManifestoAberto& a)
{
    const TManifestoDaPasta& m = a.Manifesto;
    std::string s = InicioDaResposta();
    AcrescentaArquivoJson(s, m.Arquivo);
    Campo(s, "chave", m.Chave);
    Campo(s, "serie", m.Serie);
    Campo(s, "numero", m.Numero);
    Campo(s, m.Cnpj.empty() ? "cpf" : "cnpj", m.Cnpj.empty() ? m.Cpf : m.Cnpj);
    Campo(s, "tpEmit", m.TpEmit);
    Campo(s, "placa", m.Placa);
    Campo(s, "ufIni", m.UFIni);
    Campo(s, "ufFim", m.UFFim);
    AcrescentaChave(s, "percurso");
    AcrescentaListaJson(s, m.Percurso);
    AcrescentaChave(s, "modal");
    s += std::to_string(m.Modal);
    Campo(s, "dhRecbto", m.DhRecbto);
    Campo(s, "nProt", m.NProt);
    AcrescentaChave(s, "dias_em_aberto");
    s += std::to_string(a.Dias);
    if (m.CarregamentoPosterior)
        s += ",\"carregamento_posterior\":true";
    AcrescentaRejeicoes(s, "bloqueios", a.Bloqueios);
    return s + '}';
}

std::string LinhasDoContraditorio(const TEventoContraditorio& e)
{
    std::string s;
    for (const TProblema& r : e.Problemas) {
        if (!s.empty())
            s += '\n';
        s += Safe(e.Arquivo) + ": " + NomeDoEvento(e.TpEvento) + " de " + Safe(e.Chave) + ": "
            + std::to_string(r.CStat) + ": " + r.Mensagem.Exibida();
    }
    return s;
}

std::string JsonDoContraditorio(const TEventoContraditorio& e)
{
    std::string s = InicioDaResposta();
    AcrescentaArquivoJson(s, e.Arquivo);
    Campo(s, "evento", e.TpEvento);
    Campo(s, "chave", e.Chave);
    Campo(s, "nSeqEvento", e.NSeqEvento);
    AcrescentaRejeicoes(s, "problemas", e.Problemas);
    return s + '}';
}

std::string LinhaDoErro(const std::string& arquivo, const TMensagem& erro)
{
    return Safe(arquivo) + ": erro: " + erro.Exibida();
}

std::string JsonDoErro(const std::string& arquivo, const TMensagem& erro)
{
    std::string s = InicioDaResposta();
    AcrescentaArquivoJson(s, arquivo);
    Campo(s, "resultado", "erro");
    Campo(s, "mensagem", erro.Exata);
    return s + '}';
}

std::string LinhaDoIgnorado(const TIgnorado& i)
{
    return Safe(i.Arquivo) + ": posto de lado: " + i.Motivo.Exibida();
}

std::string JsonDoIgnorado(const TIgnorado& i)
{
    static const char* const kTipos[] = {"nao_autorizado", "evento_nao_registrado", "evento_fora_da_pasta",
                                         "repetido", "outro_documento", "posterior"};
    std::string s = InicioDaResposta();
    AcrescentaArquivoJson(s, i.Arquivo);
    Campo(s, "posto_de_lado", kTipos[static_cast<std::size_t>(i.Tipo)]);
    Campo(s, "mensagem", i.Motivo.Exata);
    return s + '}';
}

std::vector<std::string> ColunasDoAberto(const TManifestoAberto& a)
{
    const TManifestoDaPasta& m = a.Manifesto;
    std::string percurso = m.UFIni;
    for (const std::string& uf : m.Percurso)
        percurso += " → " + uf;
    percurso += " → " + m.UFFim;
    std::string bloqueios;
    for (const TProblema& b : a.Bloqueios)
        bloqueios += (bloqueios.empty() ? "" : "\n") + std::to_string(b.CStat) + ": " + b.Mensagem.Exata;
    return {m.Arquivo,
            m.Chave + " (série " + m.Serie + ", nº " + m.Numero + ")",
            m.Cnpj.empty() ? "CPF " + m.Cpf : "CNPJ " + m.Cnpj,
            m.Placa,
            percurso,
            m.DhRecbto,
            std::to_string(a.Dias),
            bloqueios};
}

std::string ResumoDaCarteira(const TCarteira& c, long long dia)
{
    std::array<std::size_t, 6> ignorados{};
    for (const TIgnorado& i : c.Ignorados)
        ++ignorados[static_cast<std::size_t>(i.Tipo)];
    const std::size_t problemas = c.Contraditorios.size();
    std::string s = std::to_string(c.Arquivos) + " arquivo(s): " + std::to_string(c.Autorizados)
        + " MDF-e autorizado(s) (" + std::to_string(c.Abertos.size()) + " em aberto, " + std::to_string(c.Encerrados)
        + " encerrado(s), " + std::to_string(c.Cancelados) + " cancelado(s)), " + std::to_string(c.Eventos)
        + " evento(s) desses MDF-e, " + std::to_string(problemas) + " que contradiz(em) a pasta";
    static const char* const kNomes[] = {"MDF-e não autorizado(s)", "evento(s) não registrado(s)",
                                         "evento(s) de MDF-e fora da pasta", "cópia(s) de MDF-e",
                                         "outro(s) documento(s)", "MDF-e posterior(es) à data de referência"};
    std::string postos;
    for (std::size_t k = 0; k < ignorados.size(); ++k)
        if (ignorados[k] > 0)
            postos += (postos.empty() ? "" : ", ") + std::to_string(ignorados[k]) + " " + kNomes[k];
    if (!postos.empty())
        s += "; postos de lado: " + postos;
    s += "; " + std::to_string(c.Erros.size()) + " erro(s); data de referência " + DataEmTexto(dia);
    return s;
}
