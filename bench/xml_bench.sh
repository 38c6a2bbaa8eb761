#!/usr/bin/env bash
# trevandor-percurso xml against cat and xmllint over the same folder of
# MDF-e documents (about 6 KB each, varied routes: valid, broken, by air,
# abroad), side by side in one hyperfine run; then the program's peak memory;
# then a crafted document of piled-up namespace declarations and route
# entries (its time), and peak memory with -j 8 on documents of 16 MiB made
# to give the parser the largest tree.
#   bench/xml_bench.sh BUILD_DIR [FILES] [RUNS]
# ANTES=PROGRAM adds another build of the program to the comparison.
set -euo pipefail
build=${1:?build dir}
raiz=$(cd "$(dirname "$0")/.." && pwd)
arquivos=${2:-20000}
execucoes=${3:-10}
programa=$(realpath "$build/cli/trevandor-percurso")
[ -x "$programa" ] || { echo "build $programa first"; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
pasta=$tmp/mdfe
mkdir -p "$pasta"

# The shortest routes of every pair, to draw valid trips from.
siglas=(AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS SC SE SP TO)
for a in "${siglas[@]}"; do
    for b in "${siglas[@]}"; do
        "$programa" sugerir "$a" "$b" | head -n 1 | sed "s/^/$a $b /"
    done
done >"$tmp/rotas"

# Each trip loads in the capital of its first unit and unloads in that of
# its last, so that the towns agree with the units and the road estimate
# between them runs, as it does for real documents.
capitais="AC 1200401 AL 2704302 AM 1302603 AP 1600303 BA 2927408 CE 2304400 DF 5300108 ES 3205309 GO 5208707 MA 2111300 MG 3106200 MS 5002704 MT 5103403 PA 1501402 PB 2507507 PE 2611606 PI 2211001 PR 4106902 RJ 3304557 RN 2408102 RO 1100205 RR 1400100 RS 4314902 SC 4205407 SE 2800308 SP 3550308 TO 1721000 EX 9999999"
# What both generators share: the capitals' codes, a route drawn per file.
sorteio='BEGIN { split(capitais, c, " "); for (i = 1; i in c; i += 2) capital[c[i]] = c[i + 1] }
{ rota[NR] = $0 }
function sorteia(   j) {
    split(rota[1 + int(rand() * NR)], u, " ")
    ini = u[1]; fim = u[2]; k = 0
    for (j = 3; j in u; j++) per[++k] = u[j]
}'
awk -v n="$arquivos" -v pasta="$pasta" -v capitais="$capitais" "$sorteio"'
BEGIN { srand(20261215) }
END {
    for (i = 0; i < n; i++) {
        sorteia()
        modal = "1"; r = rand()
        if (r < 0.10) modal = "2"
        else if (r < 0.15) fim = "EX"
        else if (r < 0.30 && k > 1) { per[1] = per[k]; }   # a broken link
        arq = sprintf("%s/%06d.xml", pasta, i)
        chave = sprintf("4326129999999900019158001%09d1%08d0", i, i)
        printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<mdfeProc xmlns=\"http://www.portalfiscal.inf.br/mdfe\" versao=\"3.00\"><MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" Id=\"MDFe%s\">\n", chave > arq
        printf "<ide><cUF>43</cUF><tpAmb>2</tpAmb><tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>%d</nMDF><cMDF>%08d</cMDF><cDV>0</cDV><modal>%s</modal><dhEmi>2026-12-15T08:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>bench</verProc><UFIni>%s</UFIni><UFFim>%s</UFFim>\n", i, i, modal, ini, fim > arq
        printf "<infMunCarrega><cMunCarrega>%s</cMunCarrega><xMunCarrega>MUNICIPIO DE CARGA</xMunCarrega></infMunCarrega>\n", capital[ini] > arq
        for (j = 1; j <= k; j++) printf "<infPercurso><UFPer>%s</UFPer></infPercurso>", per[j] > arq
        printf "\n</ide><emit><CNPJ>99999999000191</CNPJ><IE>0000000000</IE><xNome>TRANSPORTADORA FICTICIA DE TESTE</xNome><enderEmit><xLgr>RUA DE TESTE</xLgr><nro>1</nro><cMun>4314902</cMun><xMun>MUNICIPIO</xMun><UF>RS</UF></enderEmit></emit>\n" > arq
        printf "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao><placa>AAA0A00</placa><tara>10000</tara><condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000000</CPF></condutor><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao></rodo></infModal>\n<infDoc><infMunDescarga><cMunDescarga>%s</cMunDescarga><xMunDescarga>MUNICIPIO DE DESCARGA</xMunDescarga>\n", capital[fim] > arq
        for (j = 0; j < 60; j++) printf "<infNFe><chNFe>432612999999990001915500100000%04d1%08d</chNFe></infNFe>\n", j, i > arq
        printf "</infMunDescarga></infDoc><tot><qNFe>60</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga></tot></infMDFe></MDFe>\n<protMDFe versao=\"3.00\"><infProt><tpAmb>2</tpAmb><chMDFe>%s</chMDFe><cStat>100</cStat><xMotivo>Autorizado o uso do MDF-e</xMotivo></infProt></protMDFe></mdfeProc>\n", chave > arq
        close(arq)
        delete per
    }
}' "$tmp/rotas"

echo "$(ls "$pasta" | wc -l) files, $(du -sh --apparent-size "$pasta" | cut -f1) in all"
# The folder holds invalid routes, so the program answers 1; anything but 0
# or 1 (a crash, an error) fails the benchmark.
antes=()
[ -n "${ANTES:-}" ] && antes=(-n antes "$ANTES xml --json $pasta || [ \$? -eq 1 ]")
hyperfine --warmup 1 --runs "$execucoes" --export-json "$build/xml_bench.json" \
    -n cat "cat $pasta/*.xml" \
    -n xmllint "xmllint --noout $pasta/*.xml" \
    -n trevandor-percurso "$programa xml --json $pasta || [ \$? -eq 1 ]" \
    -n "trevandor-percurso --so-percurso" "$programa xml --json --so-percurso $pasta || [ \$? -eq 1 ]" "${antes[@]}"
# The targets. On a shared machine the speed drifts between hyperfine's
# blocks of runs, so the ratios come from rounds that run each command once
# in turn, the median of each command's times over the rounds. The whole
# document (the default: schemas and signature, then the rules) is set
# against xmllint with the schema, which checks the schema alone, on these
# files and on as many copies of a manifest signed by xmlsec1; the route
# alone (--so-percurso) against xmllint without it.
# The signed ones: whole road drafts of the same routes (some links
# broken), 20 to 40 NF-e each, every key with its digit, then each signed
# with one throwaway 2048-bit key (bench/assina_pasta), as one emitter's
# folder is: 4 to 6 KB each.
assinados=$tmp/assinados
mkdir -p "$assinados"
awk -v n="$arquivos" -v pasta="$assinados" -v capitais="$capitais" "$sorteio"'
function dv(s,   soma, peso, i, r) {
    soma = 0; peso = 2
    for (i = length(s); i >= 1; i--) { soma += substr(s, i, 1) * peso; peso = peso == 9 ? 2 : peso + 1 }
    r = soma % 11; return r < 2 ? 0 : 11 - r
}
BEGIN { srand(20261218) }
END {
    for (i = 0; i < n; i++) {
        sorteia()
        if (rand() < 0.15 && k > 1) per[1] = per[k]   # a broken link
        base = sprintf("43261299999999000191580010%08d1%08d", i + 1, i + 1)
        chave = base dv(base)
        arq = sprintf("%s/%06d.xml", pasta, i)
        printf "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" Id=\"MDFe%s\">\n", chave > arq
        printf "<ide><cUF>43</cUF><tpAmb>2</tpAmb><tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>%d</nMDF><cMDF>%08d</cMDF><cDV>%s</cDV><modal>1</modal><dhEmi>2026-12-15T08:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>bench</verProc><UFIni>%s</UFIni><UFFim>%s</UFFim>\n", i + 1, i + 1, substr(chave, 44), ini, fim > arq
        printf "<infMunCarrega><cMunCarrega>%s</cMunCarrega><xMunCarrega>MUNICIPIO DE CARGA</xMunCarrega></infMunCarrega>\n", capital[ini] > arq
        for (j = 1; j <= k; j++) printf "<infPercurso><UFPer>%s</UFPer></infPercurso>", per[j] > arq
        printf "</ide>\n<emit><CNPJ>99999999000191</CNPJ><IE>0960000001</IE><xNome>EMITENTE FICTICIO</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>4314902</cMun><xMun>PORTO ALEGRE</xMun><UF>RS</UF></enderEmit></emit>\n" > arq
        printf "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao><placa>AAA0A00</placa><tara>10000</tara><condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000191</CPF></condutor><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao></rodo></infModal>\n" > arq
        printf "<infDoc><infMunDescarga><cMunDescarga>%s</cMunDescarga><xMunDescarga>MUNICIPIO DE DESCARGA</xMunDescarga>\n", capital[fim] > arq
        notas = 20 + int(rand() * 21)
        for (j = 1; j <= notas; j++) {
            base = sprintf("432612999999990001915500100%07d1%08d", j, i + 1)
            printf "<infNFe><chNFe>%s%s</chNFe></infNFe>\n", base, dv(base) > arq
        }
        printf "</infMunDescarga></infDoc>\n<tot><qNFe>%d</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga></tot>\n", notas > arq
        printf "<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato><email>contato@exemplo.invalid</email><fone>5130000000</fone></infRespTec></infMDFe>\n" > arq
        printf "<infMDFeSupl><qrCodMDFe>https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=%s&amp;tpAmb=2</qrCodMDFe></infMDFeSupl></MDFe>\n", chave > arq
        close(arq)
    }
}' "$tmp/rotas"
"$build/bench/assina_pasta" "$assinados"
echo "signed: $(ls "$assinados" | wc -l) files, $(du -sh --apparent-size "$assinados" | cut -f1) in all"
python3 - "$execucoes" "$pasta" "$programa" "${ANTES:-}" "$raiz/esquemas/PL_MDFe_300b_NT012025_1.03/mdfe_v3.00.xsd" \
    "$assinados" <<'EOP'
import glob, statistics, subprocess, sys, time
rodadas, pasta, programa, antes, esquema, assinados = int(sys.argv[1]), *sys.argv[2:]
def rodadas_de(comandos):
    tempos = {nome: [] for nome in comandos}
    for _ in range(rodadas):
        for nome, cmd in comandos.items():
            t = time.perf_counter()
            r = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            tempos[nome].append(time.perf_counter() - t)
            if r.returncode not in (0, 1, 3):
                sys.exit(f"{nome} ended with {r.returncode}")
    m = {nome: statistics.median(t) for nome, t in tempos.items()}
    print(f"rounds: {rodadas}; medians: " + ", ".join(f"{n} {v * 1000:.0f} ms" for n, v in m.items()))
    return m
arquivos = sorted(glob.glob(pasta + "/*.xml"))
comandos = {"cat": ["cat"] + arquivos, "xmllint": ["xmllint", "--noout"] + arquivos,
            "xmllint --schema": ["xmllint", "--noout", "--schema", esquema] + arquivos,
            "trevandor-percurso --so-percurso": [programa, "xml", "--json", "--so-percurso", pasta],
            "trevandor-percurso": [programa, "xml", "--json", pasta]}
if antes:
    comandos["antes"] = [antes, "xml", "--json", pasta]
m = rodadas_de(comandos)
for nome in [n for n in ("trevandor-percurso --so-percurso", "antes") if n in m]:
    print(f"{nome} / xmllint = {m[nome] / m['xmllint']:.3f}; / xmllint --schema = {m[nome] / m['xmllint --schema']:.3f}; "
          f"/ cat = {m[nome] / m['cat']:.3f} (target at most 1)")
# xmllint validates only a root its schema declares: these are wrapped in
# mdfeProc, which it refuses at once; the program validates the MDFe inside.
print(f"trevandor-percurso / xmllint --schema = "
      f"{m['trevandor-percurso'] / m['xmllint --schema']:.3f} (not comparable: mdfeProc roots)")
arquivos = sorted(glob.glob(assinados + "/*.xml"))
m = rodadas_de({"xmllint --schema": ["xmllint", "--noout", "--schema", esquema] + arquivos,
                "trevandor-percurso": [programa, "xml", "--json", "--data", "2026-12-20", assinados]})
print(f"signed: trevandor-percurso / xmllint --schema = "
      f"{m['trevandor-percurso'] / m['xmllint --schema']:.3f} (target at most 0.75)")
print(f"signed: xmllint --schema per document: {m['xmllint --schema'] / len(arquivos) * 1e6:.1f} us")
EOP
# The C interface on one thread, the documents already in memory: its time
# per document against xmllint --schema's (target: at most 1.5 times).
"$build/bench/avalia_pasta" "$assinados"

/usr/bin/time -f "trevandor-percurso peak memory: %M KiB" "$programa" xml --json "$pasta" >/dev/null 2>"$tmp/tempo" \
    || [ $? -eq 1 ] || { cat "$tmp/tempo"; exit 1; }
tail -n 1 "$tmp/tempo"

# Nearly 16 MiB: 500,000 declarations on ide, then 150,000 route entries.
# The declarations on one element are refused before the parse, which would
# check each against the others.
municipios=(-v carga="<infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>"
    -v descarga="<infDoc><infMunDescarga><cMunDescarga>4106902</cMunDescarga></infMunDescarga></infDoc>")
hostil=$tmp/hostil.xml
awk "${municipios[@]}" 'BEGIN {
    printf "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide"
    for (i = 0; i < 500000; i++) printf " xmlns:p%d=\"u\"", i
    printf "><modal>1</modal><UFIni>RS</UFIni><UFFim>PR</UFFim>" carga
    for (i = 0; i < 150000; i++) printf "<infPercurso><UFPer>SC</UFPer></infPercurso>"
    printf "</ide>" descarga "</infMDFe></MDFe>\n"
}' >"$hostil"
echo "crafted document: $(stat -c %s "$hostil") bytes"
hyperfine --warmup 1 --runs 3 -n "crafted document" "$programa xml $hostil || [ \$? -le 2 ]"

# 16 MiB of empty route entries, each a problem of the layout: the answer,
# its time and the peak with one task (targets: 1 MiB, 4 s, 300 MiB).
problemas=$tmp/problemas.xml
awk "${municipios[@]}" 'BEGIN {
    printf "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal><UFIni>RS</UFIni><UFFim>PR</UFFim>" carga
    for (i = 0; i < 1198000; i++) printf "<infPercurso/>"
    printf "</ide>" descarga "</infMDFe></MDFe>\n"
}' >"$problemas"
/usr/bin/time -f "document of many problems, -j 1: %e s, peak memory %M KiB" \
    "$programa" xml --json -j 1 "$problemas" >"$tmp/resposta" 2>"$tmp/tempo" || [ $? -eq 1 ] || { cat "$tmp/tempo"; exit 1; }
echo "$(tail -n 1 "$tmp/tempo"), answer $(stat -c %s "$tmp/resposta") bytes"

# The largest trees per byte (an empty element every four bytes) and the
# documents of many problems, sixteen in all behind a FIFO whose writer is
# slow: with -j 8 the peak is what eight trees take at once, however long
# the answers behind the FIFO wait.
mkdir -p "$tmp/hostis"
awk 'BEGIN { printf "<r>"; for (i = 0; i < 4194300; i++) printf "<a/>"; printf "</r>" }' >"$tmp/hostis/a0.xml"
for i in 1 2 3 4 5 6 7; do ln "$tmp/hostis/a0.xml" "$tmp/hostis/a$i.xml"; done
for i in 0 1 2 3 4 5 6 7; do ln "$problemas" "$tmp/hostis/b$i.xml"; done
mkfifo "$tmp/lento.xml"
(sleep 3; cat "$hostil" >"$tmp/lento.xml") &
rc=0
/usr/bin/time -f "peak memory, -j 8, a slow FIFO then sixteen 16 MiB hostile documents: %M KiB" \
    "$programa" xml -j 8 "$tmp/lento.xml" "$tmp/hostis" >/dev/null 2>"$tmp/tempo" || rc=$?
[ "$rc" -le 2 ] || { cat "$tmp/tempo"; exit 1; }
wait
tail -n 1 "$tmp/tempo"
