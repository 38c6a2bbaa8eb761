// MDF-e files checked in a worker: chosen, a folder, or dropped; a row each,
// in the program's order, with the sentence and the trip the module wrote;
// the count as the program's summary; the table as CSV.
import { textoCsv } from './formato.js';

// Files a worker takes at once: enough that a message's cost is small beside
// its work, few enough that the first rows come soon.
const BLOCO = 64;

const motivo = (erro) => erro?.message || erro?.name || String(erro);

async function doItem(entrada, caminho, saida) {
    const nome = caminho + entrada.name;
    if (entrada.isFile) {
        if (caminho === '' || /\.xml$/i.test(entrada.name)) {
            try {
                saida.push({ nome, arquivo: await new Promise((ok, erro) => entrada.file(ok, erro)) });
            } catch (erro) {
                saida.push({ nome, arquivo: null, erro: motivo(erro) });
            }
        }
        return;
    }
    const leitor = entrada.createReader();
    for (;;) {
        let parte;
        try {
            parte = await new Promise((ok, erro) => leitor.readEntries(ok, erro));
        } catch (erro) {
            saida.push({ nome: nome + '/', arquivo: null, erro: 'a pasta não pôde ser lida: ' + motivo(erro) });
            return;
        }
        if (parte.length === 0)
            break;
        for (const e of parte)
            await doItem(e, nome + '/', saida);
    }
}

// Files chosen or from a folder input, with the path the program would name.
export const comNome = (lista) => [...lista].map((f) => ({ nome: f.webkitRelativePath || f.name, arquivo: f }));

// Dropped files, and the *.xml files of dropped folders, found recursively.
// An entry the browser cannot read is one of its own, with `erro`.
export async function soltos(transferencia) {
    const entradas = [...transferencia.items].map((i) => i.webkitGetAsEntry?.()).filter(Boolean);
    if (entradas.length === 0)
        return comNome(transferencia.files);
    const arquivos = [];
    for (const entrada of entradas)
        await doItem(entrada, '', arquivos);
    return arquivos;
}

// A drop zone: highlighted while files are over it; what is dropped, to `recebe`.
export function recebeSoltos(zona, recebe) {
    zona.addEventListener('dragover', (e) => {
        e.preventDefault();
        zona.classList.add('sobre');
    });
    zona.addEventListener('dragleave', () => zona.classList.remove('sobre'));
    zona.addEventListener('drop', async (e) => {
        e.preventDefault();
        zona.classList.remove('sobre');
        recebe(await soltos(e.dataTransfer));
    });
}

export async function iniciaArquivos(trevandor, $) {
    // A worker per core (at most four), each with the module of its own.
    const quantos = Math.max(1, Math.min(navigator.hardwareConcurrency || 2, 4));
    const trabalhadores = await Promise.all(Array.from({ length: quantos }, () => new Promise((pronto) => {
        const t = new Worker(new URL('trabalhador.js', import.meta.url), { type: 'module' });
        t.addEventListener('message', (e) => e.data.tipo === 'pronto' && pronto(t), { once: true });
    })));
    let lote = 0;
    let inicio = 0, julgamento = 0;
    let fila = [], blocos = [], proximo = 0, feitos = 0, total = 0;
    // Blocks each worker has: two, so that it reads the next while its
    // answer to the last travels back.
    const emCurso = new Map(trabalhadores.map((t) => [t, 0]));
    const POR_TRABALHADOR = 2;
    const TITULOS = ['Arquivo', 'Resposta', 'Percurso'];

    // The next blocks to a worker with room for them.
    const entrega = (t) => {
        while (fila.length > 0 && emCurso.get(t) < POR_TRABALHADOR) {
            const bloco = fila.shift();
            emCurso.set(t, emCurso.get(t) + 1);
            t.postMessage({ lote, bloco: bloco.indice, arquivos: bloco.arquivos });
        }
    };

    // Rows go in the table in order, a block as soon as those before it are in.
    function acrescentaBlocos() {
        const fragmento = document.createDocumentFragment();
        for (; blocos[proximo]; ++proximo) {
            for (const { nome, resposta } of blocos[proximo]) {
                const { frase, viagem, documento, conta } = JSON.parse(resposta);
                trevandor.conta(conta);
                const tr = document.createElement('tr');
                tr.dataset.resultado = documento.resultado;
                tr.dataset.json = JSON.stringify(documento); // the answer's one copy
                for (const [k, texto] of [nome, frase, viagem].entries()) {
                    const td = document.createElement('td');
                    td.textContent = texto;
                    td.dataset.titulo = TITULOS[k];
                    tr.append(td);
                }
                fragmento.append(tr);
            }
            feitos += blocos[proximo].length;
            blocos[proximo] = [];
        }
        $('linhas').append(fragmento);
        $('progresso').max = Math.max(total, 1);
        $('progresso').value = feitos;
        if (feitos === total) {
            $('contagem').textContent = trevandor.resumo();
            $('exportar').disabled = total === 0;
            // How long the last batch took, and its judging alone, for the
            // benchmark to read.
            document.body.dataset.duracaoMs = String(performance.now() - inicio);
            document.body.dataset.julgamentoMs = String(julgamento);
            document.body.dataset.verificados = String(total);
        }
        else {
            $('contagem').textContent = `${feitos} de ${total}`;
        }
    }

    for (const t of trabalhadores)
        t.addEventListener('message', (e) => {
            const m = e.data;
            if (m.tipo !== 'bloco')
                return;
            emCurso.set(t, emCurso.get(t) - 1);
            // A block of an older batch: its worker takes the next of this one.
            if (m.lote === lote) {
                julgamento += m.julgamento;
                blocos[m.bloco] = m.linhas;
                acrescentaBlocos();
            }
            entrega(t);
        });

    function verifica(arquivos) {
        inicio = performance.now();
        julgamento = 0;
        ++lote;
        trevandor.resumoNovo();
        $('linhas').replaceChildren();
        delete document.body.dataset.verificados;
        $('exportar').disabled = true;
        // In the order the program walks a folder.
        arquivos.sort((a, b) => (a.nome === b.nome ? 0 : trevandor.antes(a.nome, b.nome) ? -1 : 1));
        fila = [];
        for (let i = 0; i < arquivos.length; i += BLOCO)
            fila.push({ indice: i / BLOCO, arquivos: arquivos.slice(i, i + BLOCO) });
        blocos = [];
        proximo = 0;
        feitos = 0;
        total = arquivos.length;
        $('progresso').max = Math.max(total, 1);
        $('progresso').value = 0;
        $('contagem').textContent = `0 de ${total}`;
        if (total === 0)
            acrescentaBlocos();
        // Workers still on older blocks take the new ones as they finish them.
        for (const t of trabalhadores)
            entrega(t);
    }

    // Emptied once read, so that the same files chosen again, edited since,
    // are checked again.
    $('escolhe-arquivos').addEventListener('change', (e) => {
        verifica(comNome(e.target.files));
        e.target.value = '';
    });
    $('escolhe-pasta').addEventListener('change', (e) => {
        verifica(comNome(e.target.files).filter((a) => /\.xml$/i.test(a.nome)));
        e.target.value = '';
    });

    recebeSoltos($('zona'), verifica);

    $('so-problemas').addEventListener('change', (e) => $('tabela').classList.toggle('so-problemas', e.target.checked));

    $('exportar').addEventListener('click', () => {
        const soProblemas = $('so-problemas').checked;
        const linhas = [['arquivo', 'resultado', 'resposta', 'percurso']];
        for (const tr of $('linhas').rows) {
            const resultado = tr.dataset.resultado;
            if (!soProblemas || resultado === 'invalido' || resultado === 'erro')
                linhas.push([tr.cells[0].textContent, resultado, tr.cells[1].textContent, tr.cells[2].textContent]);
        }
        const a = document.createElement('a');
        a.href = URL.createObjectURL(new Blob([textoCsv(linhas)], { type: 'text/csv;charset=utf-8' }));
        a.download = 'trevandor-percurso.csv';
        a.click();
        setTimeout(() => URL.revokeObjectURL(a.href), 0);
    });
}
