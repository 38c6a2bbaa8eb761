<?php
// libtrevandor-percurso from PHP, through FFI: the six functions of
// trevandor/percurso.h, answers decoded from JSON, a negative return thrown
// as an exception with its code.
//
//   $trv = new TrevandorPercurso();                 // the library by its Debian name
//   $trv = new TrevandorPercurso('/caminho/libtrevandor-percurso.so.1');
//
// FFI is on in the command line; for a web server set ffi.enable=true (or
// preload this class with opcache.preload), as the README says.

final class TrevandorPercursoErro extends RuntimeException
{
}

final class TrevandorPercurso
{
    // The declarations of trevandor/percurso.h, as FFI reads them.
    private const DECLARACOES = <<<'C'
        int trv_verifica(const char *ini, const char *fim, const char *const *percurso, size_t n, char *msg, size_t cap);
        int trv_sugere(const char *ini, const char *fim, char *out, size_t cap);
        int trv_avalia_mdfe(const void *bytes, size_t len, char *out, size_t cap);
        int trv_municipio(const char *codigo, char *out, size_t cap);
        int trv_monta(const char *const *carregamento, size_t nc, const char *const *descarregamento, size_t nd,
                      char *out, size_t cap);
        const char *trv_versao(void);
        C;
    private const MAIOR_MENSAGEM = 661; // TRV_MAIOR_MENSAGEM: any sentence or reason fits

    private FFI $ffi;

    public function __construct(?string $biblioteca = null)
    {
        $this->ffi = FFI::cdef(self::DECLARACOES, $biblioteca ?? 'libtrevandor-percurso.so.1');
    }

    // 0 when the trip is valid, else the rule broken (1 to 8), with the
    // window's sentence: ['codigo' => 7, 'frase' => 'A UF (PR) NÃO faz …'].
    public function verifica(string $ini, string $fim, array $percurso = []): array
    {
        [$vetor, $textos] = $this->lista($percurso);
        $msg = FFI::new('char[' . self::MAIOR_MENSAGEM . ']');
        $codigo = $this->ffi->trv_verifica($ini, $fim, $vetor, count($percurso), $msg, self::MAIOR_MENSAGEM);
        $frase = FFI::string($msg);
        if ($codigo < 0) {
            throw new TrevandorPercursoErro($frase, $codigo);
        }
        return ['codigo' => $codigo, 'frase' => $frase];
    }

    // As `trevandor-percurso sugerir --json`: percursos, rotas, …
    public function sugere(string $ini, string $fim): array
    {
        return $this->json(fn ($out, $cap) => $this->ffi->trv_sugere($ini, $fim, $out, $cap));
    }

    // One MDF-e's bytes (the XML as it will be signed), judged as
    // `trevandor-percurso xml --json` judges a file.
    public function avaliaMdfe(string $xml): array
    {
        $bytes = $this->bytes($xml, false);
        return $this->json(fn ($out, $cap) => $this->ffi->trv_avalia_mdfe($bytes, strlen($xml), $out, $cap));
    }

    // The municipality of a seven-digit IBGE code: codigo, nome, uf.
    public function municipio(string $codigo): array
    {
        return $this->json(fn ($out, $cap) => $this->ffi->trv_municipio($codigo, $out, $cap));
    }

    // The manifests of one load from its towns (IBGE code, "Nome/UF" or a
    // name only one municipality has), as `trevandor-percurso montar --json`;
    // a town that is none, or several: ['erro' => …, 'candidatos' => […]].
    public function monta(array $carregamento, array $descarregamento): array
    {
        [$c, $textosC] = $this->lista($carregamento);
        [$d, $textosD] = $this->lista($descarregamento);
        $nc = count($carregamento);
        $nd = count($descarregamento);
        return $this->json(fn ($out, $cap) => $this->ffi->trv_monta($c, $nc, $d, $nd, $out, $cap), -7);
    }

    public function versao(): string
    {
        return $this->ffi->trv_versao(); // FFI gives a const char * back as a string
    }

    // An array of C strings, and the strings it points to (to keep alive).
    private function lista(array $textos): array
    {
        $vetor = FFI::new('const char *[' . max(count($textos), 1) . ']');
        $bytes = [];
        foreach (array_values($textos) as $i => $t) {
            $bytes[$i] = $this->bytes((string) $t, true);
            $vetor[$i] = FFI::cast('const char *', $bytes[$i]);
        }
        return [$vetor, $bytes];
    }

    // The bytes of a PHP string in C memory (zeroed, so ended by a NUL
    // when asked for one), alive as long as the value returned.
    private function bytes(string $s, bool $comFim): FFI\CData
    {
        $n = strlen($s);
        $c = FFI::new('char[' . max($n + ($comFim ? 1 : 0), 1) . ']');
        if ($n > 0) {
            FFI::memcpy($c, $s, $n);
        }
        return $c;
    }

    // As snprintf: a buffer that is usually enough, and once more with the
    // length the first call said when it was not. A negative code whose
    // answer is in the buffer (`$comResposta`) is that answer.
    private function json(callable $chama, ?int $comResposta = null): array
    {
        $cap = 4096;
        for (;;) {
            $out = FFI::new("char[$cap]");
            $n = $chama($out, $cap);
            if ($n < 0 && $n === $comResposta) {
                return json_decode(FFI::string($out), true, 512, JSON_THROW_ON_ERROR);
            }
            if ($n < 0) {
                throw new TrevandorPercursoErro("libtrevandor-percurso respondeu $n", $n);
            }
            if ($n < $cap) {
                return json_decode(FFI::string($out, $n), true, 512, JSON_THROW_ON_ERROR);
            }
            $cap = $n + 1;
        }
    }
}
