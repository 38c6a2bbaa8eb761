/*
 * Builds the XML of the tests by joining strings, with no XML library in between. A test takes a
 * TNfe or TCte, whose defaults make an authorised document, changes the fields it cares about and
 * hands it to Nfe or Cte. Chave makes the keys, and the same key given to Cancelamento ties an
 * event to its document. Values go in as they are, unescaped and unchecked, so a test can put in
 * wrong ones, but a stray < or & would break the XML itself.
 */
#pragma once

// Our own small NF-e and CT-e, and their cancellations, for the tests of the
// cargo: one emitter made up (CNPJ 99999999000191, RS, December 2026), the
// fields a manifest needs and little else; no real key, name or plate.

#include <string>
#include <vector>


// A key of our emitter (CNPJ 99999999000191, RS, December 2026) of `modelo`
// and number n, with its check digit.
inline std::string Chave(const std::string& modelo, int n)
{
    // The check digit worked out here, so that the fixtures do not lean on
    // the code they test: modulo 11, weights 2 to 9 from the right.
    const auto digito = [](const std::string& k) {
        // Chave("55", 1) sums to 617, which leaves 1, so its digit is 0, as 11 - 1 would not fit
        // in one digit. Chave("57", 2) sums to 634, which leaves 7, so its digit is 4.
        int soma = 0, peso = 2;
        for (auto c = k.rbegin(); c != k.rend(); ++c) {
            soma += (*c - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        return soma % 11 < 2 ? 0 : 11 - soma % 11;
    };
    // n must be from 0 to 999999999: with a tenth digit the padding count below would wrap round
    // and the string constructor would throw. With a two-digit modelo the parts make 43 digits,
    // and the check digit is the 44th.
    const std::string numero = std::to_string(n);
    const std::string k = "43261299999999000191" + modelo + "001" + std::string(9 - numero.size(), '0') + numero
        + "1" + "00000001";
    return k + std::to_string(digito(k));
}

struct TNfe {
    // The :: is needed because the member hides the function of the same name.
    std::string Chave = ::Chave("55", 1);
    // These are town codes for cMun, not names or CNPJs. The UF written beside them stays RS or PR
    // whatever the code, so the two may disagree.
    std::string Emitente = "4314902";
    std::string Destinatario = "4106902";
    std::string Retirada, Entrega; // empty: none
    // Stands apart from the products, which stay at 1000.00 and 500.00 when this changes.
    std::string VNF = "1500.00";
    // One vol for each entry, with the same figure as net and gross weight.
    std::vector<std::string> Pesos = {"100.500"};
    std::string CStat = "100"; // empty: no protocol beside it
};

inline std::string Nfe(const TNfe& n)
{
    // An empty town code gives an empty string, so the whole group is left out of the XML, not
    // written empty.
    const auto local = [](const char* grupo, const std::string& cMun) {
        return cMun.empty() ? std::string()
                            : std::string("<") + grupo + "><CNPJ>99999999000191</CNPJ><xLgr>RUA A</xLgr><nro>1</nro>"
                + "<xBairro>CENTRO</xBairro><cMun>" + cMun + "</cMun><xMun>X</xMun><UF>RS</UF></" + grupo + ">";
    };
    std::string volumes;
    for (const std::string& p : n.Pesos)
        volumes += "<vol><qVol>1</qVol><pesoL>" + p + "</pesoL><pesoB>" + p + "</pesoB></vol>";
    std::string nfe = "<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe versao=\"4.00\" Id=\"NFe" + n.Chave
        + "\"><ide><cUF>43</cUF><mod>55</mod><serie>1</serie><nNF>1</nNF><dhEmi>2026-12-10T08:00:00-03:00</dhEmi>"
          "</ide><emit><CNPJ>99999999000191</CNPJ><xNome>EMITENTE FICTICIO</xNome><enderEmit><xLgr>RUA A</xLgr>"
          "<nro>1</nro><xBairro>CENTRO</xBairro><cMun>"
        + n.Emitente + "</cMun><xMun>X</xMun><UF>RS</UF></enderEmit></emit><dest><CNPJ>88888888000191</CNPJ>"
        + "<xNome>DESTINATARIO FICTICIO</xNome><enderDest><xLgr>RUA B</xLgr><nro>2</nro><xBairro>CENTRO</xBairro><cMun>"
        + n.Destinatario + "</cMun><xMun>Y</xMun><UF>PR</UF><CEP>80010000</CEP></enderDest></dest>" + local("retirada", n.Retirada)
        + local("entrega", n.Entrega)
        + "<det nItem=\"1\"><prod><cProd>1</cProd><xProd>PARAFUSO</xProd><NCM>73181500</NCM><vProd>1000.00</vProd>"
          "</prod></det><det nItem=\"2\"><prod><cProd>2</cProd><xProd>PORCA</xProd><NCM>73181600</NCM>"
          "<vProd>500.00</vProd></prod></det><total><ICMSTot><vNF>"
        + n.VNF + "</vNF></ICMSTot></total><transp><modFrete>0</modFrete>" + volumes + "</transp></infNFe></NFe>";
    // Without a protocol the root is the bare NFe, not nfeProc, so this also exercises the reader
    // on the other root.
    if (n.CStat.empty())
        return nfe;
    return "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">" + nfe
        + "<protNFe versao=\"4.00\"><infProt><chNFe>" + n.Chave + "</chNFe><cStat>" + n.CStat
        + "</cStat></infProt></protNFe></nfeProc>";
}

struct TCte {
    std::string Chave = ::Chave("57", 2);
    std::string Ini = "4314902", Fim = "3550308";
    // Raw XML, so a test can replace all the measures at once. The gross weight comes last, after
    // another in the same unit, so taking the first would give 1200 and not 1000.25.
    std::string InfQ = "<infQ><cUnid>01</cUnid><tpMed>PESO BASE DE CALCULO</tpMed><qCarga>1200.0000</qCarga></infQ>"
                       "<infQ><cUnid>00</cUnid><tpMed>CUBAGEM</tpMed><qCarga>3.0000</qCarga></infQ>"
                       "<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1000.2500</qCarga></infQ>";
    // False gives tpCTe 1 and drops infCTeNorm, and with it the value, the product and InfQ.
    bool Normal = true;
};

inline std::string Cte(const TCte& c)
{
    const std::string carga = c.Normal ? "<infCTeNorm><infCarga><vCarga>25000.00</vCarga><proPred>CAFE EM GRAO</proPred>"
            + c.InfQ + "</infCarga></infCTeNorm>"
                                       : std::string();
    // The protocol is always there with cStat 100, so a refused CT-e cannot be made from TCte.
    return "<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte versao=\"4.00\" Id=\"CTe"
        + c.Chave + "\"><ide><cUF>43</cUF><mod>57</mod><dhEmi>2026-12-11T08:00:00-03:00</dhEmi><tpCTe>"
        + (c.Normal ? "0" : "1") + "</tpCTe><cMunIni>" + c.Ini + "</cMunIni><UFIni>RS</UFIni><cMunFim>" + c.Fim
        + "</cMunFim><UFFim>SP</UFFim></ide><emit><CNPJ>99999999000191</CNPJ></emit>" + carga
        + "</infCte></CTe><protCTe><infProt><chCTe>" + c.Chave + "</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>";
}

inline std::string Cancelamento(bool cte, const std::string& chave, const std::string& tipo, const std::string& cStat)
{
    const std::string ns = cte ? "http://www.portalfiscal.inf.br/cte" : "http://www.portalfiscal.inf.br/nfe";
    // The names differ by kind: eventoCTe with retEventoCTe, but plain evento with retEvento for
    // the NF-e. Nothing checks that cte agrees with the model inside chave, so the caller must
    // keep them in step.
    const std::string evento = cte ? "eventoCTe" : "evento", campo = cte ? "chCTe" : "chNFe";
    return std::string("<procEvento") + (cte ? "CTe" : "NFe") + " xmlns=\"" + ns + "\"><" + evento + "><infEvento><"
        + campo + ">" + chave + "</" + campo + "><tpEvento>" + tipo + "</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></"
        + evento + "><ret" + (cte ? "EventoCTe" : "Evento") + "><infEvento><cStat>" + cStat + "</cStat></infEvento></ret"
        + (cte ? "EventoCTe" : "Evento") + "></procEvento" + (cte ? "CTe" : "NFe") + ">";
}

