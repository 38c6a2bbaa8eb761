// "Montar pelos documentos": the cargo's NF-e or CT-e dropped on the page
// (a folder, or files), read here, turned into its manifests as
// `trevandor-percurso montar --documentos` prints them, each with its XML
// to copy; what was left out, as the program says it. Nothing is sent.
import { comNome, recebeSoltos } from './arquivos.js';
import { leBloco } from './leitura.js';
import { mostraManifestos } from './montar.js';

const BLOCO = 64;

export function iniciaDocumentos(trevandor, $) {
    let lote = 0;

    function mostra(r) {
        const resposta = $('documentos-resposta');
        resposta.classList.toggle('erro', r.erro !== undefined);
        resposta.textContent = r.erro !== undefined ? r.erro : `${r.manifestos.length} MDF-e.`;
        mostraManifestos($('documentos-manifestos'), r.manifestos || []);
        $('documentos-fora').replaceChildren(...r.fora.map((t) => Object.assign(document.createElement('li'), { textContent: t })));
        $('documentos-deixados').hidden = r.fora.length === 0;
        document.body.dataset.documentos = String((r.manifestos || []).length);
    }

    // In the order the program walks a folder, so that the plan is the program's.
    async function recebe(lista) {
        const meu = ++lote;
        delete document.body.dataset.documentos;
        const arquivos = lista.filter((a) => /\.xml$/i.test(a.nome))
            .sort((a, b) => (a.nome === b.nome ? 0 : trevandor.antes(a.nome, b.nome) ? -1 : 1));
        $('documentos-resposta').textContent = `0 de ${arquivos.length} arquivos lidos`;
        const lidos = [];
        for (let i = 0; i < arquivos.length; i += BLOCO) {
            const bloco = arquivos.slice(i, i + BLOCO);
            (await leBloco(bloco)).forEach(({ bytes, erro }, k) => lidos.push({ nome: bloco[k].nome, bytes, erro }));
            if (meu !== lote)
                return; // a newer folder replaced this one
            $('documentos-resposta').textContent = `${lidos.length} de ${arquivos.length} arquivos lidos`;
        }
        mostra(trevandor.montaDocumentosNaPagina(lidos));
    }

    for (const id of ['documentos-pasta', 'documentos-arquivos'])
        $(id).addEventListener('change', (e) => {
            recebe(comNome(e.target.files));
            e.target.value = '';
        });
    recebeSoltos($('zona-documentos'), recebe);
}
