/*
 * Judges what surrounds the manifest's own data: the responsible technician and the QR Code in one
 * function, the dates in the other. The first splits the QR Code's URL into address and parameters
 * and compares them with the manifest's Id and emission type. The second turns the moment of
 * reception, or dhEmi when there is none, into a reference day, and measures the emission, the
 * year in the key and the related documents' keys against it. The two share no state and can be
 * called in either order.
 */
#include "documento/RegrasDoDocumento.h"

#include "abertos/Datas.h"
#include "documento/Campos.h"

#include <cctype>

using namespace campos;

namespace {

// Before this day a manifest without a QR Code is accepted. A QR Code that is present is judged
// whatever the date.
const long long kComQrCode = DiasDesde1970(2019, 10, 7);

// The SVRS authorises every unit's manifests, and its address is the one
// the QR Code of every manifest consults.
constexpr std::string_view kEnderecoDoQrCode = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode";

// Sizes are compared first, so the loop can index both texts with one counter. Only single bytes
// are folded, which is enough for a web address.
bool IguaisSemCaixa(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // The cast matters: std::tolower is undefined for a negative char, which an accented byte can
    // be.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The value of `nome=` among the parameters after '?', or nothing.
std::optional<std::string> Parametro(const std::string& url, const std::string& nome)
{
    // i stands on the separator before a parameter: first the '?', then each '&'. In
    // "?chMDFe=12&sign=ab", looking for sign reads "chMDFe=12", moves to the '&' and returns "ab".
    // A URL without '?' returns nothing.
    std::size_t i = url.find('?');
    while (i != std::string::npos) {
        const std::size_t fim = url.find('&', i + 1);
        const std::string par = url.substr(i + 1, fim == std::string::npos ? std::string::npos : fim - i - 1);
        // The "=" is part of the comparison, so a longer name that begins with `nome` does not
        // match. The first match wins, its value is returned undecoded, and it may be empty.
        if (par.compare(0, nome.size() + 1, nome + "=") == 0)
            return par.substr(nome.size() + 1);
        i = fim;
    }
    return std::nullopt;
}

} // namespace

std::vector<TProblema> RegrasDoSuplemento(const xmlNode* mdfe)
{
    std::vector<TProblema> f;
    const auto falha = [&f](int cStat, const char* xMotivo, const std::string& frase, bool provavel = false) {
        f.push_back(Rejeicao(TRegra::Documento, cStat, xMotivo, {}, TMensagem(frase), provavel));
    };
    const xmlNode* inf = Filho(mdfe, "infMDFe");
    const xmlNode* ide = Filho(inf, "ide");
    if (!ide)
        return f;

    // The responsible technician: the developer of the emitter's system.
    const xmlNode* resp = Filho(inf, "infRespTec");
    const std::string cnpj = Texto(resp, "CNPJ");
    // The test on resp keeps the codes apart: a group with a bad CNPJ gives 713, and a missing
    // group gives only 720.
    if (resp && !CnpjValido(cnpj))
        falha(713, "Rejeição: CNPJ do desenvolvedor do sistema inválido (zerado ou dígito inválido)",
              "O CNPJ do responsável técnico (infRespTec), " + Citado(cnpj)
                  + ", é zerado ou não tem os dígitos verificadores certos.");
    if (!resp)
        // Which units require it is not known.
        falha(720, "Rejeição: Obrigatória as informações do responsável técnico",
              "Falta o responsável técnico pelo sistema emissor (infRespTec).", true);

    // The QR Code.
    const std::optional<long long> dia = LeData(Texto(ide, "dhEmi").substr(0, 10));
    const xmlNode* qr = Filho(Filho(mdfe, "infMDFeSupl"), "qrCodMDFe");
    if (!qr) {
        // A date that cannot be read counts as being in force. The return that follows is needed
        // because the remaining checks all read the URL.
        if (!dia || *dia >= kComQrCode)
            falha(480, "Rejeição: O QR Code do MDF-e deve ser informado",
                  "Falta o QR Code do MDF-e (infMDFeSupl/qrCodMDFe), que o sistema emissor escreve antes de assinar.");
        return f;
    }
    const std::string url = TextoInteiro(qr);
    if (url.size() > 1000)
        return f; // past the layout's length: the schema's to say
    // Without a '?' the find gives npos, and the whole text is taken as the address.
    const std::string endereco = url.substr(0, url.find('?'));
    if (!IguaisSemCaixa(endereco, kEnderecoDoQrCode))
        // The address is read from examples, not from the authority's table.
        falha(479, "Rejeição: Endereço do site da UF da Consulta via QR Code diverge do previsto",
              "O QR Code consulta " + Citado(endereco) + "; o endereço da consulta do MDF-e é "
                  + std::string(kEnderecoDoQrCode) + ".",
              true);
    const std::string id = Atributo(inf, "Id").value_or("");
    const std::optional<std::string> chave = Parametro(url, "chMDFe");
    // The Id is "MDFe" followed by the 44 digits of the key, hence 48 characters and the cut at 4.
    // An Id of another length is not compared.
    if (chave && id.size() == 48 && *chave != id.substr(4))
        falha(481, "Rejeição: Parâmetro chave de acesso do QR Code divergente do MDF-e",
              "A chave no QR Code (chMDFe=" + Limitado(*chave) + ") não é a do MDF-e, " + id.substr(4) + ".");
    const bool contingencia = Texto(ide, "tpEmis") == "2";
    // Presence alone counts: the signature is not verified, and "sign=" with nothing after it is
    // taken as informed.
    const bool assinado = Parametro(url, "sign").has_value();
    if (contingencia && !assinado)
        falha(482, "Rejeição: Parâmetro sign não informado no QR Code para emissão em contingência",
              "Emitido em contingência (tpEmis 2), o MDF-e leva no QR Code a assinatura da chave (&sign=).");
    // Emission types other than 1 and 2 may carry the parameter or leave it out.
    if (!contingencia && assinado && Texto(ide, "tpEmis") == "1")
        falha(488, "Rejeição: Parâmetro sign não deve ser informado no QR Code para emissão Normal",
              "Emitido normalmente (tpEmis 1), o MDF-e não leva &sign= no QR Code.");
    return f;
}

std::vector<TProblema> RegrasDasDatas(const xmlNode* mdfe, std::optional<long long> recebimento)
{
    std::vector<TProblema> f;
    const xmlNode* inf = Filho(mdfe, "infMDFe");
    const xmlNode* ide = Filho(inf, "ide");
    // The full date and time are needed, since the limits below compare instants in seconds while
    // the key rules use the day.
    const std::optional<TDataHora> emissao = LeDataHora(Texto(ide, "dhEmi"));
    if (!emissao)
        return f; // the schema's to say

    // The day of reception where the authority is (UTC-03:00).
    std::optional<long long> diaDoRecebimento;
    if (recebimento) {
        // A reception at 01:30 UTC on 1 May becomes 22:30 on 30 April, so its day is the 30th.
        const long long s = *recebimento - 3 * 3600;
        // Division in C++ truncates toward zero, so one day is taken off for a negative remainder:
        // -3600 seconds belongs to day -1, not day 0.
        diaDoRecebimento = s / 86400 - (s % 86400 < 0 ? 1 : 0);
    }
    const std::string referencia = DataEmTexto(diaDoRecebimento.value_or(emissao->Dia));
    const int anoDeReferencia = std::stoi(referencia.substr(0, 4));
    // Months on a single running count, so that differences cross the year's end without special
    // cases. May 2024 is 2024 * 12 + 4 = 24292.
    const int mesesDeReferencia = anoDeReferencia * 12 + std::stoi(referencia.substr(5, 2)) - 1;

    if (recebimento && emissao->Instante > *recebimento + 5 * 60)
        // The tolerance is the NF-e's and the CT-e's; the MDF-e's is not known.
        f.push_back(Rejeicao(TRegra::Documento, 212, "Rejeição: Data/hora de emissão MDF-e posterior a data/hora de recebimento", {},
                     TMensagem("A emissão (dhEmi " + Texto(ide, "dhEmi") + ") é posterior à data de referência ("
                               + DataEmTexto(*diaDoRecebimento) + "), além dos 5 minutos de tolerância."),
                     true));
    // Exactly 30 days still passes. The LL keeps the product in 64 bits, like the instants it is
    // subtracted from.
    if (recebimento && emissao->Instante < *recebimento - 30LL * 86400)
        f.push_back(Rejeicao(TRegra::Documento, 228, "Rejeição: Data de emissão muito atrasada", {},
                     TMensagem("A emissão (dhEmi " + Texto(ide, "dhEmi") + ") é de mais de 30 dias antes da data de "
                               "referência (" + DataEmTexto(*diaDoRecebimento) + "), prazo da NF-e e do CT-e."),
                     true));

    const std::string id = Atributo(inf, "Id").value_or("");
    // After "MDFe" come two digits for the state and then two for the year: an Id starting
    // "MDFe3524" gives 24, so 2024.
    if (id.size() == 48 && Digitos(id.substr(6, 2), 2)) {
        const int ano = 2000 + std::stoi(id.substr(6, 2));
        if (ano < 2012 || ano > anoDeReferencia)
            f.push_back(Rejeicao(TRegra::Documento, 666, "Rejeição: Ano do MDF-e informado na chave de acesso inválido", {},
                         TMensagem("O ano na chave do MDF-e (Id) é " + std::to_string(ano)
                                   + ": o MDF-e existe desde 2012, e a data de referência é de "
                                   + std::to_string(anoDeReferencia) + "."),
                         true));
    }

    // The related documents' keys: at most six months older than the
    // month of reception (NT 2024.001).
    if (emissao->Dia < DiasDesde1970(2024, 4, 8))
        return f;
    for (const xmlNode* m : Filhos(Filho(inf, "infDoc"), "infMunDescarga"))
        for (const xmlNode* d = PrimeiroFilho(m); d; d = Seguinte(d)) {
            // Other children of the town, such as its code and name, yield no known group and are
            // skipped.
            const std::string_view grupo = LocalEm(d, kMdfe);
            int cStat = 0;
            const char* xMotivo = "";
            std::string campo;
            if (grupo == "infCTe")
                cStat = 518, xMotivo = "Rejeição: Chave de acesso do CTe muito antiga", campo = "chCTe";
            else if (grupo == "infNFe")
                cStat = 519, xMotivo = "Rejeição: Chave de acesso da NFe informada muito antiga", campo = "chNFe";
            else if (grupo == "infMDFeTransp")
                cStat = 520, xMotivo = "Rejeição: Chave de acesso de MDFe informada muito antiga", campo = "chMDFe";
            else
                continue;
            const std::string k = Texto(d, campo);
            // Digits 3 to 6 of a key hold year and month. A key of the wrong length, or without
            // digits there, is passed over before std::stoi could throw on it.
            if (k.size() != 44 || !Digitos(k.substr(2, 4), 4))
                continue;
            const int meses = (2000 + std::stoi(k.substr(2, 2))) * 12 + std::stoi(k.substr(4, 2)) - 1;
            // Counts whole months and ignores the day. Against May 2024 (24292), a key of 11/2023
            // is 24286, exactly six months back, and passes; one of 10/2023 is 24285 and is
            // reported.
            if (meses >= mesesDeReferencia - 6)
                continue;
            // Measured from the date of reference, which the authority's is
            // not always.
            f.push_back(Rejeicao(TRegra::Documento, cStat, xMotivo, {},
                         TMensagem("A chave " + campo + " " + k + " é de " + k.substr(4, 2) + "/20" + k.substr(2, 2)
                                   + ", mais de seis meses antes de " + referencia.substr(5, 2) + "/"
                                   + referencia.substr(0, 4) + (recebimento ? " (data de referência)." : " (dhEmi).")),
                         true));
        }
    return f;
}
