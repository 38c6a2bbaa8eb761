// The page against the native program on the same 2,000 generated MDF-e
// files, medians of three rounds, alternating: the time from handing the
// page the files to its table holding a row for each, measured from outside
// the page, against `trevandor-percurso xml` on the folder; and the judging
// alone, per document, in the page's module against the program's own
// (AVALIA: bench/avalia_pasta, the library on the same files in memory).
// Then "Montar pelos documentos" against `montar --documentos` on 2,000
// generated NF-e (loaded at a warehouse in each of RS, SC and PR, unloaded
// anywhere): from handing the page the files to its manifests shown.
//   SITE=… PROGRAMA=build/cli/trevandor-percurso AVALIA=build/bench/avalia_pasta node web/testes/mede.mjs [N]
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const raiz = path.resolve(aqui, '../..');
const SITE = process.env.SITE ? path.resolve(process.env.SITE) : path.join(raiz, 'build-web/web/site');
const PROGRAMA = process.env.PROGRAMA ? path.resolve(process.env.PROGRAMA) : path.join(raiz, 'build/cli/trevandor-percurso');
const N = Number(process.argv[2] || 2000);

// Valid and invalid trips, as emitters write them, each file a little different.
const rotas = [['RS', 'SP', ['SC', 'PR']], ['RS', 'MG', ['SC', 'PR', 'RJ']], ['SP', 'RJ', []], ['RS', 'AC', ['SC', 'PR', 'MS', 'MT', 'RO']]];
const modelo = readFileSync(path.join(raiz, 'tests/mdfe/valido-mdfeProc.xml'), 'utf8');
const pasta = mkdtempSync(path.join(tmpdir(), 'trevandor-mede-'));
const arquivos = [];
for (let i = 0; i < N; ++i) {
    const [ini, fim, per] = rotas[i % rotas.length];
    const xml = modelo.replace(/<UFIni>[A-Z]+<\/UFIni>/, `<UFIni>${ini}</UFIni>`).replace(/<UFFim>[A-Z]+<\/UFFim>/, `<UFFim>${fim}</UFFim>`)
        .replace(/(<infPercurso><UFPer>[A-Z]+<\/UFPer><\/infPercurso>\s*)+/, per.map((u) => `<infPercurso><UFPer>${u}</UFPer></infPercurso>`).join(''))
        .replace(/<nMDF>\d+<\/nMDF>/, `<nMDF>${i + 1}</nMDF>`);
    const nome = path.join(pasta, `mdfe-${String(i).padStart(5, '0')}.xml`);
    writeFileSync(nome, xml);
    arquivos.push(nome);
}

// Made-up invoices: every key, CNPJ and name invented.
const codigos = readFileSync(path.join(raiz, 'catalog/municipios-ibge.tsv'), 'utf8').split('\n')
    .filter((l) => /^\d/.test(l)).map((l) => l.split('\t')[0]);
const origens = ['4314902', '4205407', '4106902'];
const chave = (i) => {
    const k = `43261299999999000191550010${String(i).padStart(8, '0')}100000001`;
    let soma = 0, peso = 2;
    for (const c of [...k].reverse()) {
        soma += Number(c) * peso;
        peso = peso === 9 ? 2 : peso + 1;
    }
    return k + String(soma % 11 < 2 ? 0 : 11 - (soma % 11));
};
const notas = mkdtempSync(path.join(tmpdir(), 'trevandor-mede-documentos-'));
const arquivosDeNotas = [];
for (let i = 1; i <= N; ++i) {
    const k = chave(i);
    const itens = Array.from({ length: 20 }, (_, j) => `<det nItem="${j + 1}"><prod><cProd>${j + 1}</cProd><cEAN>SEM GTIN</cEAN>`
        + `<xProd>PRODUTO FICTICIO ${j + 1}</xProd><NCM>73181500</NCM><vProd>${10 + j}.00</vProd></prod></det>`).join('');
    const xml = `<?xml version="1.0" encoding="UTF-8"?><nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><NFe>`
        + `<infNFe versao="4.00" Id="NFe${k}"><ide><mod>55</mod><dhEmi>2026-12-10T08:00:00-03:00</dhEmi></ide>`
        + `<emit><CNPJ>99999999000191</CNPJ><enderEmit><cMun>${origens[i % 3]}</cMun></enderEmit></emit>`
        + `<dest><CNPJ>88888888000191</CNPJ><enderDest><cMun>${codigos[(i * 7919) % codigos.length]}</cMun></enderDest></dest>`
        + `${itens}<total><ICMSTot><vNF>590.00</vNF></ICMSTot></total><transp><vol><pesoB>100.500</pesoB></vol></transp>`
        + `</infNFe></NFe><protNFe versao="4.00"><infProt><chNFe>${k}</chNFe><cStat>100</cStat></infProt></protNFe></nfeProc>`;
    const nome = path.join(notas, `nfe-${String(i).padStart(5, '0')}.xml`);
    writeFileSync(nome, xml);
    arquivosDeNotas.push(nome);
}

const mediana = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const servidor = spawn('python3', [path.join(raiz, 'web/servidor.py'), SITE, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const endereco = await new Promise((ok) => servidor.stdout.once('data', (d) => ok(String(d).trim())));
const navegador = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: ['--no-sandbox'] });
const pagina = await navegador.newPage();
await pagina.goto(endereco);
await pagina.waitForSelector('body[data-pronto]');

const nativo = [], web = [], julgamento = [];
for (let rodada = 0; rodada < 3; ++rodada) {
    const t0 = process.hrtime.bigint();
    try {
        execFileSync(PROGRAMA, ['xml', pasta], { stdio: 'ignore' });
    } catch { /* exit 1: some routes are invalid */ }
    nativo.push(Number(process.hrtime.bigint() - t0) / 1e6);
    await pagina.evaluate(() => delete document.body.dataset.verificados);
    const t1 = process.hrtime.bigint();
    await pagina.setInputFiles('#escolhe-arquivos', arquivos);
    await pagina.waitForFunction((n) => document.querySelectorAll('#linhas tr').length === n, N,
                                 { timeout: 600000, polling: 'raf' });
    web.push(Number(process.hrtime.bigint() - t1) / 1e6);
    await pagina.waitForSelector(`body[data-verificados="${N}"]`, { timeout: 600000 });
    julgamento.push(Number(await pagina.evaluate(() => document.body.dataset.julgamentoMs)) / N * 1000);
}
const nativoDasNotas = [], webDasNotas = [];
for (let rodada = 0; rodada < 3; ++rodada) {
    const t0 = process.hrtime.bigint();
    execFileSync(PROGRAMA, ['montar', '--documentos', notas], { stdio: 'ignore' });
    nativoDasNotas.push(Number(process.hrtime.bigint() - t0) / 1e6);
    await pagina.evaluate(() => delete document.body.dataset.documentos);
    const t1 = process.hrtime.bigint();
    await pagina.setInputFiles('#documentos-arquivos', arquivosDeNotas);
    await pagina.waitForSelector('body[data-documentos]', { timeout: 600000, state: 'attached' });
    webDasNotas.push(Number(process.hrtime.bigint() - t1) / 1e6);
}
await navegador.close();
servidor.kill();
rmSync(notas, { recursive: true, force: true });
const proprio = process.env.AVALIA ? Number(execFileSync(process.env.AVALIA, [pasta], { encoding: 'utf8' })) : null;
rmSync(pasta, { recursive: true, force: true });
const [n, w, j] = [mediana(nativo), mediana(web), mediana(julgamento)];
console.log(`${N} files: the page ${w.toFixed(0)} ms, trevandor-percurso xml ${n.toFixed(0)} ms; ratio ${(w / n).toFixed(2)} (target at most 10)`);
if (proprio !== null) {
    console.log(`judging alone: the page's module ${j.toFixed(1)} µs a document, the program's ${proprio.toFixed(1)} µs; `
                + `ratio ${(j / proprio).toFixed(2)} (target at most 2)`);
}
const [nn, wn] = [mediana(nativoDasNotas), mediana(webDasNotas)];
console.log(`${N} NF-e: the page ${wn.toFixed(0)} ms, trevandor-percurso montar --documentos ${nn.toFixed(0)} ms; `
            + `ratio ${(wn / nn).toFixed(2)} (target at most 50)`);
