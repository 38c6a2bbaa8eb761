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
// A read that fails is answered when its turn comes, not as it fails.
const le = (arquivo) => {
    const leitura = arquivo
        ? (arquivo.size > MAIOR_DOCUMENTO ? arquivo.slice(0, MAIOR_DOCUMENTO + 1) : arquivo).arrayBuffer()
        : Promise.resolve(new ArrayBuffer(0));
    leitura.catch(() => {});
    return leitura;
};

// Each batch sent replaces the one before: an older loop stops at its next
// document. Files that cannot be read become rows of their own.
let atual = 0;
onmessage = async (evento) => {
    const trevandor = await pronto;
    const { lote, arquivos } = evento.data;
    atual = lote;
    const leituras = arquivos.slice(0, ADIANTE).map((a) => le(a.arquivo));
    let linhas = [];
    let ultimoEnvio = performance.now();
    for (let i = 0; i < arquivos.length; ++i) {
        if (lote !== atual)
            return;
        if (i + ADIANTE < arquivos.length)
            leituras.push(le(arquivos[i + ADIANTE].arquivo));
        const { nome, erro: naoLido } = arquivos[i];
        let resposta;
        try {
            if (naoLido)
                throw new Error(naoLido);
            resposta = trevandor.avaliaNaPagina(new Uint8Array(await leituras[i]));
        } catch (erro) {
            // The module never saw it: the answer the program gives a file it cannot read.
            const mensagem = 'não foi possível ler: ' + erro.message;
            resposta = JSON.stringify({ frase: 'erro: ' + mensagem, viagem: '',
                                        documento: { versao_saida: 1, resultado: 'erro', mensagem } });
        }
        if (lote !== atual)
            return;
        leituras[i] = null;
        linhas.push({ nome, resposta });
        if (performance.now() - ultimoEnvio > 100 || i + 1 === arquivos.length) {
            postMessage({ tipo: 'linhas', lote, linhas, feitos: i + 1, total: arquivos.length });
            linhas = [];
            ultimoEnvio = performance.now();
        }
    }
    if (arquivos.length === 0)
        postMessage({ tipo: 'linhas', lote, linhas: [], feitos: 0, total: 0 });
};
