// libtrevandor-percurso from C# (P/Invoke): a broken route, a valid one, the
// suggested routes (asking for the answer's length first), one MDF-e, the
// manifests of a load from its towns.
//
// The library speaks UTF-8: strings go in as NUL-terminated UTF-8 byte
// arrays and answers come back in byte buffers, decoded as UTF-8 (the
// runtime's own string marshalling would use the ANSI code page on
// Windows). On 64-bit Windows and elsewhere the functions are cdecl; on
// 32-bit Windows, stdcall: two sets of declarations, one chosen at run time.
// The DLL is libtrevandor-percurso.dll (the x86 folder's for a 32-bit
// process); on Linux, libtrevandor-percurso.so.
using System;
using System.Runtime.InteropServices;
using System.Text;

static class Trevandor
{
    const string Biblioteca = "libtrevandor-percurso";

    static class Cdecl
    {
        [DllImport(Biblioteca, CallingConvention = CallingConvention.Cdecl)]
        public static extern int trv_verifica(byte[] ini, byte[] fim, IntPtr[] percurso, UIntPtr n, byte[] msg, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.Cdecl)]
        public static extern int trv_sugere(byte[] ini, byte[] fim, byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.Cdecl)]
        public static extern int trv_avalia_mdfe(byte[] bytes, UIntPtr len, byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.Cdecl)]
        public static extern int trv_monta(IntPtr[] carregamento, UIntPtr nc, IntPtr[] descarregamento, UIntPtr nd,
                                           byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.Cdecl)]
        public static extern IntPtr trv_versao();
    }

    static class StdCall
    {
        [DllImport(Biblioteca, CallingConvention = CallingConvention.StdCall)]
        public static extern int trv_verifica(byte[] ini, byte[] fim, IntPtr[] percurso, UIntPtr n, byte[] msg, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.StdCall)]
        public static extern int trv_sugere(byte[] ini, byte[] fim, byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.StdCall)]
        public static extern int trv_avalia_mdfe(byte[] bytes, UIntPtr len, byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.StdCall)]
        public static extern int trv_monta(IntPtr[] carregamento, UIntPtr nc, IntPtr[] descarregamento, UIntPtr nd,
                                           byte[] saida, UIntPtr cap);
        [DllImport(Biblioteca, CallingConvention = CallingConvention.StdCall)]
        public static extern IntPtr trv_versao();
    }

    static readonly bool Windows32 = IntPtr.Size == 4 && Environment.OSVersion.Platform == PlatformID.Win32NT;

    static byte[] Utf8(string s) => Encoding.UTF8.GetBytes(s + "\0");

    static string DeUtf8(byte[] buffer)
    {
        int fim = Array.IndexOf(buffer, (byte)0);
        return Encoding.UTF8.GetString(buffer, 0, fim < 0 ? buffer.Length : fim);
    }

    public const int MaiorMensagem = 661; // any answer of trv_verifica fits

    // 0 when valid, the rule broken (1 to 8), or a negative code; the sentence in frase.
    public static int Verifica(string ini, string fim, string[] percurso, out string frase)
    {
        IntPtr[] ponteiros = Lista(percurso);
        try {
            var msg = new byte[MaiorMensagem];
            var n = (UIntPtr)(uint)percurso.Length;
            int codigo = Windows32
                ? StdCall.trv_verifica(Utf8(ini), Utf8(fim), ponteiros, n, msg, (UIntPtr)(uint)msg.Length)
                : Cdecl.trv_verifica(Utf8(ini), Utf8(fim), ponteiros, n, msg, (UIntPtr)(uint)msg.Length);
            frase = DeUtf8(msg);
            return codigo;
        } finally {
            Libera(ponteiros);
        }
    }

    // Each string as NUL-ended UTF-8 in unmanaged memory, freed by Libera.
    static IntPtr[] Lista(string[] textos)
    {
        var ponteiros = new IntPtr[textos.Length];
        for (int i = 0; i < textos.Length; ++i) {
            byte[] b = Utf8(textos[i]);
            ponteiros[i] = Marshal.AllocHGlobal(b.Length);
            Marshal.Copy(b, 0, ponteiros[i], b.Length);
        }
        return ponteiros;
    }

    static void Libera(IntPtr[] ponteiros)
    {
        foreach (IntPtr p in ponteiros)
            if (p != IntPtr.Zero)
                Marshal.FreeHGlobal(p);
    }

    // As snprintf: the first call says how long the answer is.
    static string Resposta(Func<byte[], UIntPtr, int> chama)
    {
        int n = chama(null, UIntPtr.Zero);
        if (n < 0)
            return "";
        var buffer = new byte[n + 1];
        chama(buffer, (UIntPtr)(uint)buffer.Length);
        return DeUtf8(buffer);
    }

    public static string Sugere(string ini, string fim)
    {
        byte[] i = Utf8(ini), f = Utf8(fim);
        return Resposta((b, c) => Windows32 ? StdCall.trv_sugere(i, f, b, c) : Cdecl.trv_sugere(i, f, b, c));
    }

    // The document's bytes as they are in the file.
    public static string AvaliaMdfe(byte[] documento)
    {
        var len = (UIntPtr)(uint)documento.Length;
        return Resposta((b, c) => Windows32 ? StdCall.trv_avalia_mdfe(documento, len, b, c)
                                            : Cdecl.trv_avalia_mdfe(documento, len, b, c));
    }

    // The manifests of one load from its towns, as `trevandor-percurso montar
    // --json`; for a town that is none, or several, the JSON with "erro" and
    // "candidatos" (the library's code TRV_MUNICIPIO_NAO_ACHADO, -7).
    public static string Monta(string[] carregamento, string[] descarregamento)
    {
        IntPtr[] c = Lista(carregamento), d = Lista(descarregamento);
        try {
            UIntPtr nc = (UIntPtr)(uint)c.Length, nd = (UIntPtr)(uint)d.Length;
            Func<byte[], UIntPtr, int> chama = (b, cap) => Windows32 ? StdCall.trv_monta(c, nc, d, nd, b, cap)
                                                                     : Cdecl.trv_monta(c, nc, d, nd, b, cap);
            var primeira = new byte[4096];
            if (chama(primeira, (UIntPtr)(uint)primeira.Length) == -7)
                return DeUtf8(primeira);
            return Resposta(chama);
        } finally {
            Libera(c);
            Libera(d);
        }
    }

    public static string Versao()
    {
        IntPtr p = Windows32 ? StdCall.trv_versao() : Cdecl.trv_versao();
        int n = 0;
        while (Marshal.ReadByte(p, n) != 0)
            ++n;
        var b = new byte[n];
        Marshal.Copy(p, b, 0, n);
        return Encoding.UTF8.GetString(b);
    }
}

static class Exemplo
{
    static void Main()
    {
        Console.OutputEncoding = new UTF8Encoding(false);
        string frase;
        int codigo = Trevandor.Verifica("RS", "MG", new[] { "SC", "PR", "RJ" }, out frase);
        Console.WriteLine("verifica RS MG SC PR RJ: " + codigo + " " + frase);
        codigo = Trevandor.Verifica("RS", "SP", new[] { "SC", "PR" }, out frase);
        Console.WriteLine("verifica RS SP SC PR: " + codigo + " " + frase);
        Console.WriteLine("sugere RS MG: " + Trevandor.Sugere("RS", "MG"));
        byte[] mdfe = Encoding.UTF8.GetBytes(
            "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal>"
            + "<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>"
            + "</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>"
            + "</infMDFe></MDFe>");
        Console.WriteLine("avalia: " + Trevandor.AvaliaMdfe(mdfe));
        Console.WriteLine("monta: " + Trevandor.Monta(new[] { "Porto Alegre/RS" }, new[] { "Curitiba/PR", "3550308" }));
        Console.WriteLine("monta Bom Jesus: " + Trevandor.Monta(new[] { "Porto Alegre/RS" }, new[] { "Bom Jesus" }));
        Console.WriteLine("versao: " + Trevandor.Versao());
    }
}
