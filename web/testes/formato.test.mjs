// What the page writes itself, CSV, checked without a browser.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { celulaCsv, textoCsv } from '../formato.js';

test('cells: quoted where they must be, formulas shown as text', () => {
    const casos = [
        ['a.xml', 'a.xml'],
        ['a;b.xml', '"a;b.xml"'],
        ['erro: UF desconhecida no documento: "=2+5" em UFIni', '"erro: UF desconhecida no documento: ""=2+5"" em UFIni"'],
        ['=HYPERLINK(1).xml', "'=HYPERLINK(1).xml"],
        ['+55.xml', "'+55.xml"],
        ['-1.xml', "'-1.xml"],
        ['@soma.xml', "'@soma.xml"],
        ['\tx.xml', "'\tx.xml"],
        ['\rx.xml', '"\'\rx.xml"'],
        ['=a;b', '"\'=a;b"'],
        ['RS → SC', 'RS → SC'],
        ['', ''],
    ];
    for (const [texto, celula] of casos)
        assert.equal(celulaCsv(texto), celula, JSON.stringify(texto));
});

test('rows: the mark, ";" between cells, CR LF after each row', () => {
    assert.equal(textoCsv([['arquivo', 'resultado'], ['=x.xml', 'valido']]),
                 "\ufeffarquivo;resultado\r\n'=x.xml;valido\r\n");
});
