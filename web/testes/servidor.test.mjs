// The page's server on its own: regular files under the site only, with
// their types; no listing, no way out (links, "..", NUL), and no idle
// connection held.
//   node --test web/testes/servidor.test.mjs
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, writeFileSync, symlinkSync, rmSync } from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const raiz = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
let pasta, servidor, porta;

before(async () => {
    pasta = mkdtempSync(path.join(os.tmpdir(), 'servidor-'));
    const site = path.join(pasta, 'site');
    mkdirSync(path.join(site, 'sub'), { recursive: true });
    writeFileSync(path.join(site, 'index.html'), '<p>oi</p>');
    writeFileSync(path.join(site, 'modulo.js'), 'export {};');
    writeFileSync(path.join(site, 'sub', 'a.wasm'), 'w');
    writeFileSync(path.join(pasta, 'segredo.txt'), 'segredo');
    symlinkSync(path.join(pasta, 'segredo.txt'), path.join(site, 'fora.txt'));
    symlinkSync(pasta, path.join(site, 'acima'));
    servidor = spawn('python3', [path.join(raiz, 'web/servidor.py'), site, '0'],
                     { stdio: ['ignore', 'pipe', 'inherit'], env: { ...process.env, TREVANDOR_ESPERA: '1' } });
    const endereco = await new Promise((ok) => servidor.stdout.once('data', (d) => ok(String(d).trim())));
    porta = Number(new URL(endereco).port);
});

after(() => {
    servidor?.kill();
    rmSync(pasta, { recursive: true, force: true });
});

// The status line and the Content-Type of a request sent as written (no
// client normalising the path on the way).
function pede(alvo) {
    return new Promise((ok, erro) => {
        const s = net.connect(porta, '127.0.0.1', () => s.write(`GET ${alvo} HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n`));
        let resposta = '';
        s.on('data', (d) => (resposta += d));
        s.on('end', () => ok({ estado: resposta.split('\r\n')[0], tipo: /Content-Type: ([^\r]*)/.exec(resposta)?.[1],
                               corpo: resposta.split('\r\n\r\n')[1] }));
        s.on('error', erro);
    });
}

test('files of the site with their types', async () => {
    for (const [alvo, tipo] of [['/', 'text/html; charset=utf-8'], ['/modulo.js', 'text/javascript'],
                                ['/sub/a.wasm', 'application/wasm']]) {
        const r = await pede(alvo);
        assert.equal(r.estado, 'HTTP/1.0 200 OK', alvo);
        assert.equal(r.tipo, tipo, alvo);
    }
});

test('nothing outside the site, no listing, a clean 400', async () => {
    for (const alvo of ['/fora.txt', '/acima/segredo.txt', '/../segredo.txt', '/%2e%2e/segredo.txt',
                        '/sub/..%2f..%2fsegredo.txt', '/sub/', '/nada.js']) {
        const r = await pede(alvo);
        assert.equal(r.estado, 'HTTP/1.0 404 Not Found', alvo);
        assert.ok(!String(r.corpo).includes('segredo'), alvo);
    }
    assert.equal((await pede('/%00')).estado, 'HTTP/1.0 400 Bad Request');
    assert.equal((await pede('/%ff')).estado, 'HTTP/1.0 400 Bad Request');
    // The server goes on after them.
    assert.equal((await pede('/')).estado, 'HTTP/1.0 200 OK');
});

test('an idle connection is closed by the server', async () => {
    const s = net.connect(porta, '127.0.0.1');
    await new Promise((ok) => s.on('close', ok));
});
