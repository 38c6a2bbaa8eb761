// The page against the native program on the same 2,000 generated MDF-e
// files, medians of three rounds, alternating: the time from handing the
// page the files to its table holding a row for each, measured from outside
// the page, against `trevandor-percurso xml` on the folder; and the judging
// alone, per document, in the page's module against the program's own
// (AVALIA: bench/avalia_pasta, the library on the same files in memory).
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
await navegador.close();
servidor.kill();
const proprio = process.env.AVALIA ? Number(execFileSync(process.env.AVALIA, [pasta], { encoding: 'utf8' })) : null;
rmSync(pasta, { recursive: true, force: true });
const [n, w, j] = [mediana(nativo), mediana(web), mediana(julgamento)];
console.log(`${N} files: the page ${w.toFixed(0)} ms, trevandor-percurso xml ${n.toFixed(0)} ms; ratio ${(w / n).toFixed(2)} (target at most 10)`);
if (proprio !== null) {
    console.log(`judging alone: the page's module ${j.toFixed(1)} µs a document, the program's ${proprio.toFixed(1)} µs; `
                + `ratio ${(j / proprio).toFixed(2)} (target at most 2)`);
}
