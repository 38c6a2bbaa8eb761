// A file's bytes in a worker, or why the browser could not give them. The
// reader refuses anything past 16 MiB; one byte more is enough to know.
const MAIOR_DOCUMENTO = 16 * 1024 * 1024;

export async function leArquivo({ arquivo, erro }) {
    if (erro)
        return { erro };
    try {
        const parte = arquivo.size > MAIOR_DOCUMENTO ? arquivo.slice(0, MAIOR_DOCUMENTO + 1) : arquivo;
        return { bytes: new Uint8Array(await parte.arrayBuffer()) };
    } catch (e) {
        return { erro: e.message };
    }
}
