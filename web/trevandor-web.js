// The module's C interface in JavaScript, for the page and its worker alike:
// UTF-8 in, the answers out, memory given back after each call.
import CriaTrevandor from './trevandor.js';

export async function carregaTrevandor() {
    const m = await CriaTrevandor();
    const texto = (s) => {
        const n = m.lengthBytesUTF8(s) + 1;
        const p = m._malloc(n);
        m.stringToUTF8(s, p, n);
        return p;
    };
    // As snprintf: the first call says how long the answer is.
    const resposta = (chama) => {
        const n = chama(0, 0);
        if (n < 0)
            return null;
        const p = m._malloc(n + 1);
        try {
            chama(p, n + 1);
            return m.UTF8ToString(p, n);
        } finally {
            m._free(p);
        }
    };
    const TRV_MAIOR_MENSAGEM = 661;

    return {
        versao: m.UTF8ToString(m._trv_versao()),
        // [{sigla, x, y}] in catalog order: where each unit lies on the map.
        unidades: JSON.parse(m.UTF8ToString(m._trv_web_unidades())),

        // {codigo, frase}: 0 when valid, else the rule broken (1 to 8).
        verifica(ini, fim, percurso) {
            const ponteiros = [texto(ini), texto(fim), ...percurso.map(texto)];
            const vetor = m._malloc(4 * Math.max(percurso.length, 1));
            const msg = m._malloc(TRV_MAIOR_MENSAGEM);
            try {
                percurso.forEach((_, i) => m.HEAPU32[(vetor >> 2) + i] = ponteiros[i + 2]);
                const codigo = m._trv_verifica(ponteiros[0], ponteiros[1], vetor, percurso.length, msg,
                                               TRV_MAIOR_MENSAGEM);
                return { codigo, frase: m.UTF8ToString(msg) };
            } finally {
                [...ponteiros, vetor, msg].forEach((p) => m._free(p));
            }
        },

        // As `trevandor-percurso sugerir --json`: {percursos, rotas, …}.
        sugere(ini, fim) {
            const i = texto(ini), f = texto(fim);
            try {
                return JSON.parse(resposta((p, cap) => m._trv_sugere(i, f, p, cap)));
            } finally {
                m._free(i);
                m._free(f);
            }
        },

        // One document's bytes, judged as `trevandor-percurso xml --json`
        // judges a file (without "arquivo").
        avalia(bytes) {
            const p = m._malloc(Math.max(bytes.length, 1));
            try {
                m.HEAPU8.set(bytes, p);
                return JSON.parse(resposta((saida, cap) => m._trv_avalia_mdfe(p, bytes.length, saida, cap)));
            } finally {
                m._free(p);
            }
        },
    };
}
