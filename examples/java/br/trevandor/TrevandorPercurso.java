package br.trevandor;

import com.sun.jna.Library;
import com.sun.jna.Native;
import com.sun.jna.Pointer;

import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * libtrevandor-percurso from Java, through JNA: the six functions of
 * trevandor/percurso.h, UTF-8 byte arrays both ways, the snprintf retry in
 * one place, and a negative return thrown with its code. Answers stay JSON
 * text, for the JSON library the caller already uses.
 *
 * <pre>
 *   TrevandorPercurso trv = TrevandorPercurso.carrega();             // jna.library.path or the system's
 *   TrevandorPercurso.Resposta r = trv.verifica("RS", "SP", "SC", "PR");
 *   String json = trv.avaliaMdfe(xml.getBytes(StandardCharsets.UTF_8));
 * </pre>
 */
public final class TrevandorPercurso {
    /** The C functions as they are declared; strings go as NUL-ended UTF-8 bytes. */
    public interface C extends Library {
        int trv_verifica(byte[] ini, byte[] fim, Pointer[] percurso, long n, byte[] msg, long cap);

        int trv_sugere(byte[] ini, byte[] fim, byte[] out, long cap);

        int trv_avalia_mdfe(byte[] bytes, long len, byte[] out, long cap);

        int trv_municipio(byte[] codigo, byte[] out, long cap);
        int trv_monta(Pointer[] carregamento, long nc, Pointer[] descarregamento, long nd, byte[] out, long cap);

        String trv_versao();
    }

    /** A negative return of the library, with its code (TRV_UF_DESCONHECIDA, …). */
    public static final class Erro extends RuntimeException {
        public final int codigo;

        Erro(int codigo, String motivo) {
            super(motivo + " (" + codigo + ")");
            this.codigo = codigo;
        }
    }

    /** The rule broken (0 when valid, 1 to 8) and the window's sentence. */
    public static final class Resposta {
        public final int codigo;
        public final String frase;

        Resposta(int codigo, String frase) {
            this.codigo = codigo;
            this.frase = frase;
        }
    }

    private static final int MAIOR_MENSAGEM = 661; // TRV_MAIOR_MENSAGEM
    private static final int TRV_ARGUMENTO_INVALIDO = -2;
    private static final int TRV_MUNICIPIO_NAO_ACHADO = -7;

    private final C c;

    private TrevandorPercurso(C c) {
        this.c = c;
    }

    /** The library by its name on this system ("trevandor-percurso"), found on jna.library.path or the system's path. */
    public static TrevandorPercurso carrega() {
        return new TrevandorPercurso(Native.load("trevandor-percurso", C.class));
    }

    /** The library at a path given. */
    public static TrevandorPercurso carrega(String caminho) {
        return new TrevandorPercurso(Native.load(caminho, C.class));
    }

    public Resposta verifica(String ini, String fim, String... percurso) {
        final Pointer[] ponteiros = lista(percurso);
        final byte[] msg = new byte[MAIOR_MENSAGEM];
        final int codigo = c.trv_verifica(terminado(ini), terminado(fim), ponteiros.length > 0 ? ponteiros : null,
                                          percurso.length, msg, msg.length);
        final String frase = texto(msg, comprimento(msg));
        if (codigo < 0)
            throw new Erro(codigo, frase);
        return new Resposta(codigo, frase);
    }

    /** As {@code trevandor-percurso sugerir --json}. */
    public String sugere(String ini, String fim) {
        final byte[] i = terminado(ini), f = terminado(fim);
        return resposta((out, cap) -> c.trv_sugere(i, f, out, cap));
    }

    /** One MDF-e's bytes, judged as {@code trevandor-percurso xml --json} judges a file. */
    public String avaliaMdfe(byte[] xml) {
        return resposta((out, cap) -> c.trv_avalia_mdfe(xml, xml.length, out, cap));
    }

    /** The municipality of a seven-digit IBGE code, as JSON. */
    public String municipio(String codigo) {
        final byte[] b = terminado(codigo);
        return resposta((out, cap) -> c.trv_municipio(b, out, cap));
    }

    /**
     * The manifests of one load from its towns (IBGE code, "Nome/UF" or a name only one municipality
     * has), as {@code trevandor-percurso montar --json}; for a town that is none, or several, the JSON
     * with "erro" and "candidatos".
     */
    public String monta(String[] carregamento, String[] descarregamento) {
        final Pointer[] c = lista(carregamento), d = lista(descarregamento);
        final byte[] primeira = new byte[4096];
        final int n = c.length == 0 || d.length == 0 ? TRV_ARGUMENTO_INVALIDO
                                                     : this.c.trv_monta(c, c.length, d, d.length, primeira, primeira.length);
        if (n == TRV_MUNICIPIO_NAO_ACHADO)
            return texto(primeira, comprimento(primeira));
        return resposta((out, cap) -> this.c.trv_monta(c, c.length, d, d.length, out, cap));
    }

    public String versao() {
        return c.trv_versao();
    }

    private interface Chamada {
        int chama(byte[] out, long cap);
    }

    // As snprintf: a buffer that is usually enough, and once more with the
    // length the first call said when it was not.
    private static String resposta(Chamada chamada) {
        byte[] out = new byte[4096];
        for (;;) {
            final int n = chamada.chama(out, out.length);
            if (n < 0)
                throw new Erro(n, "libtrevandor-percurso recusou a chamada");
            if (n < out.length)
                return texto(out, n);
            out = new byte[n + 1];
        }
    }

    // Each string as NUL-ended UTF-8 in memory of its own, kept alive by the pointers.
    private static Pointer[] lista(String[] textos) {
        final Pointer[] ponteiros = new Pointer[textos.length];
        for (int i = 0; i < textos.length; ++i) {
            final byte[] b = terminado(textos[i]);
            final com.sun.jna.Memory m = new com.sun.jna.Memory(b.length);
            m.write(0, b, 0, b.length);
            ponteiros[i] = m;
        }
        return ponteiros;
    }

    private static byte[] terminado(String s) {
        final byte[] b = s.getBytes(StandardCharsets.UTF_8);
        return Arrays.copyOf(b, b.length + 1);
    }

    private static int comprimento(byte[] b) {
        int n = 0;
        while (n < b.length && b[n] != 0)
            ++n;
        return n;
    }

    private static String texto(byte[] b, int n) {
        return new String(b, 0, n, StandardCharsets.UTF_8);
    }
}
