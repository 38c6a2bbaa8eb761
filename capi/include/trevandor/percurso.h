/*
 * libtrevandor-percurso: the MDF-e route check as a C function call.
 *
 * The answers are the ones of the Trevandor window and of the program
 * trevandor-percurso. Strings are UTF-8, in and out. Results go into buffers
 * the caller provides; nothing is allocated for the caller to free. Every
 * function may be called from any number of threads at once, with no set-up
 * call. The library reads no file and no environment variable, and no answer
 * depends on the locale.
 *
 * Within major version 1 these never change: the names, parameters, return
 * conventions and calling convention of the functions below; the numbers of
 * the rules (1 to 8) and of the error codes; the sentences of the rules; and
 * the meaning of every field of the JSON answers ("versao_saida" rises if
 * one ever changes). New functions and new JSON fields may be added.
 */
#ifndef TREVANDOR_PERCURSO_H
#define TREVANDOR_PERCURSO_H

#include <stddef.h>

#define TRV_VERSAO_MAIOR 1
#define TRV_VERSAO_MENOR 4
#define TRV_VERSAO_REVISAO 0
#define TRV_VERSAO "1.6.0"

/* 32-bit Windows: stdcall with undecorated names, as VB6 and Delphi expect;
   elsewhere the platform's C convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define TRV_CHAMADA __stdcall
#else
#define TRV_CHAMADA
#endif

#if defined(_WIN32)
#if defined(TRV_CONSTRUINDO)
#define TRV_API __declspec(dllexport)
#else
#define TRV_API __declspec(dllimport)
#endif
#elif defined(__GNUC__)
#define TRV_API __attribute__((visibility("default")))
#else
#define TRV_API
#endif

/* Negative answers. */
#define TRV_UF_DESCONHECIDA (-1) /* a sigla is none of the 27 units (two letters in either case, since 1.4) */
#define TRV_ARGUMENTO_INVALIDO (-2) /* a pointer missing where one is needed, or an impossible n */
#define TRV_MEMORIA_INSUFICIENTE (-3)
#define TRV_RESPOSTA_GRANDE_DEMAIS (-4) /* the answer would not fit an int */
#define TRV_FALHA_INTERNA (-5) /* anything else that went wrong inside */
#define TRV_MUNICIPIO_DESCONHECIDO (-6) /* seven digits that the IBGE table has for no municipality */
#define TRV_MUNICIPIO_NAO_ACHADO (-7) /* trv_monta: a town no municipality is, or several are (since 1.3) */
#define TRV_ALEM_DO_LEIAUTE (-8) /* trv_monta: more towns in one manifest than the layout admits (since 1.4) */

/* The longest sentence of the eight rules, in bytes without the '\0' (rules
   2 and 3, with any two siglas); a `msg` of TRV_MAIOR_SENTENCA + 1 bytes holds any
   rule's sentence whole. */
#define TRV_MAIOR_SENTENCA 100
/* The longest `msg` trv_verifica writes, '\0' included, on any path: an
   unknown sigla is quoted with its characters shown safely and cut after
   80, as the program's text mode shows it. */
#define TRV_MAIOR_MENSAGEM 661

#ifdef __cplusplus
extern "C" {
#endif

/*
 * The window's check of a trip: start `ini`, end `fim`, and the `n` units
 * crossed in between, in order (`percurso` may be NULL when `n` is 0).
 * Returns 0 when the trip is valid, or the first rule it breaks:
 *   1 same unit at both ends, with a route;  2 neighbours, with a route;
 *   3 not neighbours, without a route;       4 the start is in the route;
 *   5 the end is in the route;               6 the start does not border the first;
 *   7 a unit does not border the next;       8 the end does not border the last;
 * or a negative code above. `msg` receives the sentence the window shows
 * (or, for a negative code, why: "UF desconhecida: XX", the sigla shown
 * safely), cut to at most `cap - 1` bytes, never inside a character, and
 * always ended with '\0' when `cap` > 0; `msg` may be NULL when `cap` is 0.
 * `n` larger than any array can be is TRV_ARGUMENTO_INVALIDO.
 */
TRV_API int TRV_CHAMADA trv_verifica(const char *ini, const char *fim, const char *const *percurso, size_t n,
                                     char *msg, size_t cap);

/*
 * The routes from `ini` to `fim`, as JSON, as `trevandor-percurso sugerir
 * --json` answers:
 *   {"versao_saida":1,"ini":"RS","fim":"AC","percursos":[["SC","PR","MS","MT","AM"],...],
 *    "rotas":[{"percurso":[...],"km":4123,"por_estrada":[],"avisos":[...],"travessias":[...]},...],"dados_das_estradas":"2026-02-25"}
 * "percursos": those crossing the fewest units, in catalog order ([[]] when
 * no route is needed); "rotas" (since 1.2): best by road first, with the
 * estimated km and a warning for each border that is not a plain road;
 * "por_estrada" (since 1.3): between neighbours, the units the road crosses
 * that the route cannot name. As snprintf: writes at most
 * `cap - 1` bytes and a '\0' into `out` (NULL allowed when `cap` is 0) and
 * returns the length of the whole answer, so a caller can retry with a
 * buffer of that length + 1; or a negative code, with `out` holding "" when
 * `cap` > 0. A cut never splits a character.
 */
TRV_API int TRV_CHAMADA trv_sugere(const char *ini, const char *fim, char *out, size_t cap);

/*
 * One MDF-e XML document of `len` bytes, judged as `trevandor-percurso xml
 * --json` judges a file, answered with the same JSON object (without
 * "arquivo"): since 1.5, first the whole document as the authority reads
 * it (its schemas, its signature, its own fields, the road modal's rules,
 * the QR Code; no clock is read, so the rules of dates judge only the
 * related keys' age, from dhEmi), then the route, layout of the route,
 * loading and unloading municipalities; since 1.2, a notice in "avisos"
 * for a valid route that crosses a border with no road or only by barge.
 * Malformed or empty input is an answer ("resultado":"erro"), not a
 * negative code. Same return convention as trv_sugere.
 */
TRV_API int TRV_CHAMADA trv_avalia_mdfe(const void *bytes, size_t len, char *out, size_t cap);

/*
 * The municipality of a seven-digit IBGE code, from the table the library
 * carries, as JSON:
 *   {"versao_saida":1,"codigo":"3550308","nome":"São Paulo","uf":"SP"}
 * Same return convention as trv_sugere; TRV_MUNICIPIO_DESCONHECIDO when the
 * table has no such code, TRV_ARGUMENTO_INVALIDO when `codigo` is NULL or
 * not seven digits. Since version 1.1.
 */
TRV_API int TRV_CHAMADA trv_municipio(const char *codigo, char *out, size_t cap);

/*
 * The manifests of one load, from its `nc` loading towns and `nd`
 * unloading towns, as `trevandor-percurso montar --json` answers:
 *   {"versao_saida":1,"manifestos":[{"ufIni":"RS","ufFim":"SP","carregamento":[{"codigo":"4314902",
 *    "nome":"Porto Alegre","uf":"RS"}],"descarregamento":[...],"percurso":["SC","PR"],"km":1120,
 *    "por_estrada":[],"avisos":[]},...],"dados_das_estradas":"2026-02-25"}
 * One manifest per unit of loading and unit of unloading, each with the
 * first route of the ranking between its first loading town and its first
 * unloading town, and the km from the first loading town through each
 * unloading town in order ("km":null for an unloading abroad, "ufFim":"EX").
 * Each town is a seven-digit IBGE code, "Nome/UF" (case, accents and extra
 * spaces ignored) or a name only one municipality has; abroad, "9999999".
 * Same return convention as trv_sugere; TRV_ARGUMENTO_INVALIDO when a list
 * is NULL or empty or holds a NULL; TRV_MUNICIPIO_NAO_ACHADO when a town is
 * none, or several, with `out` holding, as far as it fits,
 *   {"versao_saida":1,"erro":"Município de descarregamento ambíguo: ...","candidatos":[{"codigo":...},...]}
 * (at most five candidates). TRV_ALEM_DO_LEIAUTE when one manifest would
 * hold more loading towns (50) or unloading towns (1000) of one unit than
 * the layout admits, with the same object and no candidates (since 1.4).
 * The town quoted in "erro" is cut past 200 characters. Since version 1.3.
 */
TRV_API int TRV_CHAMADA trv_monta(const char *const *carregamento, size_t nc, const char *const *descarregamento,
                                  size_t nd, char *out, size_t cap);

/*
 * The manifests of one load from its documents, as `trevandor-percurso
 * montar --documentos --json` answers: `n` XML documents of the cargo
 * (authorised NF-e or CT-e 4.00, nfeProc or cteProc, and cancellations of
 * them), document i being `tamanhos[i]` bytes at `documentos[i]` and named
 * `nomes[i]` where the answer lists it ("postos_de_lado", "avisos"):
 *   {"versao_saida":1,"tpEmit":"2","manifestos":[{...as trv_monta...,
 *    "documentos":[{"municipio":"4106902","chaves":["43..."]}],
 *    "prodPred":{...},"tot":{"qNFe":1,"vCarga":"1500.00","cUnid":"01","qCarga":"100.5000"}}],
 *    "dados_das_estradas":"...","postos_de_lado":[{"arquivo","mensagem"}],"avisos":[...]}
 * "prodPred" only for a manifest of one document (carga lotação). What
 * cannot be planned (no authorised document, NF-e and CT-e together, more
 * towns than the layout admits) is an answer too, with "erro" in place of
 * "tpEmit" and "manifestos". The library reads no files. Same return
 * convention as trv_sugere; TRV_ARGUMENTO_INVALIDO when a list is NULL, `n`
 * is 0, or a name or a document of more than 0 bytes is NULL. Since 1.6.
 */
TRV_API int TRV_CHAMADA trv_monta_documentos(const char *const *nomes, const void *const *documentos,
                                             const size_t *tamanhos, size_t n, char *out, size_t cap);

/* The library's version, "1.6.0"; static, never to be freed. */
TRV_API const char *TRV_CHAMADA trv_versao(void);

#ifdef __cplusplus
}
#endif

#endif
