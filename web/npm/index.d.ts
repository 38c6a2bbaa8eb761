// trevandor-percurso: the route of an MDF-e checked as the authority checks
// it, in WebAssembly. Every answer is a plain object.

/** The window's check of a trip: 0 when valid, else the rule broken (1 to 8), and its sentence. */
export interface Verificacao {
    codigo: number;
    frase: string;
}

export interface Aviso {
    mensagem: string;
    divisa: string;
    ligacao: 'rodovia_restrita' | 'balsa' | 'sem_ligacao';
    rodovias: string;
    data: string;
}

export interface Rota {
    percurso: string[];
    km: number;
    /** Between neighbours, the units the road crosses that the route cannot name. */
    por_estrada: string[];
    avisos: Aviso[];
    /** The road the km take across each border, in route order. */
    travessias: Travessia[];
}

/** A road across a border: the highway and its towns as far as the sources read them. */
export interface Travessia {
    /** "RS-SC" */
    divisa: string;
    /** "BR-386 (RS) / BR-158 (SC)" */
    rodovia: string;
    /** "Iraí (RS) – Palmitos (SC)" */
    lugares: string;
}

/** As `trevandor-percurso sugerir --json`. */
export interface Sugestoes {
    versao_saida: number;
    ini: string;
    fim: string;
    percursos: string[][];
    rotas: Rota[];
    dados_das_estradas: string;
}

export interface MunicipioCitado {
    codigo: string;
    nome?: string;
    uf?: string;
}

export interface Problema {
    regra: string;
    mensagem: string;
    cStat?: number;
    xMotivo?: string;
    municipio?: MunicipioCitado;
}

/** As `trevandor-percurso xml --json` answers for a file, without "arquivo". */
export interface AvaliacaoMdfe {
    versao_saida: number;
    resultado: 'valido' | 'invalido' | 'nao_verificado' | 'erro';
    mensagem: string;
    /** Where malformed XML broke (1-based). */
    linha?: number;
    coluna?: number;
    chave?: string;
    ufIni?: string;
    ufFim?: string;
    percurso?: string[];
    modal?: number;
    problemas?: Problema[];
    problemas_omitidos?: Record<string, number>;
    sugestoes?: string[][];
    avisos?: Array<{ aviso: string; mensagem: string } & Partial<Aviso> & { municipio?: MunicipioCitado }>;
}

export interface Municipio {
    versao_saida: number;
    codigo: string;
    nome: string;
    uf: string;
}

export interface MunicipioDaMontagem {
    codigo: string;
    nome: string;
    uf: string;
}

/** As `trevandor-percurso montar --json`. */
export interface Montagem {
    versao_saida: number;
    manifestos: Array<{
        ufIni: string;
        /** "EX" for an unloading abroad. */
        ufFim: string;
        carregamento: MunicipioDaMontagem[];
        descarregamento: MunicipioDaMontagem[];
        percurso: string[];
        /** null abroad. */
        km: number | null;
        por_estrada: string[];
        avisos: string[];
        travessias: Travessia[];
    }>;
    dados_das_estradas: string;
}

/**
 * A town that is none, or that several are: at most five candidates; or
 * more towns in one manifest than the layout admits (50 loading, 1000
 * unloading): no candidates.
 */
export interface MunicipioNaoAchado {
    versao_saida: number;
    erro: string;
    candidatos: MunicipioDaMontagem[];
}

export interface Trevandor {
    /** "1.6.0" */
    versao: string;
    /** The 27 units in catalog order, with their points on the window's map. */
    unidades: Array<{ sigla: string; x: number; y: number }>;
    /** Siglas as typed: two letters in either case. */
    verifica(ini: string, fim: string, percurso: string[]): Verificacao;
    /** null when a sigla is none of the 27 units. */
    sugere(ini: string, fim: string): Sugestoes | null;
    /** The XML as bytes, or as text (sent as UTF-8). */
    avaliaMdfe(xml: Uint8Array | string): AvaliacaoMdfe;
    /** null when the code is not seven digits or names no municipality. */
    municipio(codigo: string): Municipio | null;
    /**
     * The manifests of one load from its towns (IBGE code, "Nome/UF" or a
     * name only one municipality has; abroad, "9999999"); null when a list
     * is empty.
     */
    monta(carregamento: string[], descarregamento: string[]): Montagem | MunicipioNaoAchado | null;
    /**
     * The manifests of one load from its documents (NF-e or CT-e 4.00 and
     * their cancellations), as `montar --documentos --json`: each manifest
     * as monta's, with "documentos", "tot" and, for one document,
     * "prodPred"; what cannot be planned has "erro". Nothing is read from
     * disk: the bytes are given. null for an empty list.
     */
    montaDocumentos(arquivos: Array<{ nome: string; bytes: Uint8Array }>): Record<string, unknown> | null;
    /** While a town is typed: "Nome/UF" of those whose names begin so, at most ten. */
    municipiosQueComecamCom(texto: string): string[];

    /** The page's answers, written as the program and the window write them. */
    verificaNaPagina(ini: string, fim: string, percurso: string[]): Verificacao & { avisos: string };
    sugestoesNaPagina(ini: string, fim: string): {
        titulo: string;
        sem_percurso: string[];
        entradas: Array<{ texto: string; dica: string; percurso: string[] }>;
    };
    /** JSON text: {frase, viagem, documento, conta}. */
    avaliaNaPagina(bytes: Uint8Array): string;
    /** JSON text of the row of a file that could not be read, as avaliaNaPagina's. */
    ilegivelNaPagina(motivo: string): string;
    /** Each manifest as `montar` and `montar --xml` print it, or the error. */
    montaNaPagina(carregamento: string[], descarregamento: string[]): { manifestos: Array<{ texto: string; xml: string }> } | { erro: string };
    /** The batch's tally: emptied, each row's conta added, then "N documento(s): …" as the program's. */
    resumoNovo(): void;
    conta(conta: [number, number]): void;
    resumo(): string;
    antes(a: string, b: string): boolean;

    /**
     * A carrier's folder, a file at a time (its name and bytes, or why it
     * could not be read), then its answers at a date "AAAA-MM-DD", as
     * `trevandor-percurso abertos --json` gives them; null for a date that
     * is none. Each analysis starts the next folder empty.
     */
    pastaNova(): void;
    pastaAcrescenta(nome: string, bytes: Uint8Array): void;
    pastaIlegivel(nome: string, motivo: string): void;
    pastaAnalisa(data: string): {
        abertos: Array<Record<string, unknown>>;
        contraditorios: Array<Record<string, unknown>>;
        erros: Array<{ versao_saida: number; arquivo: string; resultado: 'erro'; mensagem: string }>;
        ignorados: Array<{ versao_saida: number; arquivo: string; posto_de_lado: string; mensagem: string }>;
        /** The page's: each open manifest's cells, and the program's lines of the rest. */
        colunas: string[][];
        problemas: string[];
        postos: string[];
        resumo: string;
    } | null;
}

/** Loads the module (in Node, its .wasm from beside it; in a browser, fetched from there). */
export function carregaTrevandor(): Promise<Trevandor>;
