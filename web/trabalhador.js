// Checks the files given, away from the page, so that thousands of them do
// not freeze it: each is read here, judged, and its answer sent back in
// batches, with the count done.
import { carregaTrevandor } from './trevandor-web.js';

// The reader refuses anything past 16 MiB; one byte more is enough to know.
const MAIOR_DOCUMENTO = 16 * 1024 * 1024;

const pronto = carregaTrevandor();
pronto.then(() => postMessage({ tipo: 'pronto' }));

// Reading a file from the browser's storage is a round trip: many at once,
// in order.
const ADIANTE = 16;
const le = (arquivo) => (arquivo.size > MAIOR_DOCUMENTO ? arquivo.slice(0, MAIOR_DOCUMENTO + 1) : arquivo).arrayBuffer();

onmessage = async (evento) => {
    const trevandor = await pronto;
    const { lote, arquivos } = evento.data;
    const leituras = arquivos.slice(0, ADIANTE).map((a) => le(a.arquivo));
    let linhas = [];
    let ultimoEnvio = performance.now();
    for (let i = 0; i < arquivos.length; ++i) {
        if (i + ADIANTE < arquivos.length)
            leituras.push(le(arquivos[i + ADIANTE].arquivo));
        const { nome } = arquivos[i];
        let json;
        try {
            json = trevandor.avalia(new Uint8Array(await leituras[i]));
        } catch (erro) {
            json = { versao_saida: 1, resultado: 'erro', mensagem: 'não foi possível ler: ' + erro.message };
        }
        leituras[i] = null;
        linhas.push({ nome, json });
        if (performance.now() - ultimoEnvio > 100 || i + 1 === arquivos.length) {
            postMessage({ tipo: 'linhas', lote, linhas, feitos: i + 1, total: arquivos.length });
            linhas = [];
            ultimoEnvio = performance.now();
        }
    }
    if (arquivos.length === 0)
        postMessage({ tipo: 'linhas', lote, linhas: [], feitos: 0, total: 0 });
};
