// The page: a route checked as the window checks it, with its map, and MDF-e
// files checked in a worker. Everything runs here; nothing is sent.
import { carregaTrevandor } from './trevandor-web.js';

const $ = (id) => document.getElementById(id);
const VALIDO = 'O Percurso informado é VÁLIDO !';
const LARGURA_CANETA = 4; // as the window draws
const TAMANHO_ROTULO = 11; // points, as the window's labels

const trevandor = await carregaTrevandor();
const siglas = trevandor.unidades.map((u) => u.sigla);
const lugar = Object.fromEntries(trevandor.unidades.map((u) => [u.sigla, u]));

// ---- the route ------------------------------------------------------------

const ini = $('uf-ini'), fim = $('uf-fim');
for (const select of [ini, fim])
    for (const s of siglas)
        select.add(new Option(s, s));
ini.value = 'RS'; // as the window starts
fim.value = 'AC';

const ordem = []; // the route, in order
const marcas = {};
for (const s of siglas) {
    const rotulo = document.createElement('label');
    const caixa = document.createElement('input');
    caixa.type = 'checkbox';
    caixa.value = s;
    caixa.addEventListener('change', () => {
        if (caixa.checked)
            ordem.push(s);
        else
            ordem.splice(ordem.indexOf(s), 1);
        mostraOrdem();
    });
    marcas[s] = caixa;
    rotulo.append(caixa, ' ' + s);
    $('marcas').append(rotulo);
}

function mostraOrdem(foco) {
    const lista = $('ordem');
    lista.replaceChildren();
    ordem.forEach((s, i) => {
        const item = document.createElement('li');
        const nome = document.createElement('span');
        nome.textContent = s;
        item.append(nome);
        for (const [passo, seta, texto] of [[-1, '↑', 'para cima'], [1, '↓', 'para baixo']]) {
            const botao = document.createElement('button');
            botao.type = 'button';
            botao.textContent = seta;
            botao.setAttribute('aria-label', `Mover ${s} ${texto} no percurso`);
            botao.disabled = i + passo < 0 || i + passo >= ordem.length;
            botao.dataset.sigla = s;
            botao.dataset.passo = String(passo);
            botao.addEventListener('click', () => {
                [ordem[i], ordem[i + passo]] = [ordem[i + passo], ordem[i]];
                mostraOrdem({ sigla: s, passo });
            });
            item.append(botao);
        }
        lista.append(item);
    });
    $('ordem-vazia').hidden = ordem.length > 0;
    // The focus follows the unit moved, on the same arrow while it can go on.
    if (foco) {
        const botoes = [...lista.querySelectorAll(`button[data-sigla="${foco.sigla}"]`)];
        const mesmo = botoes.find((b) => b.dataset.passo === String(foco.passo) && !b.disabled);
        (mesmo || botoes.find((b) => !b.disabled))?.focus();
    }
}

function defineOrdem(percurso) {
    ordem.splice(0, ordem.length, ...percurso);
    for (const s of siglas)
        marcas[s].checked = percurso.includes(s);
    mostraOrdem();
}

// The map: the picture, the labels where the window puts them, and the
// valid route in red.
const tela = $('tela-mapa');
const pincel = tela.getContext('2d', { willReadFrequently: true });
const mapa = new Image();
mapa.src = 'mapa.bmp';
await mapa.decode();
for (const u of trevandor.unidades) {
    const r = document.createElement('span');
    r.textContent = u.sigla;
    r.style.left = `${(u.x / tela.width) * 100}%`;
    r.style.top = `${(u.y / tela.height) * 100}%`;
    $('rotulos').append(r);
}
$('rotulos').style.setProperty('--rotulo', `${(TAMANHO_ROTULO * 4) / 3 / tela.width * 100}cqw`);

function desenhaMapa(pontos) {
    pincel.drawImage(mapa, 0, 0);
    if (!pontos) {
        tela.setAttribute('aria-label', 'Mapa do Brasil');
        return;
    }
    pincel.strokeStyle = '#ff0000';
    pincel.lineWidth = LARGURA_CANETA;
    pincel.lineCap = 'round';
    pincel.lineJoin = 'round';
    pincel.beginPath();
    pontos.forEach((s, i) => (i ? pincel.lineTo : pincel.moveTo).call(pincel, lugar[s].x, lugar[s].y));
    if (pontos.length === 2 && pontos[0] === pontos[1])
        pincel.lineTo(lugar[pontos[0]].x + 0.01, lugar[pontos[0]].y);
    pincel.stroke();
    tela.setAttribute('aria-label', 'Mapa do Brasil com o percurso ' + pontos.join(' → ') + ' em vermelho');
}
desenhaMapa(null);

function mostraResposta(texto, valido) {
    const r = $('resposta');
    r.textContent = texto;
    r.classList.toggle('valido', valido);
    r.classList.toggle('invalido', !valido);
}

function valida() {
    const { codigo, frase } = trevandor.verifica(ini.value, fim.value, ordem);
    mostraResposta(frase, codigo === 0);
    desenhaMapa(codigo === 0 ? [ini.value, ...ordem, fim.value] : null);
    $('aviso').textContent = '';
}
$('validar').addEventListener('click', valida);

$('limpar').addEventListener('click', () => {
    if (!confirm('Confirma Limpar o Percurso selecionado ?'))
        return;
    defineOrdem([]);
    desenhaMapa(null);
});

// Suggestions, best by road first, as the window's menu gives them.
const km = new Intl.NumberFormat('pt-BR');
function mostraSugestoes() {
    const { rotas } = trevandor.sugere(ini.value, fim.value);
    $('titulo-sugestoes').textContent = `Percursos sugeridos de ${ini.value} para ${fim.value}`;
    const lista = $('lista-sugestoes');
    lista.replaceChildren();
    if (rotas.length === 1 && rotas[0].percurso.length === 0) {
        const item = document.createElement('li');
        item.textContent = `Nenhum percurso é necessário de ${ini.value} para ${fim.value}`;
        lista.append(item);
        for (const a of rotas[0].avisos) {
            const nota = document.createElement('li');
            nota.textContent = 'Atenção: ' + a.mensagem;
            lista.append(nota);
        }
    }
    else {
        rotas.forEach((r, i) => {
            const item = document.createElement('li');
            const botao = document.createElement('button');
            botao.type = 'button';
            botao.className = i === 0 ? 'recomendado' : '';
            botao.textContent = r.percurso.join(' → ') + ` · ≈ ${km.format(r.km)} km`
                + r.avisos.map((a) => ' · ' + a.mensagem).join('') + (i === 0 ? ' (recomendado)' : '');
            botao.title = r.avisos.map((a) => `${a.mensagem}: ${a.rodovias} (informação de ${a.data})`).join('\n');
            botao.addEventListener('click', () => {
                if (ordem.length > 0 && !confirm('Substituir o Percurso selecionado pelo sugerido ?'))
                    return;
                defineOrdem(r.percurso);
                desenhaMapa(null);
                fechaSugestoes();
                $('validar').focus();
            });
            item.append(botao);
            lista.append(item);
        });
    }
    $('sugestoes').hidden = false;
    $('sugerir').setAttribute('aria-expanded', 'true');
    lista.querySelector('button')?.focus();
}
function fechaSugestoes() {
    $('sugestoes').hidden = true;
    $('sugerir').setAttribute('aria-expanded', 'false');
}
$('sugerir').addEventListener('click', () => ($('sugestoes').hidden ? mostraSugestoes() : fechaSugestoes()));
$('sugestoes').addEventListener('keydown', (e) => {
    if (e.key === 'Escape') {
        fechaSugestoes();
        $('sugerir').focus();
    }
});
for (const select of [ini, fim])
    select.addEventListener('change', fechaSugestoes);

// ---- MDF-e files ------------------------------------------------------------

const trabalhador = new Worker(new URL('trabalhador.js', import.meta.url), { type: 'module' });
await new Promise((pronto) => trabalhador.addEventListener('message', (e) => e.data.tipo === 'pronto' && pronto(),
                                                             { once: true }));
let lote = 0;
let contagem = {};
let inicio = 0;

const TITULOS = ['Arquivo', 'Resposta', 'Percurso'];
const PREFIXO = { nao_verificado: 'não verificado: ', erro: 'erro: ' };
const frase = (json) => (PREFIXO[json.resultado] || '') + json.mensagem;
const viagem = (json) => json.ufIni === undefined ? ''
    : [json.ufIni, ...(json.percurso || []), json.ufFim].join(' → ');

trabalhador.addEventListener('message', (e) => {
    const m = e.data;
    if (m.tipo !== 'linhas' || m.lote !== lote)
        return;
    const corpo = $('linhas');
    const fragmento = document.createDocumentFragment();
    for (const { nome, json: texto } of m.linhas) {
        const json = JSON.parse(texto);
        contagem[json.resultado] = (contagem[json.resultado] || 0) + 1;
        const tr = document.createElement('tr');
        tr.dataset.resultado = json.resultado;
        tr.dataset.json = texto; // the answer's one copy
        for (const [k, texto] of [nome, frase(json), viagem(json)].entries()) {
            const td = document.createElement('td');
            td.textContent = texto;
            td.dataset.titulo = TITULOS[k];
            tr.append(td);
        }
        fragmento.append(tr);
    }
    corpo.append(fragmento);
    $('progresso').max = Math.max(m.total, 1);
    $('progresso').value = m.feitos;
    if (m.feitos === m.total) {
        const conta = (r) => contagem[r] || 0;
        $('contagem').textContent = `${m.total} documento(s): ${conta('valido')} válido(s), ${conta('invalido')} `
            + `inválido(s), ${conta('nao_verificado')} não verificado(s), ${conta('erro')} erro(s)`;
        $('exportar').disabled = m.total === 0;
        // How long the last batch took, for the benchmark to read.
        document.body.dataset.duracaoMs = String(performance.now() - inicio);
        document.body.dataset.verificados = String(m.total);
    }
    else {
        $('contagem').textContent = `${m.feitos} de ${m.total}`;
    }
});

// In the order the program walks a folder: a component at a time, so a
// folder's documents come before a sibling whose name merely starts the same.
const antes = (a, b) => {
    const pa = a.split('/'), pb = b.split('/');
    for (let i = 0; i < Math.min(pa.length, pb.length); ++i)
        if (pa[i] !== pb[i])
            return pa[i] < pb[i] ? -1 : 1;
    return pa.length - pb.length;
};

function verifica(arquivos) {
    inicio = performance.now();
    ++lote;
    contagem = {};
    $('linhas').replaceChildren();
    delete document.body.dataset.verificados;
    $('exportar').disabled = true;
    arquivos.sort((a, b) => antes(a.nome, b.nome));
    $('progresso').max = Math.max(arquivos.length, 1);
    $('progresso').value = 0;
    $('contagem').textContent = `0 de ${arquivos.length}`;
    trabalhador.postMessage({ lote, arquivos });
}

const comNome = (lista) => [...lista].map((f) => ({ nome: f.webkitRelativePath || f.name, arquivo: f }));
// Emptied once read, so that the same files chosen again, edited since, are
// checked again.
$('escolhe-arquivos').addEventListener('change', (e) => {
    verifica(comNome(e.target.files));
    e.target.value = '';
});
$('escolhe-pasta').addEventListener('change', (e) => {
    verifica(comNome(e.target.files).filter((a) => /\.xml$/i.test(a.nome)));
    e.target.value = '';
});

// Dropped files, and the *.xml files of dropped folders, found recursively.
// An entry the browser cannot read is a row of its own, with why.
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

// CSV as spreadsheets here open it: ";" between fields, UTF-8 with its mark.
// A cell that a spreadsheet would take for a formula (a file named
// "=HYPERLINK(…).xml") starts with an apostrophe, as spreadsheet guidance
// says: it shows as text.
export const celulaCsv = (t) => {
    const texto = /^[=+\-@\t\r]/.test(t) ? "'" + t : t;
    return /[";\n\r]/.test(texto) ? `"${texto.replace(/"/g, '""')}"` : texto;
};
$('exportar').addEventListener('click', () => {
    const soProblemas = $('so-problemas').checked;
    const linhas = [['arquivo', 'resultado', 'resposta', 'percurso']];
    for (const tr of $('linhas').rows) {
        const json = JSON.parse(tr.dataset.json);
        if (!soProblemas || json.resultado === 'invalido' || json.resultado === 'erro')
            linhas.push([tr.cells[0].textContent, json.resultado, frase(json), viagem(json)]);
    }
    const texto = '\ufeff' + linhas.map((l) => l.map(celulaCsv).join(';')).join('\r\n') + '\r\n';
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([texto], { type: 'text/csv;charset=utf-8' }));
    a.download = 'trevandor-percurso.csv';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 0);
});

$('versao').textContent = `Trevandor ${trevandor.versao}, no navegador (WebAssembly).`;
document.body.dataset.pronto = '1';
