#!/usr/bin/env bash
# montar --documentos over a generated folder of authorised NF-e of about
# 10 KB each (20 items, loaded at a warehouse in RS, SC or PR, unloaded
# anywhere),
# side by side with xmllint --noout over the same files in one hyperfine
# run (target: at most 1x), then the program's peak memory (target: under
# 300 MB).
#   bench/documentos_bench.sh BUILD_DIR [FILES] [RUNS]
set -euo pipefail
build=${1:?build dir}
arquivos=${2:-10000}
execucoes=${3:-5}
raiz=$(cd "$(dirname "$0")/.." && pwd)
programa=$(realpath "$build/cli/trevandor-percurso")
[ -x "$programa" ] || { echo "build $programa first"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/notas"
python3 - "$raiz/catalog/municipios-ibge.tsv" "$tmp/notas" "$arquivos" <<'PY'
import random, sys
tabela, pasta, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
codigos = [l.split('\t')[0] for l in open(tabela, encoding='utf-8') if l[:1].isdigit()]
origens = ['4314902', '4205407', '4106902']  # a warehouse in each of RS, SC and PR
random.seed(7)
def chave(i):
    k = '43261299999999000191550010' + str(i).zfill(8) + '1' + '00000001'
    soma, peso = 0, 2
    for c in reversed(k):
        soma += int(c) * peso
        peso = 2 if peso == 9 else peso + 1
    return k + str(0 if soma % 11 < 2 else 11 - soma % 11)
for i in range(1, n + 1):
    k = chave(i)
    itens = ''.join(
        f'<det nItem="{j}"><prod><cProd>{j}</cProd><cEAN>SEM GTIN</cEAN><xProd>PRODUTO FICTICIO {j}</xProd>'
        f'<NCM>73181500</NCM><CFOP>6101</CFOP><uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>10.00</vUnCom>'
        f'<vProd>{10 + j}.00</vProd><cEANTrib>SEM GTIN</cEANTrib><uTrib>UN</uTrib><qTrib>1.0000</qTrib>'
        f'<vUnTrib>10.00</vUnTrib><indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>'
        f'<modBC>0</modBC><vBC>10.00</vBC><pICMS>12.00</pICMS><vICMS>1.20</vICMS></ICMS00></ICMS></imposto></det>'
        for j in range(1, 21))
    xml = (f'<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">'
           f'<NFe><infNFe versao="4.00" Id="NFe{k}"><ide><cUF>43</cUF><mod>55</mod><serie>1</serie><nNF>{i}</nNF>'
           f'<dhEmi>2026-12-10T08:00:00-03:00</dhEmi></ide><emit><CNPJ>99999999000191</CNPJ><xNome>EMITENTE FICTICIO</xNome>'
           f'<enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>{random.choice(origens)}</cMun>'
           f'<xMun>X</xMun><UF>RS</UF></enderEmit></emit><dest><CNPJ>88888888000191</CNPJ><xNome>DESTINATARIO FICTICIO</xNome>'
           f'<enderDest><xLgr>RUA B</xLgr><nro>2</nro><xBairro>CENTRO</xBairro><cMun>{random.choice(codigos)}</cMun>'
           f'<xMun>Y</xMun><UF>PR</UF></enderDest></dest>{itens}<total><ICMSTot><vNF>775.00</vNF></ICMSTot></total>'
           f'<transp><modFrete>0</modFrete><vol><qVol>1</qVol><pesoB>100.500</pesoB></vol></transp></infNFe></NFe>'
           f'<protNFe versao="4.00"><infProt><chNFe>{k}</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>')
    open(f'{pasta}/nfe-{i:06d}.xml', 'w', encoding='utf-8').write(xml)
PY
echo "$(find "$tmp/notas" -name '*.xml' | wc -l) files, $(du -sh --apparent-size "$tmp/notas" | cut -f1) in all"
hyperfine --warmup 1 --runs "$execucoes" -N \
    -n "trevandor-percurso montar --documentos" "$programa montar --documentos $tmp/notas --json" \
    -n "xmllint --noout" "bash -c 'xmllint --noout $tmp/notas/*.xml'"
/usr/bin/time -f "montar --documentos: %M KiB peak, %e s" "$programa" montar --documentos "$tmp/notas" --json >/dev/null
