// MDF-e files checked in a worker: chosen, a folder, or dropped; a row each,
// in the program's order, with the sentence and the trip the module wrote;
// the count as the program's summary; the table as CSV.
import { textoCsv } from './formato.js';

export async function iniciaArquivos(trevandor, $) {
    const trabalhador = new Worker(new URL('trabalhador.js', import.meta.url), { type: 'module' });
    await new Promise((pronto) => trabalhador.addEventListener('message', (e) => e.data.tipo === 'pronto' && pronto(),
                                                                 { once: true }));
    let lote = 0;
    let contagem = {};
    let inicio = 0;
    const TITULOS = ['Arquivo', 'Resposta', 'Percurso'];

    trabalhador.addEventListener('message', (e) => {
        const m = e.data;
        if (m.tipo !== 'linhas' || m.lote !== lote)
            return;
        const fragmento = document.createDocumentFragment();
        for (const { nome, resposta } of m.linhas) {
            const { frase, viagem, documento } = JSON.parse(resposta);
            contagem[documento.resultado] = (contagem[documento.resultado] || 0) + 1;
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
        $('linhas').append(fragmento);
        $('progresso').max = Math.max(m.total, 1);
        $('progresso').value = m.feitos;
        if (m.feitos === m.total) {
            $('contagem').textContent = trevandor.resumo(contagem);
            $('exportar').disabled = m.total === 0;
            // How long the last batch took, for the benchmark to read.
            document.body.dataset.duracaoMs = String(performance.now() - inicio);
            document.body.dataset.verificados = String(m.total);
        }
        else {
            $('contagem').textContent = `${m.feitos} de ${m.total}`;
        }
    });

    function verifica(arquivos) {
        inicio = performance.now();
        ++lote;
        contagem = {};
        $('linhas').replaceChildren();
        delete document.body.dataset.verificados;
        $('exportar').disabled = true;
        // In the order the program walks a folder.
        arquivos.sort((a, b) => (a.nome === b.nome ? 0 : trevandor.antes(a.nome, b.nome) ? -1 : 1));
        $('progresso').max = Math.max(arquivos.length, 1);
        $('progresso').value = 0;
        $('contagem').textContent = `0 de ${arquivos.length}`;
        trabalhador.postMessage({ lote, arquivos });
    }

    const comNome = (lista) => [...lista].map((f) => ({ nome: f.webkitRelativePath || f.name, arquivo: f }));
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

    // Dropped files, and the *.xml files of dropped folders, found
    // recursively. An entry the browser cannot read is a row of its own.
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
    const zona = $('zona');
    zona.addEventListener('dragover', (e) => {
        e.preventDefault();
        zona.classList.add('sobre');
    });
    zona.addEventListener('dragleave', () => zona.classList.remove('sobre'));
    zona.addEventListener('drop', async (e) => {
        e.preventDefault();
        zona.classList.remove('sobre');
        const entradas = [...e.dataTransfer.items].map((i) => i.webkitGetAsEntry?.()).filter(Boolean);
        if (entradas.length === 0)
            return verifica(comNome(e.dataTransfer.files));
        const arquivos = [];
        for (const entrada of entradas)
            await doItem(entrada, '', arquivos);
        verifica(arquivos);
    });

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
