// The npm package as a user installs it (PACOTE: its folder in an
// node_modules), against the native program on the same questions and the
// committed fixtures: the same answers, field for field.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const PROGRAMA = process.env.PROGRAMA ? path.resolve(process.env.PROGRAMA) : path.join(raiz, 'build/cli/trevandor-percurso');
const FIXTURES = path.join(raiz, 'tests/mdfe');

function programa(args) {
    try {
        return execFileSync(PROGRAMA, args, { cwd: FIXTURES, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    } catch (e) {
        return e.stdout; // exit 1: invalid
    }
}

// The package as installed from its tarball (PACOTE), loaded as a user loads it.
async function carregaPacote() {
    assert.ok(process.env.PACOTE, 'PACOTE: the package installed from its tarball');
    const { carregaTrevandor } = await import(pathToFileURL(path.join(process.env.PACOTE, 'trevandor-web.js')));
    return carregaTrevandor();
}

test('the installed package answers as the program does', async () => {
    const trv = await carregaPacote();
    for (const [ini, fim, ...percurso] of [['RS', 'MG', 'SC', 'PR', 'RJ'], ['RS', 'SP', 'SC', 'PR'], ['AM', 'MT'],
                                           ['rs', 'sp', 'sc', 'Pr']])
        assert.equal(trv.verifica(ini, fim, percurso).frase, programa(['verificar', ini, fim, ...percurso]).split('\n')[0]);
    for (const [ini, fim] of [['RS', 'AC'], ['AP', 'SP'], ['MT', 'TO'], ['mt', 'to']])
        assert.deepEqual(trv.sugere(ini, fim), JSON.parse(programa(['sugerir', '--json', ini, fim])));
    const fixtures = readdirSync(FIXTURES).filter((f) => f.endsWith('.xml')).sort();
    for (const f of fixtures) {
        const { arquivo, ...esperado } = JSON.parse(programa(['xml', '--json', f]));
        assert.deepEqual(trv.avaliaMdfe(readFileSync(path.join(FIXTURES, f))), esperado, f);
    }
    assert.deepEqual(trv.municipio('3550308'), { versao_saida: 1, codigo: '3550308', nome: 'São Paulo', uf: 'SP' });
    for (const [cargas, descargas] of [[['caxias do sul/rs'], ['Curitiba', '3550308', 'Londrina/PR', '9999999']],
                                       [['Salvador/BA', '2910800'], ['Recife/PE', 'Vitória da Conquista/BA']]]) {
        const args = [...cargas.flatMap((c) => ['-c', c]), ...descargas.flatMap((d) => ['-d', d])];
        assert.deepEqual(trv.monta(cargas, descargas), JSON.parse(programa(['montar', '--json', ...args])));
    }
    const ambiguo = trv.monta(['Porto Alegre/RS'], ['Bom Jesus']);
    assert.equal(ambiguo.candidatos.length, 5);
    assert.equal(trv.monta([], ['Curitiba']), null);
    // More loading towns of one unit than the layout admits: refused with
    // the program's reason, word for word.
    const rs = readFileSync(path.join(raiz, 'catalog/municipios-ibge.tsv'), 'utf8').split('\n')
        .filter((l) => l.startsWith('43')).slice(0, 51).map((l) => l.split('\t')[0]);
    let motivo = '';
    try {
        execFileSync(PROGRAMA, ['montar', ...rs.flatMap((c) => ['-c', c]), '-d', 'Curitiba/PR'], { encoding: 'utf8', stdio: 'pipe' });
    } catch (e) {
        assert.equal(e.status, 2);
        motivo = e.stderr.split('\n')[0].replace('trevandor-percurso: ', '');
    }
    assert.deepEqual(trv.monta(rs, ['Curitiba/PR']), { versao_saida: 1, erro: motivo, candidatos: [] });
    assert.equal(trv.monta(rs.slice(0, 50), ['Curitiba/PR']).manifestos[0].carregamento.length, 50);
    assert.equal(trv.municipio('1234567'), null);
});

test('a carrier\'s folder through the package: the lists of `abertos --json`', async () => {
    const trv = await carregaPacote();
    const ABERTOS = path.join(raiz, 'tests/abertos');
    const nomes = readdirSync(ABERTOS).filter((f) => f.endsWith('.xml')).sort();
    let linhas;
    try {
        execFileSync(PROGRAMA, ['abertos', '--json', '--data', '2026-12-16', ...nomes], { cwd: ABERTOS, stdio: 'pipe' });
    } catch (e) {
        assert.equal(e.status, 1);
        linhas = String(e.stdout).trim().split('\n').map((l) => JSON.parse(l));
    }
    trv.pastaNova();
    for (const n of nomes)
        trv.pastaAcrescenta(n, readFileSync(path.join(ABERTOS, n)));
    const r = trv.pastaAnalisa('2026-12-16');
    assert.deepEqual([...r.abertos, ...r.contraditorios, ...r.erros, ...r.ignorados], linhas);
    assert.equal(r.ignorados.length, 3);
    assert.equal(trv.pastaAnalisa('2026-02-30'), null);
});

// montar --documentos through the package: the same plan as the program's
// for the same files, given as bytes.
test('the manifests from the cargo\'s documents through the package, as `montar --documentos --json`', async () => {
    const trv = await carregaPacote();
    const CARGA = path.join(raiz, 'tests/carga/notas');
    const nomes = readdirSync(CARGA).filter((f) => f.endsWith('.xml')).sort();
    assert.ok(nomes.length >= 3);
    const nativo = JSON.parse(execFileSync(PROGRAMA, ['montar', '--json', '--documentos', ...nomes], { cwd: CARGA, encoding: 'utf8' }));
    const r = trv.montaDocumentos(nomes.map((n) => ({ nome: n, bytes: readFileSync(path.join(CARGA, n)) })));
    assert.deepEqual(r, nativo);
    assert.equal(r.tpEmit, '2');
    assert.equal(trv.montaDocumentos([]), null);
});
