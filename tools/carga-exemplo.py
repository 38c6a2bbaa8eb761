#!/usr/bin/env python3
"""Writes tests/carga/: a small made-up cargo of one emitter (every CNPJ, key
and name invented), as the authority returns its documents, for the tests
of montar --documentos and the page's part that reads them.

  notas/          NF-e (nfeProc): to another unit, with retirada and
                  entrega, abroad, one cancelled by its event, one given
                  twice, one not authorised
  conhecimentos/  CT-e (cteProc): one in kg, one in tonnes

    python3 tools/carga-exemplo.py [DESTINATION]   (default: tests/carga)
"""
import pathlib
import sys

EMITENTE = '99999999000191'


def chave(modelo, n):
    k = f'432612{EMITENTE}{modelo}001{n:09d}1{1:08d}'
    soma, peso = 0, 2
    for c in reversed(k):
        soma += int(c) * peso
        peso = 2 if peso == 9 else peso + 1
    return k + str(0 if soma % 11 < 2 else 11 - soma % 11)


def local(grupo, cmun, cep=None):
    return (f'<{grupo}><CNPJ>{EMITENTE}</CNPJ><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro>'
            f'<cMun>{cmun}</cMun><xMun>X</xMun><UF>XX</UF>' + (f'<CEP>{cep}</CEP>' if cep else '') + f'</{grupo}>')


def nfe(n, origem, destino, valor, pesos, itens, retirada=None, entrega=None, cstat='100'):
    k = chave('55', n)
    det = ''.join(f'<det nItem="{i}"><prod><cProd>{i}</cProd><cEAN>SEM GTIN</cEAN><xProd>{nome}</xProd>'
                  f'<NCM>{ncm}</NCM><vProd>{v}</vProd></prod></det>' for i, (nome, ncm, v) in enumerate(itens, 1))
    vol = ''.join(f'<vol><qVol>1</qVol><pesoB>{p}</pesoB></vol>' for p in pesos)
    return k, (f'<?xml version="1.0" encoding="UTF-8"?>\n<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">'
               f'<NFe><infNFe versao="4.00" Id="NFe{k}"><ide><cUF>43</cUF><mod>55</mod><serie>1</serie><nNF>{n}</nNF>'
               f'<dhEmi>2026-12-10T08:00:00-03:00</dhEmi></ide><emit><CNPJ>{EMITENTE}</CNPJ><xNome>EMITENTE FICTICIO</xNome>'
               f'{local("enderEmit", origem)}</emit><dest><CNPJ>88888888000191</CNPJ><xNome>DESTINATARIO FICTICIO</xNome>'
               f'{local("enderDest", destino, "01001000")}</dest>'
               + (local('retirada', retirada) if retirada else '') + (local('entrega', entrega, '89201000') if entrega else '')
               + f'{det}<total><ICMSTot><vNF>{valor}</vNF></ICMSTot></total><transp><modFrete>0</modFrete>{vol}</transp>'
               f'</infNFe></NFe><protNFe versao="4.00"><infProt><chNFe>{k}</chNFe><cStat>{cstat}</cStat>'
               f'<nProt>9432600000000{n:02d}</nProt></infProt></protNFe></nfeProc>\n')


def cancelamento(k):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<procEventoNFe xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.00">'
            f'<evento versao="1.00"><infEvento Id="ID110111{k}01"><chNFe>{k}</chNFe><tpEvento>110111</tpEvento>'
            f'<nSeqEvento>1</nSeqEvento></infEvento></evento><retEvento versao="1.00"><infEvento><chNFe>{k}</chNFe>'
            f'<cStat>135</cStat></infEvento></retEvento></procEventoNFe>\n')


def cte(n, inicio, fim, valor, infq, produto):
    k = chave('57', n)
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<cteProc xmlns="http://www.portalfiscal.inf.br/cte" versao="4.00">'
            f'<CTe><infCte versao="4.00" Id="CTe{k}"><ide><cUF>43</cUF><mod>57</mod><serie>1</serie><nCT>{n}</nCT>'
            f'<dhEmi>2026-12-11T08:00:00-03:00</dhEmi><tpCTe>0</tpCTe><cMunIni>{inicio}</cMunIni><cMunFim>{fim}</cMunFim>'
            f'</ide><emit><CNPJ>{EMITENTE}</CNPJ></emit><infCTeNorm><infCarga><vCarga>{valor}</vCarga>'
            f'<proPred>{produto}</proPred>{infq}</infCarga></infCTeNorm></infCte></CTe><protCTe versao="4.00"><infProt>'
            f'<chCTe>{k}</chCTe><cStat>100</cStat></infProt></protCTe></cteProc>\n')


def main():
    destino = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else 'tests/carga')
    notas, conhecimentos = destino / 'notas', destino / 'conhecimentos'
    for pasta in (notas, conhecimentos):
        pasta.mkdir(parents=True, exist_ok=True)
        for antigo in pasta.glob('*.xml'):
            antigo.unlink()
    parafusos = [('PARAFUSO', '73181500', '900.00'), ('PORCA', '73181600', '600.00')]
    arquivos = {}
    k1, arquivos['a-porto-alegre-curitiba.xml'] = nfe(1, '4314902', '4106902', '1500.00', ['100.500', '20.250'], parafusos)
    _, arquivos['b-caxias-londrina-retirada-entrega.xml'] = nfe(2, '4314902', '3550308', '2500.50', ['1000.000'],
                                                                [('CAFE EM GRAO', '09011110', '2500.50')],
                                                                retirada='4305108', entrega='4113700')
    _, arquivos['c-porto-alegre-sao-paulo.xml'] = nfe(3, '4314902', '3550308', '700.00', ['70.000'],
                                                      [('TECIDO DE ALGODAO', '52081100', '700.00')])
    _, arquivos['d-exterior.xml'] = nfe(4, '4314902', '9999999', '300.00', ['30.000'], [('ERVA MATE', '09030010', '300.00')])
    k5, arquivos['e-cancelada.xml'] = nfe(5, '4314902', '4106902', '50.00', ['5.000'], parafusos)
    arquivos['e-cancelamento.xml'] = cancelamento(k5)
    arquivos['f-copia-de-a.xml'] = arquivos['a-porto-alegre-curitiba.xml']
    _, arquivos['g-denegada.xml'] = nfe(7, '4314902', '4106902', '10.00', ['1.000'], parafusos, cstat='302')
    for nome, texto in arquivos.items():
        (notas / nome).write_text(texto, encoding='utf-8')
    (conhecimentos / 'a-quilos.xml').write_text(cte(
        11, '4314902', '3550308', '25000.00',
        '<infQ><cUnid>01</cUnid><tpMed>PESO BASE DE CALCULO</tpMed><qCarga>1200.0000</qCarga></infQ>'
        '<infQ><cUnid>01</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>1000.2500</qCarga></infQ>', 'CAFE EM GRAO'), encoding='utf-8')
    (conhecimentos / 'b-toneladas.xml').write_text(cte(
        12, '4314902', '3550308', '90000.00',
        '<infQ><cUnid>02</cUnid><tpMed>PESO BRUTO</tpMed><qCarga>12.5000</qCarga></infQ>', 'SOJA EM GRAO'), encoding='utf-8')


if __name__ == '__main__':
    main()
