// "Manifestos em aberto": a carrier's folder of authorised manifests and
// their events, read in a worker; the open ones in a table, oldest first,
// with the days open and the blocks they cause, as `trevandor-percurso
// abertos` answers; the events that contradict the folder and the files set
// aside below it, each line as the program writes it; the table as CSV.
// Nothing leaves the computer.
import { textoCsv } from './formato.js';
import { comNome, recebeSoltos } from './arquivos.js';

// Today where the page runs, as AAAA-MM-DD.
function hoje() {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

const TITULOS = ['Arquivo', 'MDF-e', 'Emitente', 'Placa', 'Percurso', 'Autorizado em', 'Dias em aberto', 'Bloqueios'];

export async function iniciaAbertos(trevandor, $) {
    const trabalhador = await new Promise((pronto) => {
        const t = new Worker(new URL('trabalhador-abertos.js', import.meta.url), { type: 'module' });
        t.addEventListener('message', (e) => e.data.tipo === 'pronto' && pronto(t), { once: true });
    });
    $('abertos-data').value = hoje();
    let lote = 0;
    let arquivos = [];
    let resposta = null;

    function mostra(r) {
        resposta = r;
        const corpo = document.createDocumentFragment();
        r.abertos.forEach((a, i) => {
            const tr = document.createElement('tr');
            tr.dataset.bloqueios = a.bloqueios.map((b) => b.cStat).join(' ');
            r.colunas[i].forEach((texto, k) => {
                const td = document.createElement('td');
                td.textContent = texto;
                td.dataset.titulo = TITULOS[k];
                tr.append(td);
            });
            corpo.append(tr);
        });
        $('linhas-abertos').replaceChildren(corpo);
        const item = (t) => Object.assign(document.createElement('li'), { textContent: t });
        $('abertos-problemas').replaceChildren(...r.problemas.map(item));
        $('abertos-ignorados').replaceChildren(...r.postos.map(item));
        $('abertos-postos').hidden = r.postos.length === 0;
        $('abertos-resumo').textContent = r.resumo;
        $('abertos-exportar').disabled = r.abertos.length === 0;
        document.body.dataset.abertos = String(r.abertos.length);
    }

    trabalhador.addEventListener('message', (e) => {
        const m = e.data;
        if (m.lote !== lote)
            return;
        if (m.tipo === 'andamento')
            $('abertos-resumo').textContent = `${m.feitos} de ${arquivos.length} arquivos lidos`;
        else if (m.tipo === 'pasta' && m.resposta)
            mostra(m.resposta);
        else if (m.tipo === 'pasta')
            $('abertos-resumo').textContent = 'Escolha uma data de referência de 2012-01-01 a 2099-12-31.';
    });

    function analisa() {
        const data = $('abertos-data').value;
        if (!/^\d{4}-\d{2}-\d{2}$/.test(data)) {
            $('abertos-resumo').textContent = 'Escolha a data de referência.';
            return;
        }
        ++lote;
        delete document.body.dataset.abertos;
        $('abertos-exportar').disabled = true;
        $('abertos-resumo').textContent = `0 de ${arquivos.length} arquivos lidos`;
        trabalhador.postMessage({ lote, arquivos, data });
    }

    // In the order the program walks a folder, so that every list is the program's.
    const recebe = (lista) => {
        arquivos = lista.sort((a, b) => (a.nome === b.nome ? 0 : trevandor.antes(a.nome, b.nome) ? -1 : 1));
        analisa();
    };
    $('abertos-pasta').addEventListener('change', (e) => {
        recebe(comNome(e.target.files).filter((a) => /\.xml$/i.test(a.nome)));
        e.target.value = '';
    });
    $('abertos-data').addEventListener('change', () => arquivos.length > 0 && analisa());
    recebeSoltos($('zona-abertos'), recebe);

    $('abertos-exportar').addEventListener('click', () => {
        const linhas = [['arquivo', 'chave', 'serie', 'numero', 'emitente', 'placa', 'percurso', 'dhRecbto', 'dias_em_aberto',
                         'bloqueios', 'xMotivo']];
        for (const a of resposta.abertos)
            linhas.push([a.arquivo, a.chave, a.serie, a.numero, a.cnpj ?? a.cpf, a.placa,
                         [a.ufIni, ...a.percurso, a.ufFim].join(' → '), a.dhRecbto, String(a.dias_em_aberto),
                         a.bloqueios.map((b) => b.cStat).join(' '), a.bloqueios.map((b) => b.xMotivo).join(' | ')]);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([textoCsv(linhas)], { type: 'text/csv;charset=utf-8' }));
        link.download = 'trevandor-abertos.csv';
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 0);
    });
}
