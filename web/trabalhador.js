// Checks blocks of the files given, away from the page, so that thousands of
// them do not freeze it: several of these run at once, a block each; each
// block's files are read together, judged once, and their rows sent back in
// one message.
import { carregaTrevandor } from './trevandor-web.js';
import { leBloco } from './leitura.js';

const pronto = carregaTrevandor();
pronto.then(() => postMessage({ tipo: 'pronto' }));

onmessage = async (evento) => {
    const trevandor = await pronto;
    const { lote, bloco, arquivos } = evento.data;
    const lidos = await leBloco(arquivos);
    let julgamento = 0; // ms spent judging, for the benchmark
    const linhas = lidos.map(({ bytes, erro }, i) => {
        if (erro === undefined) {
            const t0 = performance.now();
            const resposta = trevandor.avaliaNaPagina(bytes);
            julgamento += performance.now() - t0;
            return { nome: arquivos[i].nome, resposta };
        }
        // The module never saw its bytes: the answer the program gives a file it cannot read.
        return { nome: arquivos[i].nome, resposta: trevandor.ilegivelNaPagina(erro) };
    });
    postMessage({ tipo: 'bloco', lote, bloco, linhas, julgamento });
};
