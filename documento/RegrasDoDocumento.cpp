/*
 * Judges a manifest's own fields and hands back the rejections found, an empty list when there are
 * none. RegrasDosCampos is the wider entry: it takes the list of RegrasDoDocumento and appends the
 * road modal's, the supplement's and the dates' problems. RegrasDoDocumento first checks the key
 * and the emitter, then walks infDoc once to gather the related documents' keys, and the checks of
 * totals, keys, duplicates and emitter kinds read those lists, so the walk has to come before
 * them. Many values of the wrong shape are passed over in silence, because the schema's validation
 * reports them. No state of its own is kept between calls.
 */
#include "documento/RegrasDoDocumento.h"

#include "catalog/CodigosIbge.h"
#include "catalog/uUFClass.h"
#include "documento/Campos.h"
#include "xml/Documento.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <tuple>

namespace {

using namespace campos;


// The documents of one kind in infDoc: their keys, in order.
struct TDocumentos {
    // A group whose key element is missing still puts an empty string here, so the sizes count
    // groups, not readable keys. Repeated keys are kept too, which the totals and the search for
    // duplicates both need.
    std::vector<std::string> Cte, Nfe, Mdfe;
};

} // namespace

// Gives the first reason found, in the order of the tests, so a key with several faults shows one.
// An empty answer means either that no fault was found or that the shape is wrong and left to the
// schema; callers can't tell the two apart. A primeiroAno of 0 turns the year's test off.
std::string MotivoDaChave(const std::string& k, const char* modelo, int primeiroAno)
{
    // The size is tested before substr(20), which would throw on a shorter string; substr(0, 6)
    // merely comes back short. Positions 6 to 19 are left out of the digit tests because a CNPJ
    // may hold letters. Past this line each fixed offset below exists and each stoi gets digits.
    if (!Digitos(k.substr(0, 6), 6) || k.size() != 44 || !Digitos(k.substr(20), 24))
        return ""; // the schema's to say
    if (!UFDoCodigoIbge(std::stoi(k.substr(0, 2))))
        return "UF inválida";
    // The key holds two digits of the year: "05" reads as 2005, which for a primeiroAno of 2006
    // gives "Ano < 2006".
    if (primeiroAno > 0 && 2000 + std::stoi(k.substr(2, 2)) < primeiroAno)
        return "Ano < " + std::to_string(primeiroAno);
    const int mes = std::stoi(k.substr(4, 2));
    if (mes < 1 || mes > 12)
        return "Mês inválido (0 ou > 12)";
    const std::string pessoa = k.substr(6, 14);
    // A CPF has 11 digits and fills the 14 places with three zeros in front, so it is tried
    // without them when the CNPJ test fails. Fourteen zeros fail both tests.
    if (!CnpjValido(pessoa) && !(pessoa.compare(0, 3, "000") == 0 && CpfValido(pessoa.substr(3))))
        return "CNPJ / CPF zerado ou inválido";
    if (k.substr(20, 2) != modelo)
        return std::string("Modelo diferente de ") + modelo;
    // The number takes places 25 to 33, after the model (20 and 21) and the series (22 to 24).
    if (k.substr(25, 9) == std::string(9, '0'))
        return "Número zerado";
    if (k.back() - '0' != DigitoDaChave(k.substr(0, 43)))
        return "DV inválido";
    return "";
}

// Modulo 11 with weights 2 to 9 running from the right and starting again at 2. Each character
// counts as its code less 48, so a letter of a CNPJ works as well as a digit. A sum of 60 leaves 5
// and gives 6; a remainder of 0 or 1 gives 0, since 11 less it would not fit one digit.
int DigitoDaChave(const std::string& digitos43)
{
    int soma = 0, peso = 2;
    for (auto c = digitos43.rbegin(); c != digitos43.rend(); ++c) {
        soma += (*c - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    return resto < 2 ? 0 : 11 - resto;
}

std::vector<TProblema> RegrasDoDocumento(const xmlNode* mdfe)
{
    std::vector<TProblema> f;
    // Every rejection of this function goes through here, so all carry TRegra::Documento and stand
    // in the order in which the rules run.
    const auto falha = [&f](int cStat, const char* xMotivo, TMensagem m, std::string complemento = {},
                            bool provavel = false) {
        f.push_back(Rejeicao(TRegra::Documento, cStat, xMotivo, std::move(complemento), std::move(m), provavel));
    };
    const xmlNode* inf = Filho(mdfe, "infMDFe");
    const xmlNode* ide = Filho(inf, "ide");
    const xmlNode* emit = Filho(inf, "emit");
    // With no infMDFe or no ide there is nothing to compare, and the answer is an empty list, not
    // a rejection.
    if (!inf || !ide)
        return f;

    // The key: Id against the fields it is composed of, and its digit.
    const std::string id = Atributo(inf, "Id").value_or("");
    const std::string cnpj = Texto(emit, "CNPJ"), cpf = Texto(emit, "CPF"), dhEmi = Texto(ide, "dhEmi");
    const std::string pessoa = cnpj.empty() ? AEsquerda(cpf, 14) : cnpj;
    // The numeric fields are padded to their width in the key: with dhEmi
    // "2024-03-15T10:00:00-03:00", serie "1" and nMDF "123" the pieces are "24", "03", "001" and
    // "000000123". A dhEmi under 7 characters leaves the key empty, which also keeps both substr
    // calls within the text.
    const std::string chave =
        dhEmi.size() >= 7 ? Texto(ide, "cUF") + dhEmi.substr(2, 2) + dhEmi.substr(5, 2) + pessoa + Texto(ide, "mod")
                                + AEsquerda(Texto(ide, "serie"), 3) + AEsquerda(Texto(ide, "nMDF"), 9)
                                + Texto(ide, "tpEmis") + Texto(ide, "cMDF") + Texto(ide, "cDV")
                          : std::string();
    // Both sides must be exactly 44 digits: a missing or overlong field would make a composed key
    // of another length, and a difference that says nothing about the Id. The 48 are "MDFe" and
    // the key.
    if (id.size() == 48 && id.compare(0, 4, "MDFe") == 0 && Digitos(id.substr(4), 44) && Digitos(chave, 44)) {
        if (id.substr(4) != chave) {
            TMensagem m("O Id de infMDFe, ");
            m.Citando(id);
            m += ", não é a chave composta dos campos do MDF-e: MDFe" + chave
                + " (cUF, ano e mês de dhEmi, CNPJ ou CPF do emitente, mod, serie, nMDF, tpEmis, cMDF, cDV).";
            // An emitter's CPF in the key, padded to 14 digits, is not confirmed.
            falha(227, "Rejeição: Erro na composição do Campo ID", std::move(m), {}, cnpj.empty());
        }
        // The digit is computed from the Id's own 43 digits, not from the composed key, and
        // compared with the cDV field. The two tests are independent, so one manifest may get both
        // 227 and 253.
        const int digito = DigitoDaChave(id.substr(4, 43));
        if (Texto(ide, "cDV") != std::to_string(digito)) {
            TMensagem m("O dígito verificador da chave (cDV) é ");
            m.Citando(Texto(ide, "cDV"));
            m += ", e o módulo 11 dos 43 primeiros dígitos da chave dá " + std::to_string(digito) + ".";
            falha(253, "Rejeição: Digito Verificador da chave de acesso composta inválido", std::move(m));
        }
    }

    // The emitter: its CNPJ or CPF, the series a person may use, the kind
    // of emitter a person is, the town of its address in its unit.
    if (!cnpj.empty() && !CnpjValido(cnpj)) {
        TMensagem m("O CNPJ do emitente, ");
        m.Citando(Limitado(cnpj));
        m += ", não tem os dígitos verificadores certos.";
        falha(207, "Rejeição: CNPJ do emitente inválido", std::move(m));
    }
    if (!cpf.empty() && !CpfValido(cpf)) {
        TMensagem m("O CPF do emitente, ");
        m.Citando(Limitado(cpf));
        m += ", não tem os dígitos verificadores certos.";
        falha(210, "Rejeição: CPF do emitente inválido", std::move(m), {}, true);
    }
    const std::string serie = Texto(ide, "serie");
    // Digitos accepts an empty text when asked for zero digits, hence the separate test for empty;
    // with the limit of 3 it keeps stoi from throwing.
    if (Digitos(serie, serie.size()) && !serie.empty() && serie.size() <= 3) {
        const int s = std::stoi(serie);
        const bool daPessoa = s >= 920 && s <= 969;
        if (!cpf.empty() && !daPessoa)
            falha(233, "Rejeição: CPF do emitente com série incompatível",
                  TMensagem("O emitente com CPF usa as séries 920 a 969; esta é " + serie + "."));
        if (!cnpj.empty() && daPessoa)
            falha(232, "Rejeição: CNPJ do emitente com série incompatível",
                  TMensagem("As séries 920 a 969 são dos emitentes com CPF; o emitente tem CNPJ e usa a " + serie + "."),
                  {}, true);
    }
    if (!cpf.empty() && Texto(ide, "tpEmit") != "2") {
        TMensagem m("O emitente com CPF só emite com tpEmit 2 (carga própria); este tem tpEmit ");
        m.Citando(Limitado(Texto(ide, "tpEmit")));
        m += ".";
        falha(234, "Rejeição: Tipo de emitente inválido para emitente pessoa física", std::move(m));
    }
    const std::string ie = Texto(emit, "IE");
    // find_first_not_of finds nothing both in an empty text and in one of zeros alone, so one test
    // covers the two cases and the message tells them apart. A tpEmis of 3 is exempt.
    if (emit && Texto(ide, "tpEmis") != "3" && ie.find_first_not_of('0') == std::string::npos)
        falha(229, "Rejeição: IE do emitente não informada",
              TMensagem(ie.empty() ? "Falta a inscrição estadual do emitente (emit/IE)."
                                   : "A inscrição estadual do emitente (emit/IE) é zerada: " + ie + "."));
    const xmlNode* endereco = Filho(emit, "enderEmit");
    const std::string cMun = Texto(endereco, "cMun"), uf = Texto(endereco, "UF");
    // UFDoCodigoIbge turns the town's first two digits into an index of SiglasDoCatalogo: 3550308
    // gives 35, whose sigla is SP. An unknown code has no index, so it must be tested before the
    // dereference, and it is rejected too.
    if (Digitos(cMun, 7) && !uf.empty()) {
        const std::optional<std::size_t> daUF = UFDoCodigoIbge(std::stoi(cMun.substr(0, 2)));
        if (!daUF || SiglasDoCatalogo()[*daUF] != uf) {
            TMensagem m("O município do endereço do emitente, " + cMun + ", não fica na UF do endereço, ");
            m.Citando(Limitado(uf));
            m += ".";
            falha(407, "Rejeição: Código de Município diverge da UF do Emitente do MDF-e", std::move(m));
        }
    }

    // The documents, per town of unloading.
    const xmlNode* infDoc = Filho(inf, "infDoc");
    // Loading that comes later excuses a town of unloading from having documents yet; the other
    // rules still run.
    const bool posterior = Texto(ide, "indCarregaPosterior") == "1";
    TDocumentos docs;
    for (const xmlNode* m = infDoc ? PrimeiroFilho(infDoc) : nullptr; m; m = Seguinte(m)) {
        if (LocalEm(m, kMdfe) != "infMunDescarga")
            continue;
        // Counted per town, while docs gathers the keys of all towns together.
        std::size_t aqui = 0;
        for (const xmlNode* d = PrimeiroFilho(m); d; d = Seguinte(d)) {
            const std::string_view nome = LocalEm(d, kMdfe);
            if (nome == "infCTe")
                docs.Cte.push_back(Texto(d, "chCTe"));
            else if (nome == "infNFe")
                docs.Nfe.push_back(Texto(d, "chNFe"));
            else if (nome == "infMDFeTransp")
                docs.Mdfe.push_back(Texto(d, "chMDFe"));
            else
                continue;
            ++aqui;
        }
        if (aqui == 0 && !posterior) {
            TMensagem t("O município de descarregamento ");
            t.Citando(Texto(m, "cMunDescarga"));
            t += " não tem nenhum documento (infCTe, infNFe ou infMDFeTransp).";
            falha(616, "Rejeição: Nenhum grupo de documentos foi informado (CT-e, CT, NF-e, MDF-e) Retornar Município "
                       "de Descarregamento sem DF-e vinculado", std::move(t));
        }
    }

    // The totals against the documents.
    const xmlNode* tot = Filho(inf, "tot");
    for (const auto& [campo, lista, grupo] :
         {std::tuple<const char*, const std::vector<std::string>*, const char*>{"qCTe", &docs.Cte, "infCTe"},
          {"qNFe", &docs.Nfe, "infNFe"}, {"qMDFe", &docs.Mdfe, "infMDFeTransp"}}) {
        const std::string total = Texto(tot, campo);
        const std::string contados = std::to_string(lista->size());
        if (total.empty() && (lista->empty() || !tot))
            continue; // nothing to count, or the schema says tot is missing
        if (!total.empty() && (total.size() > 6 || !Digitos(total, total.size())))
            continue; // the schema's to say
        // Compared as numbers, so "002" agrees with two documents. The limit of six digits above
        // keeps stoul within range. What gets past here is a wrong total, such as qNFe "3" with
        // two infNFe, or a total missing although its documents are there.
        if (!total.empty() && std::stoul(total) == lista->size())
            continue;
        TMensagem m(std::string("O total ") + campo + " de tot ");
        if (total.empty())
            m += "falta";
        else
            m.Citando(total);
        m += std::string(", e o MDF-e relaciona ") + contados + " " + grupo + ".";
        falha(667, "Rejeição: Quantidade informada no grupo de totalizadores não confere com a quantidade de "
                   "documentos relacionada", std::move(m), {}, total.empty());
    }

    // Each related document's key, as the authority reads one.
    for (const auto& [lista, modelo, primeiroAno, cStat, xMotivo, campo, nome] :
         {std::tuple<const std::vector<std::string>*, const char*, int, int, const char*, const char*, const char*>{
              &docs.Nfe, "55", 2006, 604, "Rejeição: Chave de acesso da NF-e informada inválida", "chNFe", "NF-e"},
          {&docs.Cte, "57", 0, 601, "Rejeição: Chave de acesso do CT-e informado inválida", "chCTe", "CT-e"},
          {&docs.Mdfe, "58", 2012, 649, "Rejeição: Chave de acesso de MDF-e informada inválida", "chMDFe", "MDF-e"}})
        for (const std::string& k : *lista) {
            // Runs once for each occurrence, so a bad key given twice is reported twice here.
            const std::string motivo = MotivoDaChave(k, modelo, primeiroAno);
            if (motivo.empty())
                continue;
            TMensagem m(std::string("A chave de ") + nome + " ");
            m.Citando(Limitado(k));
            m += " não pode ser de um documento: " + motivo + ".";
            falha(cStat, xMotivo, std::move(m), std::string("[") + campo + ": " + Limitado(k) + "] [Motivo: " + motivo + "]");
        }

    // A key given twice, anywhere in infDoc.
    for (const auto& [lista, cStat, xMotivo, campo] :
         {std::tuple<const std::vector<std::string>*, int, const char*, const char*>{
              &docs.Cte, 668, "Rejeição: Chave de Acesso de CT-e duplicada", "chCTe"},
          {&docs.Nfe, 669, "Rejeição: Chave de Acesso de NF-e duplicada", "chNFe"}}) {
        // The first insert fails from the second sighting on, and the second succeeds only once,
        // so a key given three times makes one problem, raised at its second appearance.
        std::set<std::string> vistas, repetidas;
        for (const std::string& k : *lista)
            if (!vistas.insert(k).second && repetidas.insert(k).second) {
                TMensagem m(std::string("A chave ") + campo + " ");
                m.Citando(Limitado(k));
                m += " aparece mais de uma vez em infDoc.";
                // The authority's condition is inferred from its words alone.
                falha(cStat, xMotivo, std::move(m), std::string("[") + campo + ": " + Limitado(k) + "]", true);
            }
    }

    // The kinds of document each kind of emitter may relate.
    const std::string tpEmit = Texto(ide, "tpEmit");
    if (tpEmit == "1" && !docs.Nfe.empty())
        falha(638, "Rejeição: Não deve ser informada Nota Fiscal para tipo de emitente Prestador Serviço de Transporte",
              TMensagem("Um prestador de serviço de transporte (tpEmit 1) relaciona CT-e, não NF-e (infNFe)."));
    if (tpEmit == "2" && !docs.Cte.empty())
        falha(639, "Rejeição: Não deve ser informado Conhecimento de Transporte Eletrônico para tipo de emitente "
                   "Transporte de Carga Própria.",
              TMensagem("Quem transporta carga própria (tpEmit 2) relaciona NF-e, não CT-e (infCTe)."));
    const std::string ufIni = Texto(ide, "UFIni"), ufFim = Texto(ide, "UFFim");
    // Once the two units are known to be equal, testing UFIni for EX covers both ends.
    if (tpEmit == "3" && (ufIni != ufFim || ufIni == "EX"))
        falha(541, "Rejeição: Tipo de emitente inválido para operações interestaduais ou com exterior",
              TMensagem("O prestador que emitirá CT-e globalizado (tpEmit 3) só manifesta viagens dentro de uma UF; "
                        "esta vai de " + Limitado(ufIni) + " a " + Limitado(ufFim) + "."));
    if (tpEmit == "3" && !docs.Cte.empty())
        falha(540, "Rejeição: Não deve ser informado Conhecimento de Transporte para tipo de emitente Prestador "
                   "Serviço de Transporte que emitirá CT-e Globalizado",
              TMensagem("O prestador que emitirá CT-e globalizado (tpEmit 3) não relaciona CT-e (infCTe)."));
    return f;
}

// The order matters to JulgaMdfe, which lists only the first 25 problems and counts the rest:
// those of the document's own rules come first. The moment of receipt matters to the dates' rules
// alone and may be absent.
std::vector<TProblema> RegrasDosCampos(const xmlNode* mdfe, std::optional<long long> recebimento)
{
    std::vector<TProblema> f = RegrasDoDocumento(mdfe);
    // Takes its list by value, so the problems can be moved out of it into f.
    const auto acrescenta = [&f](std::vector<TProblema> mais) {
        f.insert(f.end(), std::make_move_iterator(mais.begin()), std::make_move_iterator(mais.end()));
    };
    acrescenta(RegrasDoRodoviario(mdfe));
    acrescenta(RegrasDoSuplemento(mdfe));
    acrescenta(RegrasDasDatas(mdfe, recebimento));
    return f;
}
