// Files' bytes in a worker, or why the browser could not give them. The
// reader refuses anything past 16 MiB; one byte more is enough to know.
const MAIOR_DOCUMENTO = 16 * 1024 * 1024;

const parte = (arquivo) => (arquivo.size > MAIOR_DOCUMENTO ? arquivo.slice(0, MAIOR_DOCUMENTO + 1) : arquivo);

export async function leArquivo({ arquivo, erro }) {
    if (erro)
        return { erro };
    try {
        return { bytes: new Uint8Array(await parte(arquivo).arrayBuffer()) };
    } catch (e) {
        return { erro: e.message };
    }
}

// A block of files, read as one: each file read alone is a round trip to
// the browser's storage, and those dominate a batch of small files. When
// any cannot be read, each is read alone, so that only it fails.
export async function leBloco(arquivos) {
    if (arquivos.every(({ arquivo, erro }) => arquivo && !erro)) {
        const partes = arquivos.map(({ arquivo }) => parte(arquivo));
        try {
            const tudo = new Uint8Array(await new Blob(partes).arrayBuffer());
            let inicio = 0;
            return partes.map(({ size }) => {
                const bytes = tudo.subarray(inicio, inicio + size);
                inicio += size;
                return { bytes };
            });
        } catch {
            // one of them, found below
        }
    }
    return Promise.all(arquivos.map(leArquivo));
}
