// A block of files read as one, and each alone when one cannot be read;
// checked without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { leBloco } from '../leitura.js';

const texto = (bytes) => new TextDecoder().decode(bytes);

test('a block read as one: each file its own bytes; past 16 MiB, one byte more', async () => {
    const grande = new Blob([new Uint8Array(16 * 1024 * 1024 + 10).fill(65)]);
    const lidos = await leBloco([
        { nome: 'a.xml', arquivo: new Blob(['<a/>']) },
        { nome: 'vazio.xml', arquivo: new Blob([]) },
        { nome: 'grande.xml', arquivo: grande },
        { nome: 'b.xml', arquivo: new Blob(['<b>é</b>']) },
    ]);
    assert.equal(texto(lidos[0].bytes), '<a/>');
    assert.equal(lidos[1].bytes.length, 0);
    assert.equal(lidos[2].bytes.length, 16 * 1024 * 1024 + 1);
    assert.equal(texto(lidos[3].bytes), '<b>é</b>');
});

test('one file that cannot be read fails alone, as does an entry that was never a file', async (t) => {
    // The browser's combined read fails when any part does.
    const Original = globalThis.Blob;
    t.after(() => { globalThis.Blob = Original; });
    globalThis.Blob = class extends Original {
        arrayBuffer() { return Promise.reject(new Error('a part is gone')); }
    };
    const arquivo = (conteudo) => ({ size: conteudo.length, arrayBuffer: async () => new TextEncoder().encode(conteudo).buffer });
    const sumiu = { size: 3, arrayBuffer: () => Promise.reject(new Error('sumiu')) };
    const lidos = await leBloco([
        { nome: 'a.xml', arquivo: arquivo('<a/>') },
        { nome: 'sumiu.xml', arquivo: sumiu },
        { nome: 'c.xml', arquivo: arquivo('<c/>') },
    ]);
    assert.deepEqual(lidos.map((l) => l.erro ?? texto(l.bytes)), ['<a/>', 'sumiu', '<c/>']);
    assert.deepEqual(await leBloco([{ nome: 'pasta/', arquivo: null, erro: 'sem acesso' }]), [{ erro: 'sem acesso' }]);
});
