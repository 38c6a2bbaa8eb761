// The page in a real browser: Debian's chromium, headless, driven by
// playwright-core. What a person does, by mouse and by keyboard, checked
// against the specified sentences, the map's pixels and the native program.
//   SITE=build-web/web/site PROGRAMA=build/cli/trevandor-percurso node --test web/testes/
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync, execFileSync } from 'node:child_process';
import { readFileSync, readdirSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const aqui = path.dirname(fileURLToPath(import.meta.url));
const raiz = path.resolve(aqui, '../..');
const SITE = process.env.SITE ? path.resolve(process.env.SITE) : path.join(raiz, 'build-web/web/site');
const PROGRAMA = process.env.PROGRAMA ? path.resolve(process.env.PROGRAMA) : path.join(raiz, 'build/cli/trevandor-percurso');
const FIXTURES = path.join(raiz, 'tests/mdfe');
const FOTOS = process.env.FOTOS ? path.resolve(process.env.FOTOS) : null;
const VALIDO = 'O Percurso informado é VÁLIDO !';
const ESPERA = 15000;

let servidor, endereco, navegador;

before(async () => {
    servidor = spawn('python3', [path.join(raiz, 'web/servidor.py'), SITE, '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
    endereco = await new Promise((ok, erro) => {
        servidor.stdout.once('data', (d) => ok(String(d).trim()));
        servidor.once('exit', () => erro(new Error('the server did not start')));
    });
    navegador = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                        args: ['--no-sandbox'] });
});

after(async () => {
    await navegador?.close();
    servidor?.kill();
});

// A fresh page, ready; the console's errors and every request after loading
// are kept.
async function abre(opcoes = {}) {
    const contexto = await navegador.newContext({ viewport: { width: 1280, height: 900 }, acceptDownloads: true, ...opcoes });
    const pagina = await contexto.newPage();
    const erros = [], pedidos = [];
    pagina.on('console', (m) => m.type() === 'error' && erros.push(m.text()));
    pagina.on('pageerror', (e) => erros.push(String(e)));
    await pagina.goto(endereco);
    await pagina.waitForSelector('body[data-pronto]', { timeout: ESPERA });
    pagina.on('request', (p) => pedidos.push(p.url()));
    return { contexto, pagina, erros, pedidos };
}

async function escolhe(pagina, ini, fim, percurso) {
    await pagina.selectOption('#uf-ini', ini);
    await pagina.selectOption('#uf-fim', fim);
    for (const s of percurso)
        await pagina.check(`#marcas input[value="${s}"]`);
}

// The canvas's pixels at points along each segment of the route, as RGB.
async function corAoLongo(pagina, pontos) {
    return pagina.evaluate((pontos) => {
        const tela = document.getElementById('tela-mapa');
        const d = tela.getContext('2d').getImageData(0, 0, tela.width, tela.height).data;
        const cores = [];
        for (let k = 0; k + 1 < pontos.length; ++k)
            for (let t = 0; t <= 8; ++t) {
                const x = Math.round(pontos[k].x + (pontos[k + 1].x - pontos[k].x) * t / 8);
                const y = Math.round(pontos[k].y + (pontos[k + 1].y - pontos[k].y) * t / 8);
                const i = (y * tela.width + x) * 4;
                cores.push([d[i], d[i + 1], d[i + 2]]);
            }
        return cores;
    }, pontos);
}

const vermelhos = (pagina) => pagina.evaluate(() => {
    const tela = document.getElementById('tela-mapa');
    const d = tela.getContext('2d').getImageData(0, 0, tela.width, tela.height).data;
    let n = 0;
    for (let i = 0; i < d.length; i += 4)
        n += d[i] === 255 && d[i + 1] === 0 && d[i + 2] === 0;
    return n;
});

async function pontosDe(pagina, siglas) {
    return pagina.evaluate((siglas) => {
        const tela = document.getElementById('tela-mapa');
        const rotulos = [...document.querySelectorAll('#rotulos span')];
        return siglas.map((s) => {
            const r = rotulos.find((x) => x.textContent === s);
            return { x: parseFloat(r.style.left) / 100 * tela.width, y: parseFloat(r.style.top) / 100 * tela.height };
        });
    }, siglas);
}

test('a valid route: the sentence in green and the route in red on the map', async () => {
    const { contexto, pagina, erros } = await abre();
    const antes = await vermelhos(pagina);
    await escolhe(pagina, 'RS', 'SP', ['SC', 'PR']);
    assert.deepEqual(await pagina.locator('#ordem li span').allTextContents(), ['SC', 'PR']);
    await pagina.click('#validar');
    assert.equal(await pagina.textContent('#resposta'), VALIDO);
    assert.equal(await pagina.$eval('#resposta', (r) => getComputedStyle(r).color), 'rgb(0, 128, 0)');
    const pontos = await pontosDe(pagina, ['RS', 'SC', 'PR', 'SP']);
    for (const cor of await corAoLongo(pagina, pontos))
        assert.deepEqual(cor, [255, 0, 0]);
    assert.ok(await vermelhos(pagina) > antes + 200);
    assert.match(await pagina.getAttribute('#tela-mapa', 'aria-label'), /RS → SC → PR → SP/);
    assert.equal(await pagina.textContent('#aviso'), '');
    assert.deepEqual(erros, []);
    await contexto.close();
});

// Valid, across a border with no road: the same sentence, and the notice
// under the buttons as `verificar` prints it on its second line.
test('a valid route across a border with no road: the notice as the program prints it', async () => {
    const { contexto, pagina, erros } = await abre();
    await escolhe(pagina, 'MT', 'MA', ['TO']);
    await pagina.click('#validar');
    const [frase, aviso] = execFileSync(PROGRAMA, ['verificar', 'MT', 'MA', 'TO'], { encoding: 'utf8' }).trimEnd().split('\n');
    assert.equal(await pagina.textContent('#resposta'), frase);
    assert.equal(await pagina.textContent('#aviso'), aviso);
    assert.match(aviso, /^Atenção: MT–TO: sem estrada: só por balsa/);
    assert.deepEqual(erros, []);
    await contexto.close();
});

test('invalid routes: the specified sentences in red, the map as it was', async () => {
    const { contexto, pagina } = await abre();
    const casos = [
        ['RS', 'MG', ['SC', 'PR', 'RJ'], 'A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.'],
        ['RS', 'AC', [], 'A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o Percurso.'],
        ['DF', 'DF', ['GO'], 'Para viagem dentro da mesma UF não é necessária informação do Percurso.'],
    ];
    const original = await vermelhos(pagina);
    await escolhe(pagina, 'RS', 'SC', []);
    await pagina.click('#validar');
    assert.ok(await vermelhos(pagina) > original, 'a valid route first');
    for (const [ini, fim, percurso, frase] of casos) {
        pagina.once('dialog', (d) => d.accept());
        await pagina.click('#limpar');
        await escolhe(pagina, ini, fim, percurso);
        await pagina.click('#validar');
        assert.equal(await pagina.textContent('#resposta'), frase);
        assert.equal(await pagina.$eval('#resposta', (r) => getComputedStyle(r).color), 'rgb(255, 0, 0)');
        assert.equal(await vermelhos(pagina), original, 'the route is gone from the map');
    }
    await contexto.close();
});

test('a suggestion picked fills the route, best by road first', async () => {
    const { contexto, pagina } = await abre();
    await escolhe(pagina, 'RS', 'AC', []);
    await pagina.click('#sugerir');
    assert.equal(await pagina.textContent('#titulo-sugestoes'), 'Percursos sugeridos de RS para AC');
    const entradas = await pagina.locator('#lista-sugestoes button').allTextContents();
    // Fewer units unless clearly shorter: through SP is only 1 % shorter.
    assert.equal(entradas[0], 'SC → PR → MS → MT → RO · ≈ 4.123 km (recomendado)');
    assert.match(entradas.at(-1), /^SC → PR → MS → MT → AM · ≈ 4\.507 km · AM–MT: sem ligação por estrada/);
    const nativo = JSON.parse(execFileSync(PROGRAMA, ['sugerir', '--json', 'RS', 'AC'], { encoding: 'utf8' }));
    assert.equal(entradas.length, nativo.rotas.length);
    await pagina.click('#lista-sugestoes li:nth-child(2) button');
    assert.deepEqual(await pagina.locator('#ordem li span').allTextContents(), nativo.rotas[1].percurso);
    await pagina.click('#validar');
    assert.equal(await pagina.textContent('#resposta'), VALIDO);
    // Over a route already there, only after a yes.
    await pagina.click('#sugerir');
    pagina.once('dialog', (d) => {
        assert.equal(d.message(), 'Substituir o Percurso selecionado pelo sugerido ?');
        d.dismiss();
    });
    await pagina.click('#lista-sugestoes li:nth-child(1) button');
    assert.deepEqual(await pagina.locator('#ordem li span').allTextContents(), nativo.rotas[1].percurso);
    await contexto.close();
});

const fixtures = readdirSync(FIXTURES).filter((f) => f.endsWith('.xml')).sort();

// Files dropped on a zone of the page: names and their bytes (as latin1 text).
async function solta(pagina, zona, nomes, textos) {
    const transferencia = await pagina.evaluateHandle(([nomes, textos]) => {
        const dt = new DataTransfer();
        nomes.forEach((n, i) => dt.items.add(new File([Uint8Array.from(textos[i], (c) => c.charCodeAt(0))], n, { type: 'text/xml' })));
        return dt;
    }, [nomes, textos]);
    await pagina.dispatchEvent(zona, 'drop', { dataTransfer: transferencia });
}

// What the program prints for the fixtures, whatever its exit code (1 or 2:
// some invalid, some errors).
function programa(args) {
    try {
        return execFileSync(PROGRAMA, args, { cwd: FIXTURES, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (e) {
        return e.stdout;
    }
}

// The summary the program writes on standard error for the same files.
function resumoDoPrograma(nomes) {
    try {
        return execFileSync(PROGRAMA, ['xml', ...nomes], { cwd: FIXTURES, encoding: 'utf8', stdio: 'pipe' }).trimEnd();
    } catch (e) {
        return e.stderr.trimEnd().split('\n').at(-1);
    }
}

// `trevandor-percurso xml --json` on the same files, by name, without "arquivo".
function nativo(nomes) {
    const saida = programa(['xml', '--json', ...nomes]);
    return new Map(saida.trim().split('\n').map((l) => JSON.parse(l)).map((j) => {
        const { arquivo, ...resto } = j;
        return [arquivo, resto];
    }));
}

test('the committed MDF-e files, chosen: each row as the native program answers', async () => {
    const { contexto, pagina, erros } = await abre();
    await pagina.setInputFiles('#escolhe-arquivos', fixtures.map((f) => path.join(FIXTURES, f)));
    await pagina.waitForSelector(`body[data-verificados="${fixtures.length}"]`, { timeout: ESPERA });
    const linhas = await pagina.$$eval('#linhas tr', (trs) => trs.map((tr) => ({
        celulas: [...tr.cells].map((c) => c.textContent), json: JSON.parse(tr.dataset.json) })));
    const esperado = nativo(fixtures);
    // The sentence each row shows is the one the program's line has.
    const frases = new Map(programa(['xml', ...fixtures]).trimEnd().split('\n').map((l) => [l.slice(0, l.indexOf(': ')), l.slice(l.indexOf(': ') + 2)]));
    assert.equal(linhas.length, fixtures.length);
    for (const { celulas, json } of linhas) {
        assert.ok(esperado.has(celulas[0]), celulas[0]);
        assert.deepEqual(json, esperado.get(celulas[0]), celulas[0]);
        assert.equal(celulas[1], frases.get(celulas[0]), celulas[0]);
    }
    // The summary is the program's, the rules broken included.
    const resumo = resumoDoPrograma(fixtures);
    assert.match(resumo, /; regras desrespeitadas: /);
    assert.equal(await pagina.textContent('#contagem'), resumo);
    // The filter leaves the invalid documents and the errors.
    await pagina.check('#so-problemas');
    const visiveis = await pagina.$$eval('#linhas tr', (trs) => trs.filter((tr) => tr.offsetParent !== null)
        .map((tr) => tr.dataset.resultado));
    assert.ok(visiveis.length > 0 && visiveis.every((r) => r === 'invalido' || r === 'erro'));
    assert.equal(visiveis.length, [...esperado.values()].filter((j) => j.resultado === 'invalido' || j.resultado === 'erro').length);
    assert.deepEqual(erros, []);
    await contexto.close();
});

test('files dropped on the page, and the CSV export', async () => {
    const { contexto, pagina, erros } = await abre();
    const soltos = ['invalido-elo.xml', 'valido-mdfeProc.xml', 'aereo.xml'];
    const conteudos = soltos.map((f) => readFileSync(path.join(FIXTURES, f), 'latin1'));
    // A name and a sigla that a spreadsheet would take for formulas.
    soltos.push('=HYPERLINK(1).xml');
    conteudos.push(readFileSync(path.join(FIXTURES, 'valido-mdfeProc.xml'), 'latin1').replace('<UFIni>RS', '<UFIni>=2+5'));
    await solta(pagina, '#zona', soltos, conteudos);
    await pagina.waitForSelector('body[data-verificados="4"]', { timeout: ESPERA });
    const nomes = await pagina.$$eval('#linhas tr td:first-child', (tds) => tds.map((t) => t.textContent));
    assert.deepEqual(nomes, [...soltos].sort());

    const [download] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#exportar')]);
    assert.equal(download.suggestedFilename(), 'trevandor-percurso.csv');
    const csv = readFileSync(await download.path(), 'utf8');
    assert.ok(csv.startsWith('\ufeffarquivo;resultado;resposta;percurso\r\n'));
    const linhas = csv.slice(1).trim().split('\r\n');
    assert.equal(linhas.length, 5);
    assert.equal(linhas[1], "'=HYPERLINK(1).xml;invalido;\"O campo /mdfeProc/MDFe/infMDFe/ide/UFIni (linha 5) não segue o esquema do "
                            + "MDF-e: o valor \"\"=2+5\"\" não é um dos que o leiaute admite: 'AC', 'AL', 'AM', 'AP', 'BA', 'CE', 'DF', "
                            + "'ES', 'GO', 'MA', 'MG', 'MS', 'MT', 'PA', 'PB', 'PE', 'PI', 'PR', 'RJ', 'RN', 'RO', 'RR', 'RS', 'SC', "
                            + "'SE', 'SP', 'TO', 'EX'.\";'=2+5 → SC → PR → SP");
    assert.equal(linhas[3], 'invalido-elo.xml;invalido;O campo /MDFe/infMDFe/ide/UFIni (linha 4) não segue o esquema do MDF-e: '
                            + 'o elemento não é esperado aqui: o leiaute espera tpEmis nesta posição.;RS → SC → PR → RJ → MG');
    assert.equal(linhas[4], 'valido-mdfeProc.xml;valido;O Percurso informado é VÁLIDO !;RS → SC → PR → SP');
    assert.deepEqual(erros, []);
    await contexto.close();
});

// What the browser cannot read is a row of its own, and a batch chosen
// while another runs replaces it: only the newer's rows, counted once.
test('an unreadable entry is a row, and a new batch replaces the one running', async () => {
    const { contexto, pagina, erros } = await abre();
    await pagina.evaluate(() => {
        const falha = { isFile: true, name: 'sumiu.xml', file: (ok, erro) => erro(new DOMException('lido não', 'NotFoundError')) };
        const pasta = { isFile: false, name: 'trancada', createReader: () => ({ readEntries: (ok, erro) => erro(new DOMException('sem acesso', 'SecurityError')) }) };
        const item = (entrada) => ({ webkitGetAsEntry: () => entrada });
        const evento = new Event('drop');
        evento.dataTransfer = { items: [item(falha), item(pasta)], files: [] };
        document.getElementById('zona').dispatchEvent(evento);
    });
    await pagina.waitForSelector('body[data-verificados="2"]', { timeout: ESPERA });
    const linhas = await pagina.$$eval('#linhas tr', (trs) => trs.map((tr) => [...tr.cells].map((c) => c.textContent)));
    assert.deepEqual(linhas, [['sumiu.xml', 'erro: não foi possível ler: lido não', ''],
                              ['trancada/', 'erro: não foi possível ler: a pasta não pôde ser lida: sem acesso', '']]);
    // Many files, then one: the first batch stops; its rows never mix in.
    const muitos = fixtures.map((f) => path.join(FIXTURES, f));
    await pagina.setInputFiles('#escolhe-arquivos', [...muitos, ...muitos, ...muitos]);
    await pagina.setInputFiles('#escolhe-arquivos', [path.join(FIXTURES, 'aereo.xml')]);
    await pagina.waitForSelector('body[data-verificados="1"]', { timeout: ESPERA });
    assert.deepEqual(await pagina.$$eval('#linhas tr td:first-child', (tds) => tds.map((t) => t.textContent)), ['aereo.xml']);
    assert.equal(await pagina.textContent('#contagem'), resumoDoPrograma(['aereo.xml']));
    assert.deepEqual(erros, []);
    await contexto.close();
});

// "Montar pelos documentos": a cargo's invoices dropped; each manifest's
// block and XML, and what was left out, as `montar --documentos` prints
// them for the same files.
test('the cargo\'s documents dropped: the manifests as `montar --documentos` prints them', async () => {
    const CARGA = path.join(raiz, 'tests/carga/notas');
    const nomes = readdirSync(CARGA).filter((f) => f.endsWith('.xml')).sort();
    const nativo = (args) => {
        const r = spawnSync(PROGRAMA, ['montar', ...args, '--documentos', ...nomes], { cwd: CARGA, encoding: 'utf8' });
        assert.equal(r.status, 0, r.stderr);
        return r;
    };
    const texto = nativo([]);
    const xml = nativo(['--xml']).stdout;
    const blocos = texto.stdout.split(/\n(?=MDF-e \d+ de \d+: )/);
    const xmls = xml.split(/(?=<!-- MDF-e \d+ de \d+: )/).filter((x) => x);
    const { contexto, pagina, erros } = await abre();
    const conteudos = nomes.map((f) => readFileSync(path.join(CARGA, f), 'latin1'));
    await solta(pagina, '#zona-documentos', nomes, conteudos);
    await pagina.waitForSelector('body[data-documentos]', { timeout: ESPERA });
    assert.equal(await pagina.getAttribute('body', 'data-documentos'), String(blocos.length));
    const mostrados = await pagina.$$eval('#documentos-manifestos article', (as) => as.map((a) => ({
        texto: a.querySelector('pre.texto').textContent, xml: a.querySelector('pre.xml').textContent })));
    assert.deepEqual(mostrados.map((m) => m.texto), blocos);
    assert.deepEqual(mostrados.map((m) => m.xml), xmls);
    const fora = await pagina.$$eval('#documentos-fora li', (lis) => lis.map((l) => l.textContent));
    assert.deepEqual(fora, texto.stderr.trimEnd().split('\n'));
    assert.deepEqual(erros, []);
    await contexto.close();
});

// "Manifestos em aberto": a folder dropped, read in its worker; every list
// as the native program's `abertos` gives it for the same files, at the
// date chosen, and again at another date; the table as CSV.
test('a carrier\'s folder dropped: the open manifests, oldest first, as the program lists them', async () => {
    const ABERTOS = path.join(raiz, 'tests/abertos');
    const nomes = readdirSync(ABERTOS).filter((f) => f.endsWith('.xml')).sort();
    const nativoDaPasta = (data) => {
        try {
            execFileSync(PROGRAMA, ['abertos', '--json', '--data', data, ...nomes], { cwd: ABERTOS, encoding: 'utf8', stdio: 'pipe' });
        } catch (e) {
            assert.equal(e.status, 1);
            return { saida: e.stdout.trim().split('\n').map((l) => JSON.parse(l)), erro: e.stderr.trimEnd().split('\n') };
        }
        assert.fail('the folder has open manifests');
    };
    const textoDaPasta = (data) => {
        try {
            execFileSync(PROGRAMA, ['abertos', '--data', data, ...nomes], { cwd: ABERTOS, encoding: 'utf8', stdio: 'pipe' });
        } catch (e) {
            return { saida: e.stdout.trimEnd().split('\n'), erro: e.stderr.trimEnd().split('\n') };
        }
        assert.fail('the folder has open manifests');
    };
    const { contexto, pagina, erros } = await abre();
    await pagina.fill('#abertos-data', '2026-12-16');
    const conteudos = nomes.map((f) => readFileSync(path.join(ABERTOS, f), 'latin1'));
    await solta(pagina, '#zona-abertos', nomes, conteudos);
    await pagina.waitForSelector('body[data-abertos]', { timeout: ESPERA });

    const confere = async (data) => {
        const { saida, erro } = nativoDaPasta(data);
        const abertos = saida.filter((j) => j.dias_em_aberto !== undefined);
        const linhas = await pagina.$$eval('#linhas-abertos tr', (trs) => trs.map((tr) => ({
            arquivo: tr.cells[0].textContent, dias: tr.cells[6].textContent, bloqueios: tr.dataset.bloqueios })));
        assert.deepEqual(linhas, abertos.map((j) => ({ arquivo: j.arquivo, dias: String(j.dias_em_aberto),
                                                       bloqueios: j.bloqueios.map((b) => b.cStat).join(' ') })));
        // The events' problems, the errors and the files set aside: the
        // program's own lines.
        const texto = textoDaPasta(data);
        const problemas = await pagina.$$eval('#abertos-problemas li', (lis) => lis.map((l) => l.textContent));
        assert.deepEqual(problemas, texto.saida.filter((l) => !/: aberto há \d+ dias?: /.test(l)));
        assert.equal(await pagina.textContent('#abertos-resumo'), erro.at(-1));
        const postos = await pagina.$$eval('#abertos-ignorados li', (lis) => lis.map((l) => l.textContent));
        assert.deepEqual(postos, texto.erro.slice(0, -1));
        assert.equal(postos.length, saida.filter((j) => j.posto_de_lado !== undefined).length);
    };
    await confere('2026-12-16');
    assert.equal(await pagina.getAttribute('body', 'data-abertos'), '4');

    const [download] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#abertos-exportar')]);
    assert.equal(download.suggestedFilename(), 'trevandor-abertos.csv');
    const csv = readFileSync(await download.path(), 'utf8').slice(1).trim().split('\r\n');
    assert.equal(csv.length, 5);
    assert.equal(csv[0], 'arquivo;chave;serie;numero;emitente;placa;percurso;dhRecbto;dias_em_aberto;bloqueios;xMotivo');
    assert.ok(csv[1].startsWith('a-aberto-ha-36-dias.xml;43261199999999000191580010000000011000000017;1;1;99999999000191;' +
                                'TST1A23;RS → SC → PR → SP;2026-11-10T08:00:00-03:00;36;462 686;'), csv[1]);

    // Another date: the same files judged again, ten days earlier.
    await pagina.evaluate(() => delete document.body.dataset.abertos);
    await pagina.fill('#abertos-data', '2026-12-06');
    await pagina.waitForSelector('body[data-abertos]', { timeout: ESPERA });
    await confere('2026-12-06');
    assert.deepEqual(erros, []);
    await contexto.close();
});

test('the manifests from the towns: each block and its XML as `montar` prints them, the XML copied', async () => {
    const cargas = ['caxias do sul/rs'], descargas = ['Curitiba', '3550308', 'Londrina/PR', '9999999'];
    const args = [...cargas.flatMap((c) => ['-c', c]), ...descargas.flatMap((d) => ['-d', d])];
    const texto = execFileSync(PROGRAMA, ['montar', ...args], { encoding: 'utf8' });
    const xml = execFileSync(PROGRAMA, ['montar', '--xml', ...args], { encoding: 'utf8' });
    const { contexto, pagina, erros } = await abre();
    await contexto.grantPermissions(['clipboard-read', 'clipboard-write']);
    // Suggestions from the module's own table while a name is typed.
    await pagina.fill('#montar-carga', 'porto aleg');
    await pagina.waitForFunction(() => document.querySelectorAll('#montar-nomes option').length > 0, null, { timeout: ESPERA });
    assert.deepEqual(await pagina.$$eval('#montar-nomes option', (os) => os.map((o) => o.value)),
                     ['Porto Alegre/RS', 'Porto Alegre do Norte/MT', 'Porto Alegre do Piauí/PI', 'Porto Alegre do Tocantins/TO']);
    await pagina.fill('#montar-carga', cargas[0]);
    await pagina.press('#montar-carga', 'Enter');
    for (const d of descargas.slice(0, -1)) {
        await pagina.fill('#montar-descarga', d);
        await pagina.click('#montar-descarga-acrescenta');
    }
    await pagina.fill('#montar-descarga', descargas.at(-1)); // typed, not added: it counts all the same
    await pagina.click('#montar');
    const blocos = await pagina.$$eval('#montar-manifestos article', (as) => as.map((a) => ({
        texto: a.querySelector('pre.texto').textContent, xml: a.querySelector('pre.xml').textContent })));
    assert.equal(blocos.length, 3);
    assert.equal(blocos.map((b) => b.texto).join('\n'), texto);
    assert.equal(blocos.map((b) => b.xml).join(''), xml);
    assert.ok(blocos[1].xml.startsWith('<!-- MDF-e 2 de 3: RS → SP -->'), blocos[1].xml);
    await pagina.click('#montar-manifestos article:nth-of-type(2) button.copiar');
    await pagina.waitForFunction(() => document.querySelector('#montar-manifestos article:nth-of-type(2) button.copiar')
        .textContent === 'XML copiado', null, { timeout: ESPERA });
    assert.equal(await pagina.evaluate(() => navigator.clipboard.readText()), blocos[1].xml);

    // A name several towns have: the program's usage error, word for word.
    await pagina.click('#montar-limpar');
    await pagina.fill('#montar-carga', 'Porto Alegre/RS');
    await pagina.fill('#montar-descarga', 'Bom Jesus');
    await pagina.click('#montar');
    let erro = '';
    try {
        execFileSync(PROGRAMA, ['montar', '-c', 'Porto Alegre/RS', '-d', 'Bom Jesus'], { encoding: 'utf8', stdio: 'pipe' });
    } catch (e) {
        assert.equal(e.status, 2);
        erro = e.stderr.split('\n')[0].replace('trevandor-percurso: ', '');
    }
    assert.equal(await pagina.textContent('#montar-resposta'), erro);
    assert.equal(await pagina.$$eval('#montar-manifestos article', (as) => as.length), 0);

    // More loading towns of one unit than a manifest holds: refused, in the
    // program's words.
    const rs = readFileSync(path.join(raiz, 'catalog/municipios-ibge.tsv'), 'utf8').split('\n')
        .filter((l) => l.startsWith('43')).slice(0, 51).map((l) => l.split('\t')[0]);
    await pagina.click('#montar-limpar');
    for (const c of rs) {
        await pagina.fill('#montar-carga', c);
        await pagina.press('#montar-carga', 'Enter');
    }
    await pagina.fill('#montar-descarga', 'Curitiba/PR');
    await pagina.click('#montar');
    try {
        execFileSync(PROGRAMA, ['montar', ...rs.flatMap((c) => ['-c', c]), '-d', 'Curitiba/PR'], { encoding: 'utf8', stdio: 'pipe' });
        assert.fail('the program made a plan beyond the layout');
    } catch (e) {
        assert.equal(e.status, 2);
        erro = e.stderr.split('\n')[0].replace('trevandor-percurso: ', '');
    }
    assert.ok(erro.startsWith('O leiaute do MDF-e admite no máximo 50'), erro);
    assert.equal(await pagina.textContent('#montar-resposta'), erro);
    assert.equal(await pagina.$$eval('#montar-manifestos article', (as) => as.length), 0);
    assert.deepEqual(erros, []);
    await contexto.close();
});

test('by keyboard alone: choose, tick, order, check, and hear the answer', async () => {
    const { contexto, pagina } = await abre();
    const teclado = pagina.keyboard;
    await pagina.focus('#uf-ini');
    // Starting unit RS is the default; the final one by its first letters.
    await teclado.press('Tab');
    assert.equal(await pagina.evaluate(() => document.activeElement.id), 'uf-fim');
    await teclado.type('SP');
    // On to the units: SC, then PR, with the space bar.
    const vaiPara = async (sigla) => {
        for (let i = 0; i < 60; ++i) {
            if (await pagina.evaluate((s) => document.activeElement.value === s && document.activeElement.type === 'checkbox', sigla))
                return;
            await teclado.press('Tab');
        }
        assert.fail('never reached ' + sigla);
    };
    await pagina.focus('#uf-fim');
    await vaiPara('PR');
    await teclado.press('Space');
    await vaiPara('SC');
    await teclado.press('Space');
    assert.deepEqual(await pagina.locator('#ordem li span').allTextContents(), ['PR', 'SC']);
    // Wrong order: the arrow of SC moves it up, with the focus following it.
    for (let i = 0; i < 20 && !(await pagina.evaluate(() => document.activeElement.getAttribute('aria-label') === 'Mover SC para cima no percurso')); ++i)
        await teclado.press('Tab');
    await teclado.press('Enter');
    assert.deepEqual(await pagina.locator('#ordem li span').allTextContents(), ['SC', 'PR']);
    for (let i = 0; i < 20 && !(await pagina.evaluate(() => document.activeElement.id === 'validar')); ++i)
        await teclado.press('Tab');
    assert.equal(await pagina.evaluate(() => document.activeElement.id), 'validar');
    await teclado.press('Enter');
    assert.equal(await pagina.textContent('#resposta'), VALIDO);
    assert.equal(await pagina.getAttribute('#resposta', 'aria-live'), 'polite');
    // The suggestions by keyboard too: open, Escape closes and gives the focus back.
    await pagina.focus('#sugerir');
    await teclado.press('Enter');
    assert.equal(await pagina.evaluate(() => document.activeElement.closest('#lista-sugestoes') !== null), true);
    await teclado.press('Escape');
    assert.equal(await pagina.evaluate(() => document.activeElement.id), 'sugerir');
    assert.equal(await pagina.isHidden('#sugestoes'), true);
    await contexto.close();
});

test('nothing is sent: no request at all after the page has loaded', async () => {
    const { contexto, pagina, pedidos } = await abre();
    await escolhe(pagina, 'RS', 'SP', ['SC', 'PR']);
    await pagina.click('#validar');
    await pagina.click('#sugerir');
    await pagina.setInputFiles('#escolhe-arquivos', fixtures.map((f) => path.join(FIXTURES, f)));
    await pagina.waitForSelector(`body[data-verificados="${fixtures.length}"]`, { timeout: ESPERA });
    const [download] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#exportar')]);
    await download.path();
    // A carrier's folder, chosen as a folder.
    await pagina.setInputFiles('#abertos-pasta', path.join(raiz, 'tests/abertos'));
    await pagina.waitForSelector('body[data-abertos]', { timeout: ESPERA });
    const [outro] = await Promise.all([pagina.waitForEvent('download'), pagina.click('#abertos-exportar')]);
    await outro.path();
    assert.deepEqual(pedidos.filter((u) => !u.startsWith('blob:')), []);
    await contexto.close();
});

test('accessibility: no serious or critical violation, at 360 and at 1920 px', async () => {
    const axe = readFileSync(path.join(aqui, 'node_modules/axe-core/axe.min.js'), 'utf8');
    for (const largura of [360, 1920]) {
        const { contexto, pagina } = await abre({ viewport: { width: largura, height: 900 }, bypassCSP: true });
        await escolhe(pagina, 'RS', 'SP', ['SC', 'PR']);
        await pagina.click('#validar');
        await pagina.setInputFiles('#escolhe-arquivos', fixtures.map((f) => path.join(FIXTURES, f)));
        await pagina.waitForSelector(`body[data-verificados="${fixtures.length}"]`, { timeout: ESPERA });
        await pagina.evaluate(axe);
        const { violations } = await pagina.evaluate(() => window.axe.run(document));
        const graves = violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
            .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).slice(0, 3).join(', ')}`);
        assert.deepEqual(graves, [], `at ${largura} px`);
        // Nothing wider than the screen.
        assert.ok(await pagina.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), `at ${largura} px`);
        if (FOTOS) {
            mkdirSync(FOTOS, { recursive: true });
            await pagina.screenshot({ path: path.join(FOTOS, `web-${largura}.png`), fullPage: true });
        }
        await contexto.close();
    }
});
