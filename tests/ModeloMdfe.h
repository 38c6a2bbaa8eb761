/*
 * Supplies the XML text of a sample manifest, whole or with one stretch of it swapped. ModeloCom
 * starts from a fresh ModeloMdfe string on each call, so no change carries over to the next one.
 * Two changes in one document therefore need a `de` that spans both places, or a second
 * replacement on the returned string.
 */
#pragma once

// One complete road MDF-e of our own that the authority's schema accepts
// (all but the signature: a draft), to be changed one field at a time.

#include <stdexcept>
#include <string>

// The key in Id is built from fields that stand below it: cUF 43, the emitter's CNPJ, mod 58,
// serie 001, nMDF 000000001, cMDF 00000001 and cDV 0. The QR code address repeats it, so changing
// one of these alone leaves the others disagreeing with it.
inline std::string ModeloMdfe()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\">"
           "<infMDFe versao=\"3.00\" Id=\"MDFe43261299999999000191580010000000011000000010\">\n"
           "<ide><cUF>43</cUF><tpAmb>2</tpAmb><tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>1</nMDF>"
           "<cMDF>00000001</cMDF><cDV>0</cDV><modal>1</modal><dhEmi>2026-12-15T08:00:00-03:00</dhEmi>"
           "<tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>teste</verProc><UFIni>RS</UFIni><UFFim>PR</UFFim>\n"
           "<infMunCarrega><cMunCarrega>4314902</cMunCarrega><xMunCarrega>PORTO ALEGRE</xMunCarrega></infMunCarrega>\n"
           "<infPercurso><UFPer>SC</UFPer></infPercurso></ide>\n"
           "<emit><CNPJ>99999999000191</CNPJ><IE>0960000001</IE><xNome>EMITENTE FICTICIO</xNome><enderEmit>"
           "<xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>4314902</cMun><xMun>PORTO ALEGRE</xMun>"
           "<UF>RS</UF></enderEmit></emit>\n"
           "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao>"
           "<placa>AAA0A00</placa><tara>10000</tara><condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000191</CPF>"
           "</condutor><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao>"
           "</rodo></infModal>\n"
           "<infDoc><infMunDescarga><cMunDescarga>4106902</cMunDescarga><xMunDescarga>CURITIBA</xMunDescarga>"
           "<infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe></infMunDescarga></infDoc>\n"
           "<tot><qNFe>1</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga></tot>\n"
           "<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato>"
           "<email>contato@exemplo.invalid</email><fone>5130000000</fone></infRespTec>"
           "</infMDFe>\n"
           "<infMDFeSupl><qrCodMDFe>https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?"
           "chMDFe=43261299999999000191580010000000011000000010&amp;tpAmb=2</qrCodMDFe></infMDFeSupl>"
           "</MDFe>\n";
}

// The model with the first `de` replaced by `para`; a `de` the model does
// not hold is the test's own mistake.
inline std::string ModeloCom(const std::string& de, const std::string& para)
{
    std::string s = ModeloMdfe();
    // find stops at the first match: `<UF>RS</UF>` reaches the emitter's address, not the vehicle,
    // and an empty `de` would put `para` before the XML declaration.
    const std::size_t i = s.find(de);
    if (i == std::string::npos)
        throw std::logic_error("the model has no " + de);
    return s.replace(i, de.size(), para);
}
