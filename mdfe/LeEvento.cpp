/*
 * Reads an event in stages: its infEvento and detEvento are located, the common fields copied, the
 * group inside detEvento read and validated, and last the answer beside the event. A layout fault
 * ends the reading with false, and what was read before it stays in the event. A schema fault in
 * the group does not end it: it is only recorded in ForaDoEsquema.
 */
#include "mdfe/Leitor.h"

#include "esquema/Esquemas.h"

namespace mdfe_interno {

bool TLeitor::LeEvento(TNo evento, TEventoMdfe& e)
{
    TNo inf = nullptr;
    bool bom = true;
    // The callback's result says whether the walk goes on, so a repeated element stops it at once.
    ParaCadaFilho(evento, [&](TNo n) {
        if (Local(n) == "infEvento")
            bom = Unico(inf, n, "infEvento");
        return bom;
    });
    if (!bom)
        return false;
    if (!inf)
        return Falhou(TMensagem("falta o elemento infEvento"));
    TNo det = nullptr;
    ParaCadaFilho(inf, [&](TNo n) {
        if (Local(n) == "detEvento")
            bom = Unico(det, n, "detEvento");
        return bom;
    });
    if (!bom
        || !LeCampos(inf, {{"cOrgao", &e.COrgao},
                           {"CNPJ", &e.Cnpj},
                           {"CPF", &e.Cpf},
                           {"chMDFe", &e.Chave},
                           {"dhEvento", &e.DhEvento},
                           {"tpEvento", &e.TpEvento},
                           {"nSeqEvento", &e.NSeqEvento}}))
        return false;
    // detEvento holds one group of the event's kind (evEncMDFe,
    // evCancMDFe, ...), whose fields are read.
    if (det) {
        ParaCadaFilho(det, [&](TNo grupo) {
            e.Detalhe = std::string(Local(grupo));
            // A failure here is acted on only after the walk, so the group is validated in either
            // case.
            bom = LeCampos(grupo, {{"nProt", &e.NProt}, {"dtEnc", &e.DtEnc}, {"cUF", &e.CUF}, {"cMun", &e.CMun}});
            // The authority validates the group by its schema before it
            // registers the event: a registered one that fails it was not
            // registered as it stands.
            const TValidacao v = Valida(TEsquema::Evento, grupo);
            // Only the first error is told, and its line only when it is above zero.
            if (!v.Erros.empty()) {
                const TErroDeEsquema& f = v.Erros.front();
                TMensagem m("o detalhe do evento (detEvento) não segue o esquema do evento, que a SEFAZ confere antes "
                            "de registrá-lo (630 \"Rejeição: Falha no Schema XML específico para o evento\"): o campo ");
                m.Mostrando(f.Caminho, 1000);
                if (f.Linha > 0)
                    m += " (linha " + std::to_string(f.Linha) + ")";
                m += ": ";
                m.Mostrando(f.Explicacao, 1000);
                e.ForaDoEsquema = std::move(m);
            }
            // Ends the walk after the first child: one group is read.
            return false;
        });
        if (!bom)
            return false;
    }
    // LeCampos reports no absent field, so the two required ones are tested here; an element with
    // no text counts as missing too.
    if (e.Chave.empty() || e.TpEvento.empty())
        return Falhou(TMensagem(e.Chave.empty() ? "falta o elemento chMDFe do evento"
                                                : "falta o elemento tpEvento do evento"));
    // The answer beside the event, in its wrapper (procEventoMDFe).
    TNo retorno = nullptr;
    ParaCadaFilho(evento->parent, [&](TNo n) {
        if (Local(n) == "retEventoMDFe")
            bom = Unico(retorno, n, "retEventoMDFe");
        return bom;
    });
    // With no retEventoMDFe, retorno is null and LeProtocolo succeeds, leaving e.Retorno empty.
    return bom && LeProtocolo(retorno, "infEvento", "dhRegEvento", e.Retorno);
}

} // namespace mdfe_interno
