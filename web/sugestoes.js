// Suggestions, best by road first, as the window's menu gives them: the
// entries come written by the module; picking one fills the route.

export function iniciaSugestoes(trevandor, $, rota) {
    function mostra() {
        const { titulo, sem_percurso: semPercurso, entradas } = trevandor.sugestoesNaPagina(rota.ini.value, rota.fim.value);
        $('titulo-sugestoes').textContent = titulo;
        const lista = $('lista-sugestoes');
        lista.replaceChildren();
        for (const linha of semPercurso) {
            const item = document.createElement('li');
            item.textContent = linha;
            lista.append(item);
        }
        entradas.forEach((e, i) => {
            const item = document.createElement('li');
            const botao = document.createElement('button');
            botao.type = 'button';
            botao.className = i === 0 ? 'recomendado' : '';
            botao.textContent = e.texto;
            botao.title = e.dica;
            botao.addEventListener('click', () => {
                if (rota.ordem.length > 0 && !confirm('Substituir o Percurso selecionado pelo sugerido ?'))
                    return;
                rota.defineOrdem(e.percurso);
                rota.desenhaMapa(null);
                fecha();
                $('validar').focus();
            });
            item.append(botao);
            lista.append(item);
        });
        $('sugestoes').hidden = false;
        $('sugerir').setAttribute('aria-expanded', 'true');
        lista.querySelector('button')?.focus();
    }
    function fecha() {
        $('sugestoes').hidden = true;
        $('sugerir').setAttribute('aria-expanded', 'false');
    }
    $('sugerir').addEventListener('click', () => ($('sugestoes').hidden ? mostra() : fecha()));
    $('sugestoes').addEventListener('keydown', (e) => {
        if (e.key === 'Escape') {
            fecha();
            $('sugerir').focus();
        }
    });
    for (const select of [rota.ini, rota.fim])
        select.addEventListener('change', fecha);
}
