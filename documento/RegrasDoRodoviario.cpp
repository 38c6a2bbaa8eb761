/*
 * Reads the road group of a manifest straight from the XML tree and gathers the problems found
 * into one list, carrying on after a failure instead of stopping at the first. The fields that
 * several rules share (day of issue, kind of emitter, owner, payments, number of documents) are
 * read once at the top, and the checks then run by subject: vehicle, drivers, parties, insurance,
 * product, payment. A few checks depend on earlier ones: the contractors must be walked before the
 * owner is compared with them, and two flags keep one absence from being reported under two codes.
 * Findings whose exact condition is uncertain carry a flag saying so.
 */
#include "documento/RegrasDoDocumento.h"

#include "abertos/Datas.h"
#include "documento/Campos.h"

#include <set>

using namespace campos;

namespace {

// The days each rule came into force (dhEmi on or after it).
const long long kComReboque = DiasDesde1970(2024, 4, 8);       // NT 2024.001
// Gates 725 alone. A missing product group on an earlier manifest is not reported, though 726 has
// its own, later day.
const long long kComProdutoPredominante = DiasDesde1970(2020, 4, 6);
const long long kComLotacao = DiasDesde1970(2020, 7, 6);
// Opens two blocks at once: 301 and 302 for the load of one document, and 303 and 304 for the TAC.
// Moving this day moves both.
const long long kComCargaLotacao = DiasDesde1970(2025, 10, 6); // NT 2025.001
// Until this day a missing CIOT can be reported only as 304, for a TAC; from it on, 684 covers
// transport for others in general and takes the place of 304 where both would apply.
const long long kComCiot = DiasDesde1970(2026, 11, 23);        // NT 2026.001

} // namespace

// Returns an empty list when the manifest is not of the road modal. The tree is only read, and the
// texts needed for the messages are copied into the problems' sentences.
std::vector<TProblema> RegrasDoRodoviario(const xmlNode* mdfe)
{
    std::vector<TProblema> f;
    // Appends to f through a reference, so the order of the calls below is the order of the
    // answer. The last argument marks a finding as probable, not certain; callers that need it but
    // have no complement pass {} to hold that place.
    const auto falha = [&f](int cStat, const char* xMotivo, const std::string& frase, std::string complemento = {},
                            bool provavel = false) {
        f.push_back(Rejeicao(TRegra::Documento, cStat, xMotivo, std::move(complemento), TMensagem(frase), provavel));
    };
    const xmlNode* inf = Filho(mdfe, "infMDFe");
    const xmlNode* ide = Filho(inf, "ide");
    const xmlNode* rodo = Filho(Filho(inf, "infModal"), "rodo");
    // Without ide the modal and the kind of emitter cannot be known, and without rodo there is
    // nothing to judge, so a missing group gives no finding here.
    if (!ide || Texto(ide, "modal") != "1" || !rodo)
        return f;

    const std::string dhEmi = Texto(ide, "dhEmi");
    // Ten characters cover the year, month and day of dhEmi; the hour and offset are dropped, so
    // the day is the one written by the emitter, not the UTC day. For 2025-10-06T23:30:00-03:00
    // the day is 6 October, although it is already the 7th in UTC.
    const std::optional<long long> dia = LeData(dhEmi.substr(0, 10));
    // A date the schema refuses leaves every rule in force.
    const auto emVigor = [&dia](long long desde) { return !dia || *dia >= desde; };
    const std::string tpEmit = Texto(ide, "tpEmit"), tpTransp = Texto(ide, "tpTransp");
    // An emission of type 3 is excused from the insurance rule 698, and from no other rule here.
    const bool nff = Texto(ide, "tpEmis") == "3";
    // Compared as text with the contractors and with the vehicle's owner further down, so all of
    // them must come from the same reader, Pessoa.
    const std::string emitente = Pessoa(Filho(inf, "emit"));
    const xmlNode* antt = Filho(rodo, "infANTT");
    const xmlNode* tracao = Filho(rodo, "veicTracao");
    const xmlNode* prop = Filho(tracao, "prop");
    const std::vector<const xmlNode*> reboques = Filhos(rodo, "veicReboque");
    const std::vector<const xmlNode*> pagamentos = Filhos(antt, "infPag");
    // Who carries for others: a carrier (1 or 3), or own cargo on a vehicle
    // of a carrier named by tpTransp (2 with tpTransp).
    const bool porTerceiros = tpEmit == "1" || tpEmit == "3" || (tpEmit == "2" && !tpTransp.empty());

    std::size_t documentos = 0;
    for (const xmlNode* m : Filhos(Filho(inf, "infDoc"), "infMunDescarga"))
        documentos += Filhos(m, "infCTe").size() + Filhos(m, "infNFe").size() + Filhos(m, "infMDFeTransp").size();
    // The three kinds are added up over all the towns of unloading. One CT-e in one town gives 1
    // and counts as a single-document load; one CT-e and one NF-e give 2 and do not, and neither
    // does a manifest with no documents.
    const bool lotacao = documentos == 1;

    // The vehicle: a tractor unit pulls at least one trailer.
    if (Texto(tracao, "tpRod") == "03" && reboques.empty() && emVigor(kComReboque))
        falha(523, "Rejeição: Pelo menos um reboque deve ser colocado na composição em um transporte com cavalo mecânico",
              "O veículo de tração é um cavalo mecânico (tpRod 03) e o MDF-e não tem nenhum reboque (veicReboque).");

    // The drivers.
    std::set<std::string> condutores;
    // A CPF with wrong check digits is reported as 645 and never enters the set, so repeating it
    // gives 645 again and not 577. A CPF that is not 11 digits skips the first test but is still
    // compared for repetition.
    for (const xmlNode* c : Filhos(tracao, "condutor")) {
        const std::string cpf = Texto(c, "CPF");
        if (Digitos(cpf, 11) && !CpfValido(cpf))
            falha(645, "Rejeição: CPF do condutor inválido",
                  "O CPF do condutor, " + Citado(cpf) + ", não tem os dígitos verificadores certos.");
        else if (!cpf.empty() && !condutores.insert(cpf).second)
            // The condition is read from the authority's words alone.
            falha(577, "Rejeição: Duplicidade de condutor",
                  "O condutor de CPF " + Citado(cpf) + " aparece mais de uma vez em veicTracao.", {}, true);
    }

    // Asked of tpEmit 1 only; the insurance and product rules below also take in tpEmit 3.
    if (tpEmit == "1" && Texto(antt, "RNTRC").empty())
        falha(688, "Rejeição: RNTRC deve ser informado para Prestador de Serviço de Transporte",
              "Um prestador de serviço de transporte (tpEmit 1) informa seu RNTRC em infANTT.");

    // The CNPJ or CPF of each party the road group names.
    for (const xmlNode* c : Filhos(antt, "infCIOT")) {
        // An empty result means the group names no CNPJ or CPF, and there are then no check digits
        // to judge. The same guard is used for the owners and payers below.
        const std::string p = Pessoa(c);
        if (!p.empty() && !PessoaValida(p))
            falha(716, "Rejeição: CNPJ / CPF do responsável pela geração do CIOT inválido",
                  "O CNPJ ou CPF do responsável pelo CIOT (infCIOT), " + Citado(p)
                      + ", não tem os dígitos verificadores certos.");
    }
    std::set<std::string> contratantes;
    // Becomes true once one contractor matches the emitter and stays true. It is read by 741 after
    // the loop, so the loop has to finish first.
    bool emitenteContrata = false;
    const std::vector<const xmlNode*> contratos = Filhos(antt, "infContratante");
    for (const xmlNode* c : contratos) {
        const std::string p = Pessoa(c);
        if (p.empty())
            continue; // a contractor abroad
        // Taken before the check digits are judged: an emitter listed with a wrong number gets 717
        // but still counts as a contractor, so 741 is not added because of the same number.
        emitenteContrata = emitenteContrata || p == emitente;
        // An invalid number is not put in the set, so its repetitions are each reported as 717. A
        // valid one listed three times gives 742 twice, for the second and the third.
        if (!PessoaValida(p))
            falha(717, "Rejeição: CNPJ / CPF do contratante do transporte inválido",
                  "O CNPJ ou CPF do contratante (infContratante), " + Citado(p)
                      + ", não tem os dígitos verificadores certos.");
        else if (!contratantes.insert(p).second)
            falha(742, "Rejeição: Contratante informado duplicado",
                  "O contratante " + Citado(p) + " aparece mais de uma vez em infContratante.",
                  "[Contratante: " + Limitado(p) + "]");
    }
    // Empty both when there is no prop group and when the group has no CNPJ or CPF. The choice
    // between 743, 744 and 745 therefore looks at prop itself and not at this text.
    const std::string dono = Pessoa(prop);
    if (!dono.empty() && !PessoaValida(dono))
        falha(718, "Rejeição: CNPJ / CPF do proprietário do veículo de tração inválido",
              "O CNPJ ou CPF do proprietário do veículo de tração (veicTracao/prop), " + Citado(dono)
                  + ", não tem os dígitos verificadores certos.");
    // Each trailer is judged on its own, so two bad owners give two findings; the plate in the
    // sentence tells them apart.
    for (const xmlNode* r : reboques) {
        const std::string p = Pessoa(Filho(r, "prop"));
        if (!p.empty() && !PessoaValida(p))
            falha(719, "Rejeição: CNPJ / CPF do proprietário do veículo reboque inválido",
                  "O CNPJ ou CPF do proprietário do reboque de placa " + Citado(Texto(r, "placa")) + ", " + Citado(p)
                      + ", não tem os dígitos verificadores certos.");
    }

    // The vehicle's owner, when it is not the emitter's, and the kind of
    // carrier that owner is.
    if (!dono.empty() && dono == emitente)
        falha(740, "Rejeição: O proprietário do veículo quando informado deve ser diferente do emitente do MDF-e",
              "O proprietário do veículo de tração (prop) é o próprio emitente, " + Citado(dono)
                  + ": o grupo prop é só para veículo de outro.");
    else if (!dono.empty() && !contratos.empty() && !emitenteContrata)
        // Inferred from the authority's words: who hires a vehicle of
        // another is the emitter.
        falha(741, "Rejeição: O contratante deve ser igual ao emitente do MDF-e quando indicado proprietário do veículo",
              "O veículo de tração é de outro (prop), e nenhum contratante (infContratante) é o emitente, "
                  + Citado(emitente) + ".",
              {}, true);
    // 454, 457 and 458 are read from the authority's words alone, and only
    // where they agree with 743-745, whose rules are known: the authority
    // may answer either code.
    if (!tpTransp.empty()) {
        // The three branches exclude one another, so at most one of 745, 743 and 744 comes out.
        // The less certain codes 458, 454 and 457 sit inside them and only ever accompany the
        // better-known one.
        if (!prop) {
            falha(745, "Rejeição: O tipo de transportador não ser informado quando não estiver informado proprietário do "
                       "veículo de tração",
                  "O tipo de transportador (tpTransp " + Citado(tpTransp)
                      + ") só é informado quando o veículo de tração é de outro (prop).");
            if (tpEmit == "2")
                falha(458, "Rejeição: Tipo de Transportador não deve ser informado para Emitente de Carga Própria "
                           "proprietário do veículo",
                      "Na carga própria (tpEmit 2) em veículo do próprio emitente (sem prop), o tipo de transportador "
                      "(tpTransp " + Citado(tpTransp) + ") não se informa: a SEFAZ pode responder 458 ou 745.",
                      {}, true);
        } else if (!Texto(prop, "CPF").empty() && tpTransp != "2") {
            // An owner with a CPF and tpTransp 1 gives 743. With tpTransp 2 this test fails and
            // the next branch is tried, which needs a CNPJ, so an owner with only a CPF passes.
            falha(743, "Rejeição: O tipo de transportador deve ser TAC quando informado CPF do proprietário do veículo "
                       "de tração",
                  "O proprietário do veículo de tração tem CPF, e o tipo de transportador (tpTransp) é " + Citado(tpTransp)
                      + ", não 2 (TAC).");
            // When the owner is the emitter, 740 has already been raised, and 454 speaks of an
            // owner different from the emitter, so it is left out.
            if (tpEmit == "2" && dono != emitente)
                falha(454, "Rejeição: Tipo de Transportador para Carga Própria e Proprietário do veículo diferente do "
                           "emitente deve ser TAC",
                      "Na carga própria (tpEmit 2) em veículo de outro, de CPF, o tipo de transportador (tpTransp "
                          + Citado(tpTransp) + ") deve ser 2 (TAC): a SEFAZ pode responder 454 ou 743.",
                      {}, true);
        } else if (!Texto(prop, "CNPJ").empty() && tpTransp != "1" && tpTransp != "3") {
            // An owner with a CNPJ passes with tpTransp 1 or 3. The value 2 gives both 744 and
            // 457, while any other non-empty value gives 744 alone.
            falha(744, "Rejeição: O tipo de transportador deve ser ETC ou CTE quando informado CNPJ do proprietário do "
                       "veículo de tração",
                  "O proprietário do veículo de tração tem CNPJ, e o tipo de transportador (tpTransp) é " + Citado(tpTransp)
                      + ", não 1 (ETC) nem 3 (CTC).");
            if (tpTransp == "2")
                falha(457, "Rejeição: Tipo de Transportador deve ser diferente de TAC",
                      "O proprietário do veículo de tração tem CNPJ: o tipo de transportador (tpTransp) não é 2 (TAC); a "
                      "SEFAZ pode responder 457 ou 744.",
                      {}, true);
        }
    }

    // The cargo's insurance, for a carrier.
    const std::vector<const xmlNode*> seguros = Filhos(inf, "seg");
    // The seg groups hang from infMDFe and not from rodo, which is why they are read from inf.
    if ((tpEmit == "1" || tpEmit == "3") && seguros.empty() && !nff)
        falha(698, "Rejeição: Seguro da carga é obrigatório para modal Prestador de Serviço de Transporte no modal "
                   "rodoviário",
              "Um prestador de serviço de transporte (tpEmit " + tpEmit + ") informa o seguro da carga (seg).");
    // Runs for every kind of emitter: insurance may be optional for own cargo, but once a seg
    // group is present it has to be complete.
    for (const xmlNode* s : seguros) {
        std::string falta;
        // The missing fields are gathered into one 699 per seg group. A group without nApol and
        // nAver reads "nApol, nAver". It is the element's presence that counts, not its text.
        for (const char* campo : {"infSeg", "nApol", "nAver"})
            if (!Filho(s, campo))
                falta += std::string(falta.empty() ? "" : ", ") + campo;
        if (!falta.empty())
            falha(699, "Rejeição: Dados do seguro de carga incompletos para o modal rodoviário",
                  "Falta no seguro da carga (seg): " + falta + ".");
        // Only respSeg 2 requires the party's number here; other values are let through without
        // one.
        const xmlNode* resp = Filho(s, "infResp");
        if (Texto(resp, "respSeg") == "2" && Pessoa(resp).empty())
            falha(542, "Rejeição: CNPJ/CPF do responsável pelo seguro deve ser informado para o tipo de responsável "
                       "informado",
                  "O responsável pelo seguro é o contratante do transporte (respSeg 2), e o CNPJ ou CPF dele falta em "
                  "infResp.");
    }

    // The predominant product, and the places of a load of one document.
    const xmlNode* pred = Filho(inf, "prodPred");
    // Separate from the next test and not chained to it, since each rule has its own day and 726
    // applies only to a load of one document.
    if ((tpEmit == "1" || tpEmit == "3") && !pred && emVigor(kComProdutoPredominante))
        falha(725, "Rejeição: Grupo produto predominante deve ser informado para modal rodoviário",
              "Um prestador de serviço de transporte (tpEmit " + tpEmit + ") informa o produto predominante (prodPred).");
    if ((tpEmit == "1" || tpEmit == "3") && lotacao && !Filho(pred, "infLotacao") && emVigor(kComLotacao))
        falha(726, "Rejeição: O grupo de informações da carga lotação deve ser informado",
              "O MDF-e relaciona um só documento (carga lotação): prodPred informa os locais de carregamento e "
              "descarregamento em infLotacao.");

    // A load of one document carried for others (NT 2025.001), and the
    // self-employed carrier's (TAC) payment and CIOT.
    bool semPagamento = false, semCiot = false;
    // Wider than the two rules above in whom it reaches: porTerceiros also takes in own cargo with
    // tpTransp filled in.
    if (lotacao && porTerceiros && emVigor(kComCargaLotacao)) {
        if (Texto(pred, "NCM").empty())
            falha(301, "Rejeição: O NCM do produto predominante da carga lotação deve ser informado.",
                  "O MDF-e relaciona um só documento (carga lotação): o NCM do produto predominante (prodPred/NCM) "
                  "falta.");
        if (pagamentos.empty()) {
            falha(302, "Rejeição: As informações de pagamento devem ser informadas para carga lotação.",
                  "O MDF-e relaciona um só documento (carga lotação): as informações do pagamento do frete "
                  "(infANTT/infPag) faltam.");
            // Remembers that the missing payment was already reported with certainty, so that 303,
            // which is only probable, does not repeat it.
            semPagamento = true;
        }
    }
    // Does not look at lotacao: the CIOT is asked for whatever the number of documents.
    if (porTerceiros && Filhos(antt, "infCIOT").empty() && emVigor(kComCiot)) {
        falha(684, "Rejeição: CIOT deverá ser informado",
              "No transporte por conta de terceiros (tpEmit " + tpEmit
                  + (tpEmit == "2" ? " com tpTransp" : "") + "), o CIOT (infANTT/infCIOT) é obrigatório desde 23/11/2026.");
        // Does for 304 what semPagamento does for 303.
        semCiot = true;
    }
    const std::string tpProp = Texto(prop, "tpProp");
    // Either field is enough. When both say TAC, the sentence cites tpTransp; tpProp is cited only
    // when it is the sole ground.
    const bool tac = tpTransp == "2" || tpProp == "0" || tpProp == "1";
    // Take one document, tpEmit 1, tpTransp 2, an RNTRC, and neither infPag nor infCIOT. Issued on
    // 10/10/2025 it gives 302 and 304; issued on 23/11/2026 it gives 302 and 684, because both
    // flags are then set.
    if (tac && !Texto(antt, "RNTRC").empty() && emVigor(kComCargaLotacao)) {
        // Whether the authority reads "TAC or its equal" from these fields
        // or from the ANTT's records is not known.
        const std::string quem = tpTransp == "2" ? "o transportador é TAC (tpTransp 2)"
                                                 : "o proprietário do veículo é TAC (tpProp " + tpProp + ")";
        if (pagamentos.empty() && !semPagamento)
            falha(303, "Rejeição: Dados Bancários e de pagamento devem ser informados para TAC e equiparado a TAC.",
                  "Com RNTRC, e " + quem + ": as informações do pagamento do frete (infANTT/infPag) faltam.", {}, true);
        if (Filhos(antt, "infCIOT").empty() && !semCiot)
            falha(304, "Rejeição: CIOT deve ser informado para TAC e equiparado a TAC.",
                  "Com RNTRC, e " + quem + ": o CIOT (infANTT/infCIOT) falta.", {}, true);
    }

    // The freight's payment: who pays, the bank, the instalments and the sums.
    for (const xmlNode* p : pagamentos) {
        const std::string quem = Pessoa(p);
        if (!quem.empty() && !PessoaValida(quem))
            falha(727, "Rejeição: CNPJ/CPF do responsável pelo pagamento do frete inválido.",
                  "O CNPJ ou CPF do responsável pelo pagamento (infPag), " + Citado(quem)
                      + ", não tem os dígitos verificadores certos.");
        // Filled in only when the freight is paid through such an institution, so an empty field
        // is not a finding.
        const std::string ipef = Texto(Filho(p, "infBanc"), "CNPJIPEF");
        if (!ipef.empty() && !CnpjValido(ipef))
            falha(728, "Rejeição: CNPJ da instituição de pagamento eletrônico do frete inválido.",
                  "O CNPJ da instituição de pagamento eletrônico (infBanc/CNPJIPEF), " + Citado(ipef)
                      + ", não tem os dígitos verificadores certos.");
        // Value 1 demands instalments, 0 forbids both instalments and an advance, and anything
        // else triggers none of these rules.
        const std::string indPag = Texto(p, "indPag");
        const std::vector<const xmlNode*> parcelas = Filhos(p, "infPrazo");
        if (indPag == "1" && parcelas.empty())
            falha(724, "Rejeição: Grupo de informações do pagamento a prazo deve ser informado.",
                  "O pagamento é a prazo (indPag 1), e as parcelas (infPrazo) faltam.");
        if (indPag == "0" && !parcelas.empty())
            falha(729, "Rejeição: Grupo de informações do pagamento a prazo não deve ser informado.",
                  "O pagamento é à vista (indPag 0), e o MDF-e traz parcelas (infPrazo).");
        // Amounts are held as whole cents, so the sums below can be compared for equality without
        // rounding. No value means that nothing could be read; an advance of zero is still a
        // value, and counts as given.
        const std::optional<long long> adiantamento = Centavos(Texto(p, "vAdiant"));
        if (indPag == "0" && adiantamento)
            falha(739, "Rejeição: Valor do adiantamento não pode ser informado para pagamento à vista",
                  "O pagamento é à vista (indPag 0), e o MDF-e traz adiantamento (vAdiant " + EmReais(*adiantamento) + ").");

        long long somaDasParcelas = 0;
        // Starts false without instalments, so a payment that has none is not compared with the
        // contract's value under 738.
        bool parcelasLidas = !parcelas.empty();
        std::optional<long long> vencimentoAnterior;
        for (std::size_t i = 0; i < parcelas.size(); ++i) {
            // The digit and empty tests come before std::stoul, which throws on text with no
            // number. Leading zeros do not matter: "001" is right for the first instalment, while
            // "003" in second place gives 735.
            const std::string n = Texto(parcelas[i], "nParcela");
            if (!Digitos(n, n.size()) || n.empty() || std::stoul(n) != i + 1)
                // Numbered from one, in order: read from the authority's
                // words, not its rule.
                falha(735, "Rejeição: Número da parcela inválido",
                      "A parcela " + std::to_string(i + 1) + " de infPrazo tem o número (nParcela) " + Citado(n) + ".",
                      "[nParcela:" + Limitado(n) + "]", true);
            // An instalment due on the day of issue passes. One due earlier gets 736 and is not
            // also measured against the previous one.
            const std::optional<long long> vence = LeData(Texto(parcelas[i], "dVenc"));
            if (vence && dia && *vence < *dia)
                falha(736, "Rejeição: Data de vencimento da parcela menor que a data de emissão",
                      "A parcela " + Citado(n) + " vence em " + DataEmTexto(*vence) + ", antes da emissão do MDF-e ("
                          + DataEmTexto(*dia) + ").",
                      "[nParcela:" + Limitado(n) + "]");
            else if (vence && vencimentoAnterior && *vence < *vencimentoAnterior)
                falha(737, "Rejeição: Data de vencimento da parcela menor que a data da parcela anterior",
                      "A parcela " + Citado(n) + " vence em " + DataEmTexto(*vence) + ", antes da parcela anterior ("
                          + DataEmTexto(*vencimentoAnterior) + ").",
                      "[nParcela: " + Limitado(n) + "]");
            // Updated even when the instalment has just been refused, so each one is measured
            // against its nearest readable predecessor. With due days 10, 5 and 7 of a later
            // month, the second gives 737 and the third passes.
            if (vence)
                vencimentoAnterior = vence;
            const std::optional<long long> v = Centavos(Texto(parcelas[i], "vParcela"));
            // One unreadable amount switches off the comparison with the contract. The zero added
            // for it only keeps the sum defined.
            parcelasLidas = parcelasLidas && v;
            somaDasParcelas += v.value_or(0);
        }
        // With a contract of 1000.00 and an advance of 200.00, instalments adding to 1000.00 pass,
        // and so do those adding to 800.00 (80000 + 20000 cents). A sum of 900.00 gives 738,
        // marked as probable because there is an advance.
        const std::optional<long long> contrato = Centavos(Texto(p, "vContrato"));
        if (contrato && parcelasLidas && somaDasParcelas != *contrato
            && !(adiantamento && somaDasParcelas + *adiantamento == *contrato))
            // Whether the advance counts in the sum is not known: either
            // reading that adds up passes.
            falha(738, "Rejeição: Somatório do valor das parcelas diferente do valor do contrato",
                  "As parcelas (infPrazo/vParcela) somam " + EmReais(somaDasParcelas) + ", e o valor do contrato "
                      + "(vContrato) é " + EmReais(*contrato) + ".",
                  {}, adiantamento.has_value());
        long long somaDosComponentes = 0;
        // Starts true, unlike parcelasLidas: with no Comp at all the sum is zero, and it is still
        // compared with the contract.
        bool componentesLidos = true;
        for (const xmlNode* c : Filhos(p, "Comp")) {
            const std::optional<long long> v = Centavos(Texto(c, "vComp"));
            componentesLidos = componentesLidos && v;
            somaDosComponentes += v.value_or(0);
        }
        // The advance plays no part here; the components must add up to the whole contract, to the
        // cent.
        if (contrato && componentesLidos && somaDosComponentes != *contrato)
            falha(746, "Rejeição: A soma dos componentes do pagamento deve ser igual ao valor do contrato",
                  "Os componentes do pagamento (Comp/vComp) somam " + EmReais(somaDosComponentes)
                      + ", e o valor do contrato (vContrato) é " + EmReais(*contrato) + ".");
    }
    return f;
}
