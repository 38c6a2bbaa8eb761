#!/usr/bin/env bash
# Makes assinado-xmlsec1.xml: the test model's manifest (issued 2026-12-20)
# signed by xmlsec1 with a key made for it and thrown away, its certificate
# self-signed with the CNPJ where ICP-Brasil's e-CNPJ carries it. Another
# implementation's signature, for the checks to agree with. Needs openssl
# and xmlsec1; the key never leaves a temporary folder.
set -euo pipefail
cd "$(dirname "$0")"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tmp/chave.pem" -out "$tmp/certificado.pem" -days 3650 \
    -subj "/CN=EMITENTE FICTICIO:99999999000191" \
    -addext "subjectAltName=otherName:2.16.76.1.3.3;OCTETSTRING:99999999000191" 2>/dev/null
sed -n '/^<?xml/,$p' <<'XML' >"$tmp/modelo.xml"
<?xml version="1.0" encoding="UTF-8"?>
<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe versao="3.00" Id="MDFe43261299999999000191580010000000011000000010">
<ide><cUF>43</cUF><tpAmb>2</tpAmb><tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>1</nMDF><cMDF>00000001</cMDF><cDV>0</cDV><modal>1</modal><dhEmi>2026-12-20T08:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>teste</verProc><UFIni>RS</UFIni><UFFim>PR</UFFim>
<infMunCarrega><cMunCarrega>4314902</cMunCarrega><xMunCarrega>PORTO ALEGRE</xMunCarrega></infMunCarrega>
<infPercurso><UFPer>SC</UFPer></infPercurso></ide>
<emit><CNPJ>99999999000191</CNPJ><IE>0960000001</IE><xNome>EMITENTE FICTICIO</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>4314902</cMun><xMun>PORTO ALEGRE</xMun><UF>RS</UF></enderEmit></emit>
<infModal versaoModal="3.00"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao><placa>AAA0A00</placa><tara>10000</tara><condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000191</CPF></condutor><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao></rodo></infModal>
<infDoc><infMunDescarga><cMunDescarga>4106902</cMunDescarga><xMunDescarga>CURITIBA</xMunDescarga><infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe></infMunDescarga></infDoc>
<tot><qNFe>1</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga></tot>
<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato><email>contato@exemplo.invalid</email><fone>5130000000</fone></infRespTec></infMDFe>
<infMDFeSupl><qrCodMDFe>https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=43261299999999000191580010000000011000000010&amp;tpAmb=2</qrCodMDFe></infMDFeSupl><Signature xmlns="http://www.w3.org/2000/09/xmldsig#"><SignedInfo><CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/><SignatureMethod Algorithm="http://www.w3.org/2000/09/xmldsig#rsa-sha1"/><Reference URI="#MDFe43261299999999000191580010000000011000000010"><Transforms><Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/><Transform Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/></Transforms><DigestMethod Algorithm="http://www.w3.org/2000/09/xmldsig#sha1"/><DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo><X509Data><X509Certificate></X509Certificate></X509Data></KeyInfo></Signature></MDFe>
XML
xmlsec1 --sign --privkey-pem "$tmp/chave.pem,$tmp/certificado.pem" --id-attr:Id infMDFe \
    --output assinado-xmlsec1.xml "$tmp/modelo.xml"
xmlsec1 --verify --trusted-pem "$tmp/certificado.pem" --id-attr:Id infMDFe assinado-xmlsec1.xml
