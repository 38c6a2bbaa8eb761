// The route, as the window checks it: the units, the ticks in order, the
// check, and the map with the valid route in red. The sentence and the
// roads' notice come written by the module.

const LARGURA_CANETA = 4; // as the window draws
const TAMANHO_ROTULO = 11; // points, as the window's labels

export async function iniciaRota(trevandor, $) {
    const siglas = trevandor.unidades.map((u) => u.sigla);
    const lugar = Object.fromEntries(trevandor.unidades.map((u) => [u.sigla, u]));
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

    function valida() {
        const { codigo, frase, avisos } = trevandor.verificaNaPagina(ini.value, fim.value, ordem);
        const r = $('resposta');
        r.textContent = frase;
        r.classList.toggle('valido', codigo === 0);
        r.classList.toggle('invalido', codigo !== 0);
        desenhaMapa(codigo === 0 ? [ini.value, ...ordem, fim.value] : null);
        $('aviso').textContent = avisos;
    }
    $('validar').addEventListener('click', valida);

    $('limpar').addEventListener('click', () => {
        if (!confirm('Confirma Limpar o Percurso selecionado ?'))
            return;
        defineOrdem([]);
        desenhaMapa(null);
    });

    return { ini, fim, ordem, defineOrdem, desenhaMapa };
}
