// "Montar pelo município": the towns of a load, typed with suggestions from
// the module's own table, turned into its manifests as `trevandor-percurso
// montar` prints them, each with its XML to copy into the manifest.

async function copia(texto, botao) {
    await navigator.clipboard.writeText(texto);
    botao.textContent = 'XML copiado';
}

// Each manifest as the program prints it, its XML beside it to copy.
export function mostraManifestos(saida, manifestos) {
    saida.replaceChildren();
    for (const m of manifestos) {
        const bloco = document.createElement('article');
        bloco.className = 'manifesto';
        const texto = document.createElement('pre');
        texto.className = 'texto';
        texto.textContent = m.texto;
        const xml = document.createElement('pre');
        xml.className = 'xml';
        xml.textContent = m.xml;
        const botao = document.createElement('button');
        botao.type = 'button';
        botao.className = 'copiar';
        botao.textContent = 'Copiar o XML';
        botao.addEventListener('click', () => copia(m.xml, botao));
        bloco.append(texto, botao, xml);
        saida.append(bloco);
    }
}

export function iniciaMontar(trevandor, $) {
    const listas = { carga: [], descarga: [] };

    function mostraLista(papel) {
        const ol = $(`montar-${papel}s`);
        ol.replaceChildren();
        listas[papel].forEach((nome, i) => {
            const item = document.createElement('li');
            item.append(nome);
            const remove = document.createElement('button');
            remove.type = 'button';
            remove.textContent = 'Remover';
            remove.setAttribute('aria-label', `Remover ${nome}`);
            remove.addEventListener('click', () => {
                listas[papel].splice(i, 1);
                mostraLista(papel);
                $(`montar-${papel}`).focus();
            });
            item.append(remove);
            ol.append(item);
        });
    }

    function acrescenta(papel) {
        const campo = $(`montar-${papel}`);
        const nome = campo.value.trim();
        if (!nome)
            return;
        listas[papel].push(nome);
        campo.value = '';
        mostraLista(papel);
        campo.focus();
    }

    function sugere(campo) {
        const opcoes = trevandor.municipiosQueComecamCom(campo.value).map((nome) => {
            const o = document.createElement('option');
            o.value = nome;
            return o;
        });
        $('montar-nomes').replaceChildren(...opcoes);
    }

    function monta() {
        // A town typed but not yet added counts, as the person meant it.
        for (const papel of ['carga', 'descarga'])
            acrescenta(papel);
        const resposta = $('montar-resposta');
        const saida = $('montar-manifestos');
        saida.replaceChildren();
        resposta.classList.remove('erro');
        if (listas.carga.length === 0 || listas.descarga.length === 0) {
            resposta.textContent = 'Informe ao menos um município de carregamento e um de descarregamento.';
            resposta.classList.add('erro');
            return;
        }
        const r = trevandor.montaNaPagina(listas.carga, listas.descarga);
        if (r.erro) {
            resposta.textContent = r.erro;
            resposta.classList.add('erro');
            return;
        }
        resposta.textContent = `${r.manifestos.length} MDF-e.`;
        mostraManifestos(saida, r.manifestos);
    }

    for (const papel of ['carga', 'descarga']) {
        const campo = $(`montar-${papel}`);
        campo.addEventListener('input', () => sugere(campo));
        campo.addEventListener('keydown', (e) => {
            if (e.key === 'Enter') {
                e.preventDefault();
                acrescenta(papel);
            }
        });
        $(`montar-${papel}-acrescenta`).addEventListener('click', () => acrescenta(papel));
    }
    $('montar').addEventListener('click', monta);
    $('montar-limpar').addEventListener('click', () => {
        listas.carga = [];
        listas.descarga = [];
        mostraLista('carga');
        mostraLista('descarga');
        $('montar-manifestos').replaceChildren();
        $('montar-resposta').textContent = '';
    });
}
