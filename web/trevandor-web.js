// The module's C interface in JavaScript, for the page, its worker and the
// npm package alike: UTF-8 in, plain objects out, memory given back after
// each call. In Node the module's .wasm is read from beside this file; a
// browser fetches it from there.
import CriaTrevandor from './trevandor.js';

async function opcoes() {
    if (typeof process === 'undefined' || !process.versions?.node)
        return {};
    const { readFile } = await import('node:fs/promises');
    return { wasmBinary: await readFile(new URL('./trevandor.wasm', import.meta.url)) };
}

export async function carregaTrevandor() {
    const m = await CriaTrevandor(await opcoes());
    const texto = (s) => {
        const n = m.lengthBytesUTF8(s) + 1;
        const p = m._malloc(n);
        m.stringToUTF8(s, p, n);
        return p;
    };
    // As snprintf: an answer that fits is had in one call (they are short:
    // a quote from a document is at most 200 characters); a longer one says
    // its length, and a second call takes it. Null on a negative code.
    let cabe = 65536;
    let area = m._malloc(cabe);
    const resposta = (chama) => {
        const n = chama(area, cabe);
        if (n < 0)
            return { codigo: n };
        if (n >= cabe) {
            m._free(area);
            cabe = n + 1;
            area = m._malloc(cabe);
            chama(area, cabe);
        }
        return { texto: m.UTF8ToString(area, n) };
    };
    // What the module could not answer, as an answer of its own.
    const FALHAS = { '-2': 'argumento inválido', '-3': 'memória insuficiente', '-4': 'resposta grande demais',
                     '-5': 'falha interna' };
    const falha = (codigo) => ({ versao_saida: 1, resultado: 'erro',
                                 mensagem: `${FALHAS[codigo] || 'falha'} no módulo (código ${codigo})` });
    const TRV_MAIOR_MENSAGEM = 661;
    // chama(vector, n) with the strings in the module's memory.
    const comLista = (lista, chama) => {
        const ponteiros = lista.map(texto);
        const vetor = m._malloc(4 * Math.max(lista.length, 1));
        try {
            ponteiros.forEach((p, i) => m.HEAPU32[(vetor >> 2) + i] = p);
            return chama(vetor, lista.length);
        } finally {
            [...ponteiros, vetor].forEach((p) => m._free(p));
        }
    };
    // chama(names, data, sizes, n, reasons) with the documents [{nome,
    // bytes}] or [{nome, erro}] in the module's memory.
    const comDocumentos = (arquivos, chama) => {
        const n = arquivos.length;
        const nomes = arquivos.map((a) => texto(a.nome));
        const motivos = arquivos.map((a) => (a.erro === undefined ? 0 : texto(a.erro)));
        const dados = arquivos.map((a) => {
            const p = a.bytes ? m._malloc(Math.max(a.bytes.length, 1)) : 0;
            if (p)
                m.HEAPU8.set(a.bytes, p);
            return p;
        });
        const vetores = [0, 1, 2, 3].map(() => m._malloc(4 * Math.max(n, 1)));
        try {
            if (vetores.some((p) => !p) || arquivos.some((a, i) => a.bytes && !dados[i]))
                return falha(-3);
            for (let i = 0; i < n; ++i) {
                m.HEAPU32[(vetores[0] >> 2) + i] = nomes[i];
                m.HEAPU32[(vetores[1] >> 2) + i] = dados[i];
                m.HEAPU32[(vetores[2] >> 2) + i] = arquivos[i].bytes ? arquivos[i].bytes.length : 0;
                m.HEAPU32[(vetores[3] >> 2) + i] = motivos[i];
            }
            return chama(vetores[0], vetores[1], vetores[2], n, vetores[3]);
        } finally {
            [...nomes, ...motivos, ...dados, ...vetores].forEach((p) => p && m._free(p));
        }
    };
    // chama(ini, fim, vector, n) with the siglas in the module's memory.
    const comPercurso = (ini, fim, percurso, chama) => {
        const ponteiros = [texto(ini), texto(fim), ...percurso.map(texto)];
        const vetor = m._malloc(4 * Math.max(percurso.length, 1));
        try {
            percurso.forEach((_, i) => m.HEAPU32[(vetor >> 2) + i] = ponteiros[i + 2]);
            return chama(ponteiros[0], ponteiros[1], vetor, percurso.length);
        } finally {
            [...ponteiros, vetor].forEach((p) => m._free(p));
        }
    };

    return {
        versao: m.UTF8ToString(m._trv_versao()),
        // [{sigla, x, y}] in catalog order: where each unit lies on the map.
        unidades: JSON.parse(m.UTF8ToString(m._trv_web_unidades())),

        // {codigo, frase}: 0 when valid, else the rule broken (1 to 8).
        verifica(ini, fim, percurso) {
            return comPercurso(ini, fim, percurso, (i, f, v, n) => {
                const msg = m._malloc(TRV_MAIOR_MENSAGEM);
                try {
                    const codigo = m._trv_verifica(i, f, v, n, msg, TRV_MAIOR_MENSAGEM);
                    return { codigo, frase: m.UTF8ToString(msg) };
                } finally {
                    m._free(msg);
                }
            });
        },

        // The page's answers, written by the module's printers as the
        // program and the window write them; the page shows them as they are.

        // {codigo, frase, avisos}: the sentence and the roads' notice line.
        verificaNaPagina(ini, fim, percurso) {
            return comPercurso(ini, fim, percurso,
                               (i, f, v, n) => JSON.parse(resposta((p, cap) => m._trv_web_verifica(i, f, v, n, p, cap)).texto));
        },
        // {titulo, sem_percurso: [lines], entradas: [{texto, dica, percurso}]}
        sugestoesNaPagina(ini, fim) {
            const i = texto(ini), f = texto(fim);
            try {
                return JSON.parse(resposta((p, cap) => m._trv_web_sugestoes(i, f, p, cap)).texto);
            } finally {
                m._free(i);
                m._free(f);
            }
        },
        // While a town is typed: ["Porto Alegre/RS", …], at most ten.
        municipiosQueComecamCom(prefixo) {
            const t = texto(prefixo);
            try {
                return JSON.parse(resposta((p, cap) => m._trv_web_municipios(t, p, cap)).texto);
            } finally {
                m._free(t);
            }
        },
        // The manifests from the towns, as `montar` and `montar --xml` print
        // each: {manifestos: [{texto, xml}]}, or {erro} for a town that is
        // none, or several.
        montaNaPagina(cargas, descargas) {
            return comLista(cargas, (c, nc) => comLista(descargas, (d, nd) =>
                JSON.parse(resposta((p, cap) => m._trv_web_monta(c, nc, d, nd, p, cap)).texto)));
        },
        // A row's answer, as JSON text: {frase, viagem, documento, conta}.
        avaliaNaPagina(bytes) {
            const p = m._malloc(Math.max(bytes.length, 1));
            if (!p)
                return JSON.stringify({ frase: 'erro: ' + falha(-3).mensagem, viagem: '', documento: falha(-3), conta: [3, 0] });
            try {
                m.HEAPU8.set(bytes, p);
                return resposta((saida, cap) => m._trv_web_avalia(p, bytes.length, saida, cap)).texto;
            } finally {
                m._free(p);
            }
        },
        // The row of a file the browser could not read, as the program's:
        // JSON text, as avaliaNaPagina's.
        ilegivelNaPagina(motivo) {
            const t = texto(motivo);
            try {
                return resposta((p, cap) => m._trv_web_ilegivel(t, p, cap)).texto;
            } finally {
                m._free(t);
            }
        },
        // The batch's tally, kept by the module as the program keeps its
        // own: emptied, then each row's "conta" added; its summary line,
        // "N documento(s): a válido(s), …", as the program's.
        resumoNovo() {
            m._trv_web_resumo_novo();
        },
        conta([resultado, regras]) {
            m._trv_web_resumo_conta(resultado, regras);
        },
        resumo() {
            return resposta((p, cap) => m._trv_web_resumo(p, cap)).texto;
        },
        // Whether path `a` comes before `b` in the program's order.
        antes(a, b) {
            const x = texto(a), y = texto(b);
            try {
                return m._trv_web_antes(x, y) === 1;
            } finally {
                m._free(x);
                m._free(y);
            }
        },

        // A carrier's folder, a file at a time (name and bytes, or why the
        // browser could not read it), then its answers at a date
        // "AAAA-MM-DD", as `trevandor-percurso abertos --json` gives them:
        // {abertos, contraditorios, erros, ignorados, colunas, problemas,
        // postos, resumo}; null for a
        // date that is none. Each analysis starts the next folder empty.
        pastaNova() {
            m._trv_web_pasta_nova();
        },
        pastaAcrescenta(nome, bytes) {
            const n = texto(nome);
            const p = m._malloc(Math.max(bytes.length, 1));
            try {
                m.HEAPU8.set(bytes, p);
                m._trv_web_pasta_acrescenta(n, p, bytes.length);
            } finally {
                m._free(p);
                m._free(n);
            }
        },
        pastaIlegivel(nome, motivo) {
            const n = texto(nome), t = texto(motivo);
            try {
                m._trv_web_pasta_ilegivel(n, t);
            } finally {
                m._free(n);
                m._free(t);
            }
        },
        pastaAnalisa(data) {
            const d = texto(data);
            try {
                const r = resposta((p, cap) => m._trv_web_pasta_analisa(d, p, cap));
                return r.texto === undefined ? null : JSON.parse(r.texto);
            } finally {
                m._free(d);
            }
        },

        // As `trevandor-percurso sugerir --json`: {percursos, rotas, …}.
        sugere(ini, fim) {
            const i = texto(ini), f = texto(fim);
            try {
                const r = resposta((p, cap) => m._trv_sugere(i, f, p, cap));
                return r.texto === undefined ? null : JSON.parse(r.texto);
            } finally {
                m._free(i);
                m._free(f);
            }
        },

        // One document's bytes, judged once as `trevandor-percurso xml
        // --json` judges a file (without "arquivo"): the answer's JSON text,
        // or an error of its own when the module fails.
        avaliaTexto(bytes) {
            const p = m._malloc(Math.max(bytes.length, 1));
            if (!p)
                return JSON.stringify(falha(-3));
            try {
                m.HEAPU8.set(bytes, p);
                const r = resposta((saida, cap) => m._trv_avalia_mdfe(p, bytes.length, saida, cap));
                return r.texto === undefined ? JSON.stringify(falha(r.codigo)) : r.texto;
            } finally {
                m._free(p);
            }
        },
        avalia(bytes) {
            return JSON.parse(this.avaliaTexto(bytes));
        },
        // The same, for the XML as bytes or as text (sent as UTF-8).
        avaliaMdfe(xml) {
            return this.avalia(typeof xml === 'string' ? new TextEncoder().encode(xml) : xml);
        },

        // As `trevandor-percurso montar --json`: {manifestos, dados_das_estradas},
        // or, for a town that is none or several, {erro, candidatos}; null when
        // a list is empty.
        monta(carregamento, descarregamento) {
            return comLista(carregamento, (c, nc) => comLista(descarregamento, (d, nd) => {
                const r = resposta((p, cap) => m._trv_monta(c, nc, d, nd, p, cap));
                // -7: the answer names the town and its candidates; -8: more
                // towns in one manifest than the layout admits.
                if (r.codigo === -7 || r.codigo === -8)
                    return JSON.parse(m.UTF8ToString(area));
                return r.texto === undefined ? null : JSON.parse(r.texto);
            }));
        },

        // As `trevandor-percurso montar --documentos --json`, from the
        // documents given as [{nome, bytes}] (NF-e or CT-e, and their
        // cancellations): {tpEmit, manifestos, postos_de_lado, avisos, …},
        // or {erro, …} when nothing can be planned; null for an empty list.
        montaDocumentos(arquivos) {
            if (arquivos.length === 0)
                return null;
            return comDocumentos(arquivos, (nomes, dados, tamanhos, n) => {
                const r = resposta((p, cap) => m._trv_monta_documentos(nomes, dados, tamanhos, n, p, cap));
                return r.texto === undefined ? falha(r.codigo) : JSON.parse(r.texto);
            });
        },
        // The same for the page, each manifest as the program prints it:
        // {manifestos: [{texto, xml}], fora: [lines]} or {erro, fora};
        // [{nome, bytes}] or [{nome, erro}] for what the browser could not read.
        montaDocumentosNaPagina(arquivos) {
            return comDocumentos(arquivos, (nomes, dados, tamanhos, n, motivos) =>
                JSON.parse(resposta((p, cap) => m._trv_web_monta_documentos(nomes, dados, tamanhos, motivos, n, p, cap)).texto));
        },

        // {versao_saida, codigo, nome, uf} of a seven-digit IBGE code; null
        // when the table has no such municipality or the code is not one.
        municipio(codigo) {
            const c = texto(String(codigo));
            try {
                const r = resposta((p, cap) => m._trv_municipio(c, p, cap));
                return r.texto === undefined ? null : JSON.parse(r.texto);
            } finally {
                m._free(c);
            }
        },
    };
}
