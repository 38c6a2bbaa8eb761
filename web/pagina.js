// The page: a route checked as the window checks it, with its map and the
// suggestions, the manifests of a load from its towns or its documents, MDF-e files checked
// in a worker, and a carrier's open manifests. Everything runs here; nothing
// is sent. Each part is a module of its own.
import { carregaTrevandor } from './trevandor-web.js';
import { iniciaRota } from './rota.js';
import { iniciaSugestoes } from './sugestoes.js';
import { iniciaArquivos } from './arquivos.js';
import { iniciaAbertos } from './abertos.js';
import { iniciaMontar } from './montar.js';
import { iniciaDocumentos } from './documentos.js';

const $ = (id) => document.getElementById(id);

async function inicia() {
    const trevandor = await carregaTrevandor();
    const rota = await iniciaRota(trevandor, $);
    iniciaSugestoes(trevandor, $, rota);
    iniciaMontar(trevandor, $);
    iniciaDocumentos(trevandor, $);
    await iniciaArquivos(trevandor, $);
    await iniciaAbertos(trevandor, $);
    $('versao').textContent = `Trevandor ${trevandor.versao}, no navegador (WebAssembly).`;
    document.body.dataset.pronto = '1';
}

inicia();
