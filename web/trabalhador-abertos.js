// Reads a carrier's folder away from the page: each file's bytes into the
// module, a block at a time, then the folder's answers in one message.
import { carregaTrevandor } from './trevandor-web.js';
import { leBloco } from './leitura.js';

const BLOCO = 64;

const pronto = carregaTrevandor();
pronto.then(() => postMessage({ tipo: 'pronto' }));

// One folder at a time: a newer one waits for the older to end, and the
// page keeps only the newest's answer.
let fila = Promise.resolve();
onmessage = (evento) => {
    fila = fila.then(async () => {
        const trevandor = await pronto;
        const { lote, arquivos, data } = evento.data;
        trevandor.pastaNova();
        for (let i = 0; i < arquivos.length; i += BLOCO) {
            const bloco = arquivos.slice(i, i + BLOCO);
            const lidos = await leBloco(bloco);
            lidos.forEach(({ bytes, erro }, k) => {
                if (erro === undefined)
                    trevandor.pastaAcrescenta(bloco[k].nome, bytes);
                else
                    trevandor.pastaIlegivel(bloco[k].nome, 'não foi possível ler: ' + erro);
            });
            postMessage({ tipo: 'andamento', lote, feitos: Math.min(i + BLOCO, arquivos.length) });
        }
        postMessage({ tipo: 'pasta', lote, resposta: trevandor.pastaAnalisa(data) });
    });
};
