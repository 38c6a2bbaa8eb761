/*
 * Judges a folder in stages that must run in order. ClassificaDocumento reduces one parsed
 * document to a kept manifest, a proven event, an ignored file or an error; because it refuses
 * unreadable authorisation dates, the later code reads DhRecbto without testing it again.
 * AnalisaCarteira replays each manifest's events by registration time, so an event is judged only
 * against those accepted before it, and lists oldest first the manifests left neither closed nor
 * cancelled. BloqueiosDoNovo searches that list for a new manifest and counts on its order, and
 * AcrescentaBloqueios appends what it finds to a verdict.
 */
#include "abertos/Carteira.h"

#include "abertos/Datas.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// The authority's texts (the MOC 3.00 and the public tables of return
// codes, which agree word for word).
constexpr const char* k462 = "Rejeição: Existe MDF-e não encerrado há mais de 5 dias para placa com até 2 UF de "
                             "percurso informadas";
constexpr const char* k686 = "Rejeição: Existe MDF-e não encerrado há mais de 30 dias para o emitente";
constexpr const char* k712 = "Rejeição: Existe MDF-e com indicação de carregamento posterior sem inclusão de DF-e "
                             "para o emitente há mais de 168 horas";
constexpr const char* k611 = "Rejeição: Existe MDF-e não encerrado para esta placa, tipo de emitente e UF "
                             "descarregamento";
constexpr const char* k662 = "Rejeição: Existe MDF-e não encerrado para esta placa, tipo de emitente no sentido "
                             "oposto da viagem";
constexpr const char* k609 = "Rejeição: MDF-e já está encerrado na base de dados da SEFAZ";
constexpr const char* k218 = "Rejeição: MDF-e já está cancelado na base de dados da SEFAZ.";
constexpr const char* k222 = "Rejeição: Protocolo de Autorização de Uso difere do cadastrado";
constexpr const char* k614 = "Rejeição: Código de Município diverge da UF de encerramento do MDF-e";
constexpr const char* k689 = "Rejeição: Município de encerramento deve ser 9999999 para encerramento no exterior";
constexpr const char* k461 = "Rejeição: Município de encerramento inválido para encerramento em território nacional";
constexpr const char* k615 = "Rejeição: Data de encerramento anterior à data de autorização do MDF-e";
constexpr const char* k636 = "Rejeição: O número sequencial do evento é maior que o permitido";
constexpr const char* k631 = "Rejeição: Duplicidade de evento";

// The limits are compared with > and in whole calendar days: a manifest 5 days old does not yet
// cause 462, one 6 days old does. In the same way 686 starts at 31 days and 712 at 8.
constexpr long long kDias462 = 5, kDias686 = 30, kDias712 = 7; // 712: 168 hours

bool Registrado(const TEventoMdfe& e)
{
    return e.Retorno && (e.Retorno->CStat == "135" || e.Retorno->CStat == "136");
}

// The CNPJ's first eight digits, or the CPF: who 462, 611 and 662 compare.
std::string Base(const TManifestoDaPasta& m)
{
    // The words in front are part of the compared value, not only of the message: they keep a CPF
    // from ever equaling a CNPJ base. Two branches whose CNPJs share the first eight digits give
    // the same text here, but different texts in Emitente.
    return m.Cnpj.empty() ? "CPF " + m.Cpf : "CNPJ base " + m.Cnpj.substr(0, 8);
}

std::string Emitente(const TManifestoDaPasta& m)
{
    // The full number, for rule 686, which looks at this one emitter and not at its other
    // branches.
    return m.Cnpj.empty() ? "CPF " + m.Cpf : "CNPJ " + m.Cnpj;
}

std::string ChaveEProtocolo(const TManifestoDaPasta& m)
{
    return "[chMDFe: " + m.Chave + "][nProt:" + m.NProt + "]";
}

// Every rejection made here goes through this wrapper, so all carry the rule ManifestoEmAberto.
// Only 662 passes provavel as true.
TProblema Rejeicao(int cStat, const char* xMotivo, std::string complemento, TMensagem mensagem, bool provavel = false)
{
    return ::Rejeicao(TRegra::ManifestoEmAberto, cStat, xMotivo, std::move(complemento), std::move(mensagem), provavel);
}

const char* NomeDoEvento(const std::string& tp)
{
    // Any type that is neither a closing nor a cancelling is called an inclusion, so the name is
    // for messages only; decisions compare the type itself.
    return tp == kEventoEncerramento ? "encerramento" : tp == kEventoCancelamento ? "cancelamento" : "inclusão de DF-e";
}

// The group detEvento holds for the events that open or close a manifest.
const char* GrupoDoDetalhe(const std::string& tp)
{
    return tp == kEventoEncerramento ? "evEncMDFe"
        : tp == kEventoCancelamento  ? "evCancMDFe"
        : tp == kEventoInclusaoDFe   ? "evIncDFeMDFe"
                                     : nullptr;
}

// Why a registered receipt does not prove this event: the answer kept
// beside it is another event's (key, type, sequence), or the body is
// another event's or lacks what the event says. Such a file could be
// pasted together; counting it would close a manifest that is open.
std::optional<TMensagem> NaoComprovado(const TEventoMdfe& e)
{
    // Precondition: Retorno is set. ClassificaDocumento ensures it by testing Registrado first.
    const TProtocolo& r = *e.Retorno;
    // The receipt must match the event in all three fields, and the first difference is the one
    // reported. A receipt field left empty differs too, and gets its own wording because there is
    // nothing to quote.
    for (const auto& [campo, doRecibo, doEvento] : {std::tuple{"chMDFe", &r.Chave, &e.Chave},
                                                    std::tuple{"tpEvento", &r.TpEvento, &e.TpEvento},
                                                    std::tuple{"nSeqEvento", &r.NSeqEvento, &e.NSeqEvento}})
        if (*doRecibo != *doEvento) {
            TMensagem m(std::string("o recibo da SEFAZ (retEventoMDFe) não é deste evento: ") + campo + " ");
            if (doRecibo->empty()) {
                m += "ausente no recibo";
            } else {
                m.Citando(*doRecibo);
                m += " no recibo, ";
                m.Citando(*doEvento);
                m += " no evento";
            }
            return m;
        }
    const char* grupo = GrupoDoDetalhe(e.TpEvento);
    // For a type with no known group the matching receipt is proof enough: neither the detail nor
    // ForaDoEsquema is looked at.
    if (!grupo)
        return std::nullopt;
    if (e.Detalhe != grupo) {
        TMensagem m(std::string("o detalhe do evento (detEvento) não é de um ") + NomeDoEvento(e.TpEvento) + ": traz ");
        if (e.Detalhe.empty())
            m += "nenhum grupo";
        else
            m.Citando(e.Detalhe);
        m += std::string(" em vez de ") + grupo;
        return m;
    }
    // A closing needs its date, state and municipality besides the protocol, since
    // ProblemasDoEvento compares all four. The other two types only need nProt.
    const bool encerra = e.TpEvento == kEventoEncerramento;
    if (e.NProt.empty() || (encerra && (e.DtEnc.empty() || e.CUF.empty() || e.CMun.empty())))
        return TMensagem(std::string("o detalhe do evento (detEvento) não traz ")
                         + (encerra ? "nProt, dtEnc, cUF e cMun" : "nProt") + ", que o leiaute exige");
    // With the receipt and the detail in agreement, ForaDoEsquema decides: empty means the event
    // is proven, and a message there becomes the reason to ignore it.
    return e.ForaDoEsquema;
}

} // namespace

// The tests run from the general to the particular, and the first that fails settles what the file
// is. A broken document is an error; a readable one that proves nothing about an open manifest is
// ignored with its reason. Only a manifest with status 100 and a plausible date, or a registered
// and proven event, goes on to be counted.
TItemDaPasta ClassificaDocumento(std::string arquivo, const TDocumentoFiscal& d)
{
    // Both helpers move the file name out, so each may be called only once and its result must be
    // returned at once.
    const auto ignora = [&](TIgnorado::TTipo tipo, TMensagem motivo) -> TItemDaPasta {
        return TIgnorado{std::move(arquivo), tipo, std::move(motivo)};
    };
    const auto erro = [&](TMensagem motivo) -> TItemDaPasta { return TErroDaPasta{std::move(arquivo), std::move(motivo)}; };
    if (d.Falha)
        return erro(*d.Falha);
    if (d.Tipo == TDocumentoFiscal::TTipo::Outro)
        return ignora(TIgnorado::TTipo::OutroDocumento, TMensagem("não é um MDF-e nem um evento de MDF-e"));
    if (d.Tipo == TDocumentoFiscal::TTipo::Evento) {
        const TEventoMdfe& e = d.Evento;
        if (!Registrado(e)) {
            TMensagem m(std::string("evento ") + (e.Retorno ? "não registrado pela SEFAZ (cStat " : "sem a resposta da SEFAZ"));
            if (e.Retorno) {
                m.Mostrando(e.Retorno->CStat);
                m += ")";
            }
            return ignora(TIgnorado::TTipo::EventoNaoRegistrado, std::move(m));
        }
        // An event with a receipt that is not its own is treated like one never registered: it is
        // ignored, and the manifest it names stays open.
        if (std::optional<TMensagem> porque = NaoComprovado(e))
            return ignora(TIgnorado::TTipo::EventoNaoRegistrado, std::move(*porque));
        // The values are matched to the fields by position, in the order TEventoDaPasta declares
        // them. The event's NProt is the manifest's protocol as the event states it; the receipt's
        // NProt, near the end, is the number of the event's own registration.
        return TEventoDaPasta{std::move(arquivo), e.Chave,   e.TpEvento, e.NSeqEvento,     e.NProt,
                              e.DtEnc,            e.CUF,     e.CMun,     e.Retorno->NProt, e.Retorno->Data};
    }
    const TLeituraMdfe& l = d.Manifesto;
    if (!l.Protocolo)
        return ignora(TIgnorado::TTipo::NaoAutorizado, TMensagem("MDF-e sem o protocolo de autorização (protMDFe)"));
    const TProtocolo& p = *l.Protocolo;
    if (p.CStat != "100") {
        TMensagem m("MDF-e não autorizado (cStat ");
        m.Mostrando(p.CStat);
        m += ")";
        return ignora(TIgnorado::TTipo::NaoAutorizado, std::move(m));
    }
    TManifestoDaPasta m;
    // The manifest's own key comes first and the protocol's stands in when it has none. A protocol
    // without a key is accepted; one with a different key authorises another manifest, so the file
    // is an error.
    m.Chave = l.Chave ? *l.Chave : p.Chave;
    if (!p.Chave.empty() && p.Chave != m.Chave) {
        TMensagem motivo("o protocolo de autorização é de outra chave: ");
        motivo.Citando(p.Chave);
        return erro(std::move(motivo));
    }
    // AnalisaCarteira dereferences LeDataHora of this same text several times without a test.
    // Letting an unreadable date through here would break it there.
    const std::optional<TDataHora> autorizado = LeDataHora(p.Data);
    if (!autorizado) {
        TMensagem motivo("data de autorização (dhRecbto) ilegível: ");
        motivo.Citando(p.Data);
        return erro(std::move(motivo));
    }
    if (!NaEraDoMdfe(autorizado->Dia)) {
        TMensagem motivo("data de autorização (dhRecbto) impossível: ");
        motivo.Citando(p.Data);
        motivo += "; a SEFAZ autoriza MDF-e de 2012 em diante, com anos 20xx";
        return erro(std::move(motivo));
    }
    const TIdentificacao& id = l.Identificacao;
    // The name is moved only now, after the last path that could still need it for an error.
    m.Arquivo = std::move(arquivo);
    m.Serie = id.Serie;
    m.Numero = id.Numero;
    m.Cnpj = id.Cnpj;
    m.Cpf = id.Cpf;
    m.TpEmit = l.Viagem.TpEmit;
    m.Placa = id.PlacaDeTracao;
    m.UFIni = l.Viagem.UFIni;
    m.UFFim = l.Viagem.UFFim;
    m.Percurso = l.Viagem.Percurso;
    m.Modal = l.Viagem.Modal;
    m.CarregamentoPosterior = l.Viagem.CarregamentoPosterior;
    m.DhRecbto = p.Data;
    m.NProt = p.NProt;
    return m;
}

namespace {

// What has been accepted so far for one manifest while its events are replayed. The pointers lead
// into AnalisaCarteira's vectors and own nothing, so those vectors must not grow while a TSituacao
// is in use. At most one of Encerramento and Cancelamento gets set, because each makes the other
// event a contradiction.
struct TSituacao {
    const TManifestoDaPasta* Manifesto = nullptr;
    const TEventoDaPasta* Encerramento = nullptr;
    const TEventoDaPasta* Cancelamento = nullptr;
    std::size_t Inclusoes = 0;
    // (tpEvento, nSeqEvento) registered, and the event that did it.
    std::map<std::pair<std::string, std::string>, const TEventoDaPasta*> Registrados;
};

// What the folder already holds against one event, in the order the
// authority checks: the event's own rules (631, 636), then the closing's
// (614, 689, 461, 218, 615, 222, 609) or the cancelling's (218, 222, 609).
std::vector<TProblema> ProblemasDoEvento(const TEventoDaPasta& ev, const TSituacao& s)
{
    const TEventoDaPasta& e = ev;
    const TManifestoDaPasta& m = *s.Manifesto;
    // Problems add up instead of stopping at the first, and an empty list means the event is
    // accepted. If a folder holds two copies of one valid closing, the first is accepted and the
    // second gets both 631 and 609.
    std::vector<TProblema> r;
    // The pair identifies an event within its manifest: inclusions numbered 1 and 2 can stand
    // together, but a second number 1 is a duplicate.
    const auto anterior = s.Registrados.find({e.TpEvento, e.NSeqEvento});
    if (anterior != s.Registrados.end()) {
        const TEventoDaPasta& p = *anterior->second;
        TMensagem msg(std::string("O evento de ") + NomeDoEvento(e.TpEvento) + " com nSeqEvento ");
        msg.Mostrando(e.NSeqEvento);
        msg += " já foi registrado, em ";
        msg.Citando(anterior->second->Arquivo);
        msg += ".";
        r.push_back(Rejeicao(631, k631, "[nProt:" + p.NProtDoRegistro + "][dhRegEvento: " + p.DhRegEvento + "]",
                             std::move(msg)));
    }
    const bool encerra = e.TpEvento == kEventoEncerramento, cancela = e.TpEvento == kEventoCancelamento;
    // An inclusion is left out because it may be repeated under higher numbers.
    if ((encerra || cancela) && e.NSeqEvento != "1") {
        TMensagem msg(std::string("O ") + NomeDoEvento(e.TpEvento) + " tem nSeqEvento ");
        msg.Citando(e.NSeqEvento);
        msg += "; só 1 é permitido.";
        r.push_back(Rejeicao(636, k636, {}, std::move(msg)));
    }
    // The three checks below are shared by the closing and the cancelling. They are called further
    // down, and the order of the calls is the order of the codes in the answer.
    const auto jaCancelado = [&] {
        if (!s.Cancelamento)
            return;
        const TEventoDaPasta& p = *s.Cancelamento;
        TMensagem msg("O MDF-e já estava cancelado, pelo evento em ");
        msg.Citando(s.Cancelamento->Arquivo);
        msg += ".";
        r.push_back(Rejeicao(218, k218, "[nProt:" + p.NProtDoRegistro + "][dhCanc: " + p.DhRegEvento + "].",
                             std::move(msg)));
    };
    const auto protocolo = [&] {
        if (e.NProt == m.NProt)
            return;
        TMensagem msg("O protocolo no evento, ");
        msg.Citando(e.NProt);
        msg += ", não é o da autorização do MDF-e, ";
        msg.Citando(m.NProt);
        msg += ".";
        r.push_back(Rejeicao(222, k222, {}, std::move(msg)));
    };
    const auto jaEncerrado = [&] {
        if (!s.Encerramento)
            return;
        const TEventoDaPasta& p = *s.Encerramento;
        TMensagem msg("O MDF-e já estava encerrado, pelo evento em ");
        msg.Citando(s.Encerramento->Arquivo);
        msg += ".";
        r.push_back(Rejeicao(609, k609, "[nProt:" + p.NProtDoRegistro + "][dhEnc: " + p.DhRegEvento + "].",
                             std::move(msg)));
    };
    if (encerra) {
        const bool exterior = e.CUF == "99";
        // A municipality code starts with its state's two digits: 3550308 fits cUF 35, while
        // 3304557 does not and gives 614. The code 9999999 is left to the checks below, so at most
        // one of 614, 689 and 461 is reported.
        if (!exterior && e.CMun != "9999999" && e.CMun.compare(0, 2, e.CUF) != 0) {
            TMensagem msg("O município de encerramento ");
            msg.Citando(e.CMun);
            msg += " não é da UF do encerramento (cUF ";
            msg.Mostrando(e.CUF);
            msg += ").";
            r.push_back(Rejeicao(614, k614, {}, std::move(msg)));
        }
        if (exterior && e.CMun != "9999999") {
            TMensagem msg("Encerramento no exterior (cUF 99) com o município ");
            msg.Citando(e.CMun);
            msg += ": deve ser 9999999.";
            r.push_back(Rejeicao(689, k689, {}, std::move(msg)));
        }
        if (!exterior && e.CMun == "9999999") {
            TMensagem msg("Encerramento no território nacional (cUF ");
            msg.Mostrando(e.CUF);
            msg += ") com o município 9999999, que é o do exterior.";
            r.push_back(Rejeicao(461, k461, {}, std::move(msg)));
        }
        jaCancelado();
        const std::optional<long long> fim = LeData(e.DtEnc);
        const std::optional<TDataHora> autorizado = LeDataHora(m.DhRecbto);
        // Whole days are compared, the authorisation's as written in its own offset, so closing on
        // the day of authorisation is accepted. If either date cannot be read, the check is
        // skipped.
        if (fim && autorizado && *fim < autorizado->Dia) {
            TMensagem msg("A data de encerramento, " + e.DtEnc + ", é anterior à da autorização, "
                          + DataEmTexto(autorizado->Dia) + ".");
            r.push_back(Rejeicao(615, k615, {}, std::move(msg)));
        }
        protocolo();
        jaEncerrado();
    } else if (cancela) {
        jaCancelado();
        protocolo();
        jaEncerrado();
    }
    // An inclusion's own rules are not confirmed: it is taken as registered.
    return r;
}

} // namespace

// Works in passes: split the items by kind, sort the events, judge them one by one against their
// manifest's TSituacao, then build the open list. The items are taken by value because their
// contents are moved into the answer.
TCarteira AnalisaCarteira(std::vector<TItemDaPasta> itens, long long dia)
{
    TCarteira c;
    c.Arquivos = itens.size();
    std::vector<TManifestoDaPasta> manifestos;
    std::vector<std::pair<std::size_t, TEventoDaPasta>> eventos; // with the file's place
    std::unordered_map<std::string, std::size_t> porChave;
    // Sized once: a folder may hold hundreds of thousands.
    std::size_t deManifestos = 0, deEventos = 0;
    for (const TItemDaPasta& item : itens) {
        deManifestos += std::holds_alternative<TManifestoDaPasta>(item) ? 1u : 0u;
        deEventos += std::holds_alternative<TEventoDaPasta>(item) ? 1u : 0u;
    }
    manifestos.reserve(deManifestos);
    eventos.reserve(deEventos);
    porChave.reserve(deManifestos);
    for (std::size_t i = 0; i < itens.size(); ++i) {
        TItemDaPasta& item = itens[i];
        if (auto* e = std::get_if<TErroDaPasta>(&item)) {
            c.Erros.emplace_back(std::move(e->Arquivo), std::move(e->Erro));
        } else if (auto* ig = std::get_if<TIgnorado>(&item)) {
            c.Ignorados.push_back(std::move(*ig));
        } else if (auto* ev = std::get_if<TEventoDaPasta>(&item)) {
            // The place in the input is kept with the event: it breaks ties between equal times,
            // and later puts the contradictions back in file order.
            eventos.emplace_back(i, std::move(*ev));
        } else {
            // With the other three alternatives ruled out this one must be a manifest. One set
            // aside as later than the reference date never enters porChave, so its events are then
            // ignored as belonging to no manifest of the folder.
            TManifestoDaPasta& m = std::get<TManifestoDaPasta>(item);
            // Not yet authorised at the reference date, anywhere in Brazil:
            // open for no number of days, and said so.
            if (LeDataHora(m.DhRecbto)->Instante > FimDoDiaNoBrasil(dia)) {
                TMensagem motivo("MDF-e autorizado em ");
                motivo.Mostrando(m.DhRecbto);
                motivo += ", depois da data de referência (" + DataEmTexto(dia) + ")";
                c.Ignorados.push_back({std::move(m.Arquivo), TIgnorado::TTipo::Posterior, std::move(motivo)});
                continue;
            }
            // The current size is the index the manifest will get from push_back below, so the two
            // must stay in step. When the key is already there, emplace changes nothing: the first
            // file wins and the repeated one names it.
            const auto [onde, novo] = porChave.emplace(m.Chave, manifestos.size());
            if (!novo) {
                TMensagem motivo("o mesmo MDF-e que ");
                motivo.Citando(manifestos[onde->second].Arquivo);
                c.Ignorados.push_back({std::move(m.Arquivo), TIgnorado::TTipo::Repetido, std::move(motivo)});
                continue;
            }
            manifestos.push_back(std::move(m));
        }
    }
    // Swapping with an empty vector releases the memory, which clear would not have to do. What
    // mattered has been moved out already.
    std::vector<TItemDaPasta>().swap(itens);
    c.Autorizados = manifestos.size();

    // Each key's events in the order the authority registered them (an
    // unreadable time last), then in the files' order.
    std::vector<std::pair<long long, std::size_t>> ordemDosEventos;
    ordemDosEventos.reserve(eventos.size());
    for (std::size_t k = 0; k < eventos.size(); ++k) {
        const std::optional<TDataHora> d = LeDataHora(eventos[k].second.DhRegEvento);
        ordemDosEventos.emplace_back(d ? d->Instante : std::numeric_limits<long long>::max(), k);
    }
    // Only small pairs of time and index are sorted, so the events stay where they are. The key
    // comes first to keep a manifest's events together, and the place makes the order the same on
    // every run. A cancelling at 10:00 is thus judged before a closing at 11:00, and the closing
    // gets 218.
    std::sort(ordemDosEventos.begin(), ordemDosEventos.end(), [&](const auto& a, const auto& b) {
        const auto& x = eventos[a.second];
        const auto& y = eventos[b.second];
        return std::tie(x.second.Chave, a.first, x.first) < std::tie(y.second.Chave, b.first, y.first);
    });
    // From here on neither manifestos nor eventos may grow: situacoes holds pointers into both.
    std::vector<TSituacao> situacoes(manifestos.size());
    for (std::size_t i = 0; i < manifestos.size(); ++i)
        situacoes[i].Manifesto = &manifestos[i];
    std::vector<std::pair<std::size_t, TEventoContraditorio>> contraditorios;
    for (const auto& [instante, k] : ordemDosEventos) {
        const auto& [lugar, ev] = eventos[k];
        const auto onde = porChave.find(ev.Chave);
        if (onde == porChave.end()) {
            TMensagem m("evento de um MDF-e que não está na pasta: ");
            m.Mostrando(ev.Chave);
            c.Ignorados.push_back({ev.Arquivo, TIgnorado::TTipo::EventoForaDaPasta, std::move(m)});
            continue;
        }
        // Counts the events whose manifest was kept, including those found contradictory just
        // below.
        ++c.Eventos;
        TSituacao& s = situacoes[onde->second];
        std::vector<TProblema> problemas = ProblemasDoEvento(ev, s);
        if (!problemas.empty()) {
            contraditorios.emplace_back(
                lugar, TEventoContraditorio{ev.Arquivo, ev.Chave, ev.TpEvento, ev.NSeqEvento,
                                            std::move(problemas)});
            // A contradicted event leaves no trace in s, so the events after it are judged as if
            // it had not happened.
            continue;
        }
        // The pair cannot be present yet, since that would have been reported as 631. Types other
        // than the three tested below change nothing but this map.
        s.Registrados.emplace(std::make_pair(ev.TpEvento, ev.NSeqEvento), &ev);
        if (ev.TpEvento == kEventoEncerramento)
            s.Encerramento = &ev;
        else if (ev.TpEvento == kEventoCancelamento)
            s.Cancelamento = &ev;
        else if (ev.TpEvento == kEventoInclusaoDFe)
            ++s.Inclusoes;
    }
    // The events were judged in order of key and time; this restores the order of the files.
    std::stable_sort(contraditorios.begin(), contraditorios.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lugar, e] : contraditorios)
        c.Contraditorios.push_back(std::move(e));
    // Ignored files in the order of the files: events were sorted apart.
    std::stable_sort(c.Ignorados.begin(), c.Ignorados.end(),
                     [](const TIgnorado& a, const TIgnorado& b) { return a.Arquivo < b.Arquivo; });

    std::vector<std::pair<long long, std::size_t>> ordem;
    for (std::size_t i = 0; i < situacoes.size(); ++i) {
        const TSituacao& s = situacoes[i];
        c.Encerrados += s.Encerramento != nullptr;
        c.Cancelados += s.Cancelamento != nullptr;
        if (!s.Encerramento && !s.Cancelamento)
            ordem.emplace_back(LeDataHora(manifestos[i].DhRecbto)->Instante, i);
    }
    // Oldest first, and by key when the times are equal. The comparison reads the manifests, so it
    // has to finish before the loop below starts moving them away.
    std::sort(ordem.begin(), ordem.end(), [&](const auto& a, const auto& b) {
        return std::tie(a.first, manifestos[a.second].Chave) < std::tie(b.first, manifestos[b.second].Chave);
    });
    // The days are counted between written dates. With 10 January as reference, an authorisation
    // at 00:30-03:00 on the 11th is still within the 10th in Acre, so it was kept above; the
    // difference of -1 is then raised to 0.
    for (const auto& [instante, i] : ordem) {
        TManifestoAberto a;
        const TSituacao& s = situacoes[i];
        // Later the same day somewhere in Brazil: 0 days.
        a.Dias = std::max(0LL, dia - LeDataHora(manifestos[i].DhRecbto)->Dia);
        const TManifestoDaPasta& m = manifestos[i];
        const std::string dias = std::to_string(a.Dias);
        // Any number of states from none to two counts here; with three on the route only the
        // 30-day rule is left for an old road manifest.
        if (m.Modal == 1 && m.Percurso.size() <= 2 && a.Dias > kDias462) {
            TMensagem msg("Aberto há " + dias + " dias (mais de 5), com até 2 UF de percurso: bloqueia novos MDF-e "
                          "da placa ");
            msg.Citando(m.Placa);
            msg += " do mesmo " + Base(m) + ".";
            a.Bloqueios.push_back(Rejeicao(462, k462, ChaveEProtocolo(m), std::move(msg)));
        }
        if (m.Modal == 1 && a.Dias > kDias686) {
            TMensagem msg("Aberto há " + dias + " dias (mais de 30): bloqueia novos MDF-e rodoviários do ");
            msg.Mostrando(Emitente(m));
            msg += ".";
            a.Bloqueios.push_back(Rejeicao(686, k686, ChaveEProtocolo(m), std::move(msg)));
        }
        // Applies to every modal, unlike the two above. One accepted inclusion is enough to lift
        // it, whatever the age; a contradicted inclusion does not count.
        if (m.CarregamentoPosterior && s.Inclusoes == 0 && a.Dias > kDias712) {
            TMensagem msg("Com carregamento posterior e sem inclusão de DF-e há " + dias
                          + " dias (mais de 168 horas): bloqueia novos MDF-e do ");
            msg.Mostrando(Emitente(m));
            msg += ".";
            a.Bloqueios.push_back(Rejeicao(712, k712, {}, std::move(msg)));
        }
        // Must come last: m refers to this same element, and the messages above read its plate,
        // key and emitter.
        a.Manifesto = std::move(manifestos[i]);
        c.Abertos.push_back(std::move(a));
    }
    return c;
}

// Each rule is searched on its own and reports at most one open manifest, so the same manifest can
// appear under several codes. The list in carteira must be oldest first, as AnalisaCarteira leaves
// it.
std::vector<TProblema> BloqueiosDoNovo(const TCarteira& carteira, const TLeituraMdfe& novo)
{
    std::vector<TProblema> r;
    const TViagem& v = novo.Viagem;
    // Without an emitter there is nobody to compare.
    if (novo.Falha || v.Modal != 1 || (novo.Identificacao.Cnpj.empty() && novo.Identificacao.Cpf.empty()))
        return r;
    // Filled only as far as Base and Emitente need, so that both sides are compared through the
    // same functions.
    TManifestoDaPasta eu;
    eu.Cnpj = novo.Identificacao.Cnpj;
    eu.Cpf = novo.Identificacao.Cpf;
    const std::string base = Base(eu), emitente = Emitente(eu);
    const std::string& placa = novo.Identificacao.PlacaDeTracao;
    // The first (oldest) open manifest that matches each rule.
    const auto primeiro = [&](auto condicao) -> const TManifestoAberto* {
        // A manifest already in the folder under the new one's key is skipped, or a manifest
        // checked again after its authorisation would block itself.
        for (const TManifestoAberto& a : carteira.Abertos)
            if (a.Manifesto.Chave != novo.Chave.value_or("") && condicao(a))
                return &a;
        return nullptr;
    };
    const auto mesmaPlaca = [&](const TManifestoAberto& a) {
        // Without the first test, two manifests with no plate would pass for the same vehicle.
        return !placa.empty() && a.Manifesto.Placa == placa && Base(a.Manifesto) == base;
    };
    const auto diz = [&](const TManifestoAberto& a, const std::string& porque) {
        TMensagem m("O MDF-e ");
        m.Mostrando(a.Manifesto.Chave);
        m += ", de ";
        m.Citando(a.Manifesto.Arquivo);
        m += ", está aberto " + porque;
        return m;
    };
    if (const TManifestoAberto* a = primeiro([&](const TManifestoAberto& a) {
            return mesmaPlaca(a) && a.Manifesto.TpEmit == v.TpEmit && a.Manifesto.UFFim == v.UFFim;
        })) {
        TMensagem m = diz(*a, "com a mesma placa, ");
        m.Citando(placa);
        m += ", o mesmo tipo de emitente e a mesma UF final (" + v.UFFim + "): encerre-o antes.";
        r.push_back(Rejeicao(611, k611, ChaveEProtocolo(a->Manifesto), std::move(m)));
    }
    // An open SP → RJ matches a new RJ → SP. The trip must cross between two states: an open SP →
    // SP equals its own reverse and would otherwise match here a new trip that 611 already covers.
    if (const TManifestoAberto* a = primeiro([&](const TManifestoAberto& a) {
            return mesmaPlaca(a) && a.Manifesto.TpEmit == v.TpEmit && a.Manifesto.UFIni != a.Manifesto.UFFim
                && a.Manifesto.UFIni == v.UFFim && a.Manifesto.UFFim == v.UFIni;
        })) {
        TMensagem m = diz(*a, "com a mesma placa, ");
        m.Citando(placa);
        m += ", no sentido oposto (" + a->Manifesto.UFIni + " → " + a->Manifesto.UFFim
            + "): provável rejeição; encerre-o antes.";
        r.push_back(Rejeicao(662, k662, {}, std::move(m), true));
    }
    // The plate plays no part: one road manifest open for 31 days holds back all of the emitter's
    // vehicles.
    if (const TManifestoAberto* a = primeiro([&](const TManifestoAberto& a) {
            return a.Manifesto.Modal == 1 && Emitente(a.Manifesto) == emitente && a.Dias > kDias686;
        })) {
        TMensagem m = diz(*a, "há " + std::to_string(a->Dias) + " dias (mais de 30), do mesmo emitente: encerre-o antes.");
        r.push_back(Rejeicao(686, k686, ChaveEProtocolo(a->Manifesto), std::move(m)));
    }
    if (const TManifestoAberto* a = primeiro([&](const TManifestoAberto& a) {
            return mesmaPlaca(a) && a.Manifesto.Modal == 1 && a.Manifesto.Percurso.size() <= 2 && a.Dias > kDias462;
        })) {
        TMensagem m = diz(*a, "há " + std::to_string(a->Dias) + " dias (mais de 5), com a mesma placa, ");
        m.Citando(placa);
        m += ", e até 2 UF de percurso: encerre-o antes.";
        r.push_back(Rejeicao(462, k462, ChaveEProtocolo(a->Manifesto), std::move(m)));
    }
    return r;
}

// A verdict that is an error, or a manifest that nothing blocks, is left exactly as it was.
void AcrescentaBloqueios(const TCarteira& carteira, const TLeituraMdfe& novo, TVeredito& veredito)
{
    if (veredito.Resultado == TResultado::Erro)
        return;
    std::vector<TProblema> bloqueios = BloqueiosDoNovo(carteira, novo);
    if (bloqueios.empty())
        return;
    for (TProblema& b : bloqueios)
        veredito.Problemas.push_back(std::move(b));
    // Runs after the problems have been appended, with the result and message the verdict already
    // held.
    Conclui(veredito, veredito.Resultado, veredito.Mensagem);
}
