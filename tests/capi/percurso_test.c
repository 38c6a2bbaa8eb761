/* The C interface from C: every function, its codes and sentences, its
   buffers at the edges, and many threads at once. */

#include <trevandor/percurso.h>

#include <pthread.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

static int falhas = 0, verificacoes = 0;

#define CONFERE(cond, ...)                                                                                             \
    do {                                                                                                               \
        ++verificacoes;                                                                                                \
        if (!(cond)) {                                                                                                 \
            ++falhas;                                                                                                  \
            printf("%s:%d: ", __FILE__, __LINE__);                                                                     \
            printf(__VA_ARGS__);                                                                                       \
            printf("\n");                                                                                              \
        }                                                                                                              \
    } while (0)

struct caso {
    const char *nome, *ini, *fim;
    const char *percurso[4];
    size_t n;
    int codigo;
    const char *frase;
};

static const struct caso casos[] = {
    {"valida", "RS", "SP", {"SC", "PR"}, 2, 0, "O Percurso informado é VÁLIDO !"},
    {"vizinhas sem percurso", "RS", "SC", {0}, 0, 0, "O Percurso informado é VÁLIDO !"},
    {"mesma UF sem percurso", "DF", "DF", {0}, 0, 0, "O Percurso informado é VÁLIDO !"},
    {"1 mesma UF", "DF", "DF", {"GO"}, 1, 1, "Para viagem dentro da mesma UF não é necessária informação do Percurso."},
    {"2 vizinhas", "RS", "SC", {"PR"}, 1, 2,
     "A UF inicial (RS) e UF final (SC) fazem divisa entre si, NÃO sendo necessário informar o Percurso."},
    {"3 sem percurso", "RS", "AC", {0}, 0, 3,
     "A UF inicial (RS) e UF final (AC) NÃO fazem divisa entre si, sendo necessário informar o Percurso."},
    {"4 inicial", "RS", "SP", {"SP", "RS"}, 2, 4, "UF Inicial (RS) não pode ser informada no Percurso."},
    {"5 final", "RS", "SP", {"PR", "SP"}, 2, 5, "UF Final (SP) não pode ser informada no Percurso."},
    {"6 primeiro elo", "RS", "SP", {"PR", "SC"}, 2, 6, "A UF inicial (RS) NÃO faz divisa com a primeira UF (PR) do Percurso."},
    {"7 elo do meio", "RS", "MG", {"SC", "PR", "RJ"}, 3, 7, "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso."},
    {"8 ultimo elo", "RS", "MG", {"SC", "PR"}, 2, 8, "A UF final (MG) NÃO faz divisa com a última UF (PR) do Percurso."},
};

static void regras(void)
{
    size_t i;
    for (i = 0; i < sizeof casos / sizeof casos[0]; ++i) {
        const struct caso *c = &casos[i];
        char msg[256];
        memset(msg, 'x', sizeof msg);
        const int r = trv_verifica(c->ini, c->fim, c->n ? c->percurso : NULL, c->n, msg, sizeof msg);
        CONFERE(r == c->codigo, "%s: code %d, expected %d", c->nome, r, c->codigo);
        CONFERE(strcmp(msg, c->frase) == 0, "%s: \"%s\"", c->nome, msg);
    }
}

static int utf8_valido(const char *s);

static void siglas_e_argumentos(void)
{
    char msg[64];
    const char *rota[] = {"SC", "pr"};
    const char *com_nulo[] = {"SC", NULL};
    CONFERE(trv_verifica("XX", "XX", NULL, 0, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "XX XX");
    CONFERE(strcmp(msg, "UF desconhecida: XX") == 0, "%s", msg);
    /* Typed siglas in either case, as the program takes them; not three
       characters, nor what is no two letters. */
    CONFERE(trv_verifica("rs", "Sp", rota, 2, msg, sizeof msg) == 0, "lower case in route");
    CONFERE(strcmp(msg, "O Percurso informado é VÁLIDO !") == 0, "%s", msg);
    CONFERE(trv_verifica("RS", "p1", NULL, 0, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "a letter and a digit");
    CONFERE(strcmp(msg, "UF desconhecida: p1") == 0, "%s", msg);
    CONFERE(trv_verifica("", "SP", NULL, 0, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "empty");
    CONFERE(trv_verifica("RS ", "SP", NULL, 0, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "blank");
    CONFERE(trv_verifica("EX", "SP", NULL, 0, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "EX is no unit");
    CONFERE(trv_verifica(NULL, "SP", NULL, 0, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "NULL ini");
    CONFERE(trv_verifica("RS", NULL, NULL, 0, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "NULL fim");
    CONFERE(trv_verifica("RS", "SP", NULL, 2, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "NULL route, n 2");
    CONFERE(trv_verifica("RS", "SP", com_nulo, 2, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "NULL entry");
    CONFERE(trv_verifica("RS", "SC", NULL, 0, NULL, 10) == TRV_ARGUMENTO_INVALIDO, "NULL msg with cap");
    CONFERE(trv_verifica("RS", "SC", NULL, 0, NULL, 0) == 0, "NULL msg, cap 0");
    CONFERE(trv_sugere("RS", "ZZ", NULL, 0) == TRV_UF_DESCONHECIDA, "sugere ZZ");
    CONFERE(trv_sugere("rs", "sp", NULL, 0) == trv_sugere("RS", "SP", NULL, 0) && trv_sugere("RS", "SP", NULL, 0) > 0,
            "sugere lower case");
    CONFERE(trv_sugere("rs ", "SP", NULL, 0) == TRV_UF_DESCONHECIDA, "sugere with a blank");
    CONFERE(trv_sugere(NULL, "SP", NULL, 0) == TRV_ARGUMENTO_INVALIDO, "sugere NULL");
    CONFERE(trv_sugere("RS", "SP", NULL, 5) == TRV_ARGUMENTO_INVALIDO, "sugere NULL out with cap");
    CONFERE(trv_avalia_mdfe(NULL, 3, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "avalia NULL bytes");
    CONFERE(strcmp(trv_versao(), TRV_VERSAO) == 0, "version %s", trv_versao());
    memset(msg, 'x', sizeof msg);
    CONFERE(trv_municipio("3500000", msg, sizeof msg) == TRV_MUNICIPIO_DESCONHECIDO && msg[0] == '\0', "municipio 3500000");
    CONFERE(trv_municipio("355030", msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "municipio of six digits");
    CONFERE(trv_municipio("35503O8", msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "municipio with a letter");
    CONFERE(trv_municipio(NULL, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "municipio NULL");
    {
        /* montar: the manifests, each list checked; a town that is none
           is its own code, with the candidates in the answer. */
        const char *cargas[] = {"Porto Alegre/RS"}, *descargas[] = {"Curitiba/PR", "3550308", "Bom Jesus"};
        const char *nulo[] = {NULL};
        char json[2048];
        CONFERE(trv_monta(cargas, 1, descargas, 2, json, sizeof json) > 0
                    && strstr(json, "{\"versao_saida\":1,\"manifestos\":[{\"ufIni\":\"RS\",\"ufFim\":\"PR\"") == json
                    && strstr(json, "\"ufFim\":\"SP\"") != NULL && utf8_valido(json),
                "monta: %s", json);
        CONFERE(trv_monta(cargas, 1, descargas, 3, json, sizeof json) == TRV_MUNICIPIO_NAO_ACHADO
                    && strstr(json, "\"candidatos\":[{\"codigo\":\"2201903\"") != NULL,
                "monta ambiguous: %s", json);
        CONFERE(trv_monta(cargas, 0, descargas, 1, json, sizeof json) == TRV_ARGUMENTO_INVALIDO && json[0] == '\0',
                "monta with no loading town");
        CONFERE(trv_monta(NULL, 1, descargas, 1, json, sizeof json) == TRV_ARGUMENTO_INVALIDO, "monta NULL list");
        CONFERE(trv_monta(cargas, 1, nulo, 1, json, sizeof json) == TRV_ARGUMENTO_INVALIDO, "monta NULL town");
        CONFERE(trv_monta(cargas, 1, descargas, 1, NULL, 3) == TRV_ARGUMENTO_INVALIDO, "monta NULL out with cap");
    }
    {
        /* montar --documentos from the documents' bytes: an invoice planned,
           a cancelled one set aside under its name; NULLs refused. */
#define NFE(chave, destino)                                                                                          \
    "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe versao=\"4.00\" Id=\"NFe" chave \
    "\"><ide><mod>55</mod></ide><emit><CNPJ>99999999000191</CNPJ><enderEmit><cMun>4314902</cMun></enderEmit></emit>" \
    "<dest><enderDest><cMun>" destino "</cMun></enderDest></dest><det nItem=\"1\"><prod><xProd>PARAFUSO</xProd>"     \
    "<NCM>73181500</NCM><vProd>10.00</vProd></prod></det><total><ICMSTot><vNF>10.00</vNF></ICMSTot></total>"          \
    "<transp><vol><pesoB>1.000</pesoB></vol></transp></infNFe></NFe><protNFe><infProt><cStat>100</cStat></infProt>"    \
    "</protNFe></nfeProc>"
        static const char a[] = NFE("43261299999999000191550010000000011000000010", "4106902");
        static const char b[] = NFE("43261299999999000191550010000000021000000017", "4106902");
        static const char c[] = "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><evento><infEvento>"
                                "<chNFe>43261299999999000191550010000000021000000017</chNFe><tpEvento>110111</tpEvento>"
                                "</infEvento></evento><retEvento><infEvento><cStat>135</cStat></infEvento></retEvento>"
                                "</procEventoNFe>";
#undef NFE
        const char *nomes[] = {"a.xml", "b.xml", "b-cancelamento.xml"};
        const void *documentos[] = {a, b, c};
        const size_t tamanhos[] = {sizeof a - 1, sizeof b - 1, sizeof c - 1};
        const char *nulo[] = {"a.xml", NULL, "c.xml"};
        char json[4096];
        CONFERE(trv_monta_documentos(nomes, documentos, tamanhos, 3, json, sizeof json) > 0
                    && strstr(json, "{\"versao_saida\":1,\"tpEmit\":\"2\",\"manifestos\":[{\"ufIni\":\"RS\",\"ufFim\":\"PR\"") == json
                    && strstr(json, "\"tot\":{\"qNFe\":1,\"vCarga\":\"10.00\",\"cUnid\":\"01\",\"qCarga\":\"1.0000\"}") != NULL
                    && strstr(json, "\"postos_de_lado\":[{\"arquivo\":\"b.xml\"") != NULL && utf8_valido(json),
                "monta_documentos: %s", json);
        CONFERE(trv_monta_documentos(nomes, documentos, tamanhos, 1, json, sizeof json) > 0
                    && strstr(json, "\"prodPred\":{\"tpCarga\":\"05\",\"xProd\":\"PARAFUSO\",\"NCM\":\"73181500\"") != NULL,
                "monta_documentos of one: %s", json);
        CONFERE(trv_monta_documentos(nomes + 2, documentos + 2, tamanhos + 2, 1, json, sizeof json) > 0
                    && strstr(json, "\"erro\":\"Nenhuma NF-e ou CT-e autorizada") != NULL,
                "monta_documentos with nothing to plan: %s", json);
        CONFERE(trv_monta_documentos(nomes, documentos, tamanhos, 0, json, sizeof json) == TRV_ARGUMENTO_INVALIDO,
                "monta_documentos of none");
        CONFERE(trv_monta_documentos(nulo, documentos, tamanhos, 3, json, sizeof json) == TRV_ARGUMENTO_INVALIDO,
                "monta_documentos NULL name");
        CONFERE(trv_monta_documentos(nomes, documentos, NULL, 3, json, sizeof json) == TRV_ARGUMENTO_INVALIDO,
                "monta_documentos NULL sizes");
    }
    {
        /* More loading towns of one unit than one manifest holds: its own
           code and reason; a huge typed name is cut in the answer. */
        static const char *const rs[] = {"4300034", "4300059", "4300109", "4300208", "4300307", "4300406", "4300455",
                                         "4300471", "4300505", "4300554", "4300570", "4300604", "4300638", "4300646",
                                         "4300661", "4300703", "4300802", "4300851", "4300877", "4300901", "4301008",
                                         "4301057", "4301073", "4301107", "4301206", "4301305", "4301404", "4301503",
                                         "4301552", "4301602", "4301636", "4301651", "4301701", "4301750", "4301800",
                                         "4301859", "4301875", "4301909", "4301925", "4301958", "4302006", "4302055",
                                         "4302105", "4302154", "4302204", "4302220", "4302238", "4302253", "4302303",
                                         "4302352", "4302378"};
        const char *descarga[] = {"Curitiba/PR"};
        char json[1024];
        static char enorme[1 << 20];
        const char *longo[1];
        CONFERE(trv_monta(rs, 50, descarga, 1, json, sizeof json) > 0, "monta with 50 loading towns: %s", json);
        CONFERE(trv_monta(rs, 51, descarga, 1, json, sizeof json) == TRV_ALEM_DO_LEIAUTE
                    && strstr(json, "\"erro\":\"O leiaute do MDF-e admite no máximo 50 municípios de carregamento") != NULL
                    && strstr(json, "\"candidatos\":[]") != NULL,
                "monta with 51 loading towns: %s", json);
        memset(enorme, 'a', sizeof enorme - 1);
        longo[0] = enorme;
        CONFERE(trv_monta(longo, 1, descarga, 1, json, sizeof json) == TRV_MUNICIPIO_NAO_ACHADO
                    && strstr(json, "… (1048575 bytes)") != NULL && strlen(json) < 600,
                "monta with a name of 1 MB: %.80s", json);
    }
    {
        char json[128];
        CONFERE(trv_municipio("5101837", json, sizeof json) > 0 && strstr(json, "Boa Esperança do Norte\",\"uf\":\"MT\"") != NULL,
                "%s", json);
    }
}

/* Well-formed UTF-8, as any caller's decoder demands. */
static int utf8_valido(const char *s)
{
    const unsigned char *p = (const unsigned char *)s;
    while (*p) {
        int n = *p < 0x80 ? 1 : (*p & 0xE0) == 0xC0 ? 2 : (*p & 0xF0) == 0xE0 ? 3 : (*p & 0xF8) == 0xF0 ? 4 : 0;
        int k;
        if (n == 0)
            return 0;
        for (k = 1; k < n; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return 0;
        p += n;
    }
    return 1;
}

/* Faults an integrator met: the reason written on every path, never a cut
   inside a character, an impossible n refused, the unknown shown safely. */
static void sempre_uma_resposta_utf8(void)
{
    char msg[TRV_MAIOR_MENSAGEM];
    char longa[200];
    const char *rota[] = {"SC", "PR"};
    const char *estranha[] = {"\xff\x1b[2J"};
    size_t i, cap;
    int maior = 0;

    memset(msg, 'x', sizeof msg);
    CONFERE(trv_verifica("RS", "SP", rota, SIZE_MAX, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "n SIZE_MAX");
    CONFERE(strcmp(msg, "argumento inválido") == 0, "n SIZE_MAX: \"%.20s\"", msg);
    memset(msg, 'x', sizeof msg);
    CONFERE(trv_verifica(NULL, "SP", NULL, 0, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO, "NULL ini");
    CONFERE(strcmp(msg, "argumento inválido") == 0, "NULL ini: \"%.20s\"", msg);

    CONFERE(trv_verifica("RS", "SP", estranha, 1, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "raw bytes");
    CONFERE(strcmp(msg, "UF desconhecida: \\xff\\x1b[2J") == 0, "raw bytes: \"%s\"", msg);

    /* Every rule's sentence cut at every size: a prefix, UTF-8, whole length returned. */
    for (i = 0; i < sizeof casos / sizeof casos[0]; ++i) {
        const struct caso *c = &casos[i];
        const int n = (int)strlen(c->frase);
        if (n > maior)
            maior = n;
        for (cap = 1; cap <= (size_t)n + 1; ++cap) {
            char buf[256];
            const int r = trv_verifica(c->ini, c->fim, c->n ? c->percurso : NULL, c->n, buf, cap);
            CONFERE(r == c->codigo, "%s cap %zu: code %d", c->nome, cap, r);
            CONFERE(utf8_valido(buf) && strncmp(buf, c->frase, strlen(buf)) == 0 && strlen(buf) + 4 > cap - 1,
                    "%s cap %zu: \"%s\"", c->nome, cap, buf);
        }
    }
    CONFERE(maior == TRV_MAIOR_SENTENCA, "longest sentence %d, header says %d", maior, TRV_MAIOR_SENTENCA);

    /* The longest msg of all: an unknown sigla of C1 controls, cut after 80. */
    for (i = 0; i + 1 < sizeof longa; i += 2) {
        longa[i] = (char)0xC2;
        longa[i + 1] = (char)0x9B;
    }
    longa[sizeof longa - 1] = '\0';
    {
        const char *so[] = {longa};
        CONFERE(trv_verifica("RS", "SP", so, 1, msg, sizeof msg) == TRV_UF_DESCONHECIDA, "long unknown");
        CONFERE(strlen(msg) + 1 == TRV_MAIOR_MENSAGEM, "long unknown: %zu bytes", strlen(msg));
    }

    /* An error leaves an ended, empty answer. */
    memset(msg, 'x', sizeof msg);
    CONFERE(trv_sugere("RS", "ZZ", msg, sizeof msg) == TRV_UF_DESCONHECIDA && msg[0] == '\0', "sugere ZZ: out");
    memset(msg, 'x', sizeof msg);
    CONFERE(trv_sugere(NULL, "SP", msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO && msg[0] == '\0', "sugere NULL: out");
    memset(msg, 'x', sizeof msg);
    CONFERE(trv_avalia_mdfe(NULL, 3, msg, sizeof msg) == TRV_ARGUMENTO_INVALIDO && msg[0] == '\0', "avalia NULL: out");
}

/* The answer in buffers of 0, 1, its length, its length + 1 and one byte
   short: the same length returned each time, the prefix always ended. */
static void buffers(const char *nome, const char *inteira, int (*chama)(char *, size_t))
{
    const size_t n = strlen(inteira);
    const size_t tamanhos[] = {0, 1, n - 1, n, n + 1};
    size_t i;
    for (i = 0; i < sizeof tamanhos / sizeof tamanhos[0]; ++i) {
        char buf[8192];
        const size_t cap = tamanhos[i];
        memset(buf, '#', sizeof buf);
        const int r = chama(cap ? buf : NULL, cap);
        CONFERE(r == (int)n, "%s cap %zu: returned %d, expected %zu", nome, cap, r, n);
        if (cap > 0) {
            const size_t escrito = cap - 1 < n ? cap - 1 : n;
            CONFERE(strncmp(buf, inteira, escrito) == 0 && buf[escrito] == '\0', "%s cap %zu: \"%s\"", nome, cap, buf);
            CONFERE(buf[escrito + 1] == '#', "%s cap %zu: wrote past the terminator", nome, cap);
        }
    }
}

static int sugere_rs_mg(char *b, size_t c) { return trv_sugere("RS", "MG", b, c); }
static int sugere_vizinhas(char *b, size_t c) { return trv_sugere("RS", "SC", b, c); }
static const char mdfe[] =
    "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" "
    "Id=\"MDFe43261299999999000191580010000000011000000010\"><ide><modal>1</modal><UFIni>SP</UFIni><UFFim>RJ</UFFim>"
    "<infMunCarrega><cMunCarrega>3550308</cMunCarrega></infMunCarrega></ide><infDoc><infMunDescarga>"
    "<cMunDescarga>3304557</cMunDescarga></infMunDescarga><infMunDescarga><cMunDescarga>3550308</cMunDescarga>"
    "</infMunDescarga></infDoc></infMDFe></MDFe>";
static int avalia(char *b, size_t c) { return trv_avalia_mdfe(mdfe, sizeof mdfe - 1, b, c); }
static int avalia_vazio(char *b, size_t c) { return trv_avalia_mdfe(NULL, 0, b, c); }
static int verifica_elo(char *b, size_t c)
{
    const char *rota[] = {"SC", "PR", "RJ"};
    const int r = trv_verifica("RS", "MG", rota, 3, b, c);
    return r == 7 ? (int)strlen("A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.") : -100;
}

static int municipio_sp(char *b, size_t c) { return trv_municipio("3550308", b, c); }

static void respostas_em_buffers(void)
{
    buffers("municipio", "{\"versao_saida\":1,\"codigo\":\"3550308\",\"nome\":\"São Paulo\",\"uf\":\"SP\"}", municipio_sp);
    buffers("sugere RS MG",
            "{\"versao_saida\":1,\"ini\":\"RS\",\"fim\":\"MG\",\"percursos\":[[\"SC\",\"PR\",\"MS\"],[\"SC\","
            "\"PR\",\"SP\"]],\"rotas\":[{\"percurso\":[\"SC\",\"PR\",\"SP\"],\"km\":1708,\"por_estrada\":[],"
            "\"avisos\":[],\"travessias\":[{\"divisa\":\"RS-SC\",\"rodovia\":\"BR-116 (ponte do rio Pelotas,"
            " Vacaria–Lages)\",\"lugares\":\"Vacaria (RS) – Capão Alto (SC)\"},{\"divisa\":\"PR-SC\","
            "\"rodovia\":\"BR-116 (Rio Negro–Mafra)\",\"lugares\":\"Rio Negro (PR) – Mafra (SC)\"},"
            "{\"divisa\":\"PR-SP\",\"rodovia\":\"BR-116 (Régis Bittencourt)\","
            "\"lugares\":\"Barra do Turvo (SP)\"},{\"divisa\":\"MG-SP\",\"rodovia\":\"BR-381 (Fernão Dias)\","
            "\"lugares\":\"Extrema (MG) / Bragança Paulista–Vargem (SP)\"}]},{\"percurso\":[\"SC\",\"PR\",\"SP\","
            "\"RJ\"],\"km\":1871,\"por_estrada\":[],\"avisos\":[],\"travessias\":[{\"divisa\":\"RS-SC\","
            "\"rodovia\":\"BR-116 (ponte do rio Pelotas, Vacaria–Lages)\","
            "\"lugares\":\"Vacaria (RS) – Capão Alto (SC)\"},{\"divisa\":\"PR-SC\","
            "\"rodovia\":\"BR-116 (Rio Negro–Mafra)\",\"lugares\":\"Rio Negro (PR) – Mafra (SC)\"},"
            "{\"divisa\":\"PR-SP\",\"rodovia\":\"BR-116 (Régis Bittencourt)\","
            "\"lugares\":\"Barra do Turvo (SP)\"},{\"divisa\":\"RJ-SP\","
            "\"rodovia\":\"BR-116 (Presidente Dutra)\",\"lugares\":\"Resende–Itatiaia (RJ) / Queluz (SP)\"},"
            "{\"divisa\":\"MG-RJ\",\"rodovia\":\"BR-040 (também BR-116, BR-356)\","
            "\"lugares\":\"Simão Pereira (MG) – Comendador Levy Gasparian (RJ)\"}]},{\"percurso\":[\"SC\",\"PR\","
            "\"MS\"],\"km\":2567,\"por_estrada\":[],\"avisos\":[],\"travessias\":[{\"divisa\":\"RS-SC\","
            "\"rodovia\":\"BR-386 (RS) / BR-158 (SC)\",\"lugares\":\"Iraí (RS) – Palmitos (SC)\"},"
            "{\"divisa\":\"PR-SC\",\"rodovia\":\"BR-163 / BR-280\","
            "\"lugares\":\"Barracão (PR) – Dionísio Cerqueira (SC)\"},{\"divisa\":\"MS-PR\","
            "\"rodovia\":\"BR-487 (ponte de Porto Camargo)\",\"lugares\":\"Naviraí (MS) – Icaraíma (PR)\"},"
            "{\"divisa\":\"MG-MS\",\"rodovia\":\"BR-497 / MGC-497 (ponte de Porto Alencastro)\","
            "\"lugares\":\"Carneirinho (MG) – Paranaíba (MS)\"}]}],\"dados_das_estradas\":\"2026-02-25\"}",
            sugere_rs_mg);
    buffers("sugere vizinhas",
            "{\"versao_saida\":1,\"ini\":\"RS\",\"fim\":\"SC\",\"percursos\":[[]],\"rotas\":[{\"percurso\":[],"
            "\"km\":473,\"por_estrada\":[],\"avisos\":[],\"travessias\":[{\"divisa\":\"RS-SC\","
            "\"rodovia\":\"BR-101\",\"lugares\":\"Torres (RS)\"}]}],\"dados_das_estradas\":\"2026-02-25\"}",
            sugere_vizinhas);
    {
        /* A draft that is only its route: the schema's answer first, the
           route's rules after it, judged on what could be read. */
        static char inteira[8192];
        const int n = trv_avalia_mdfe(mdfe, sizeof mdfe - 1, inteira, sizeof inteira);
        CONFERE(n > 0 && (size_t)n < sizeof inteira, "avalia: %d", n);
        CONFERE(strncmp(inteira, "{\"versao_saida\":1,\"resultado\":\"invalido\",\"mensagem\":\"O campo "
                                 "/MDFe/infMDFe/ide/modal (linha 1) não segue o esquema do MDF-e: o elemento não é "
                                 "esperado aqui: o leiaute espera cUF nesta posição.\"", 150) == 0
                    && strstr(inteira, "{\"regra\":\"municipio_descarregamento\",\"mensagem\":\"O município de "
                                       "descarregamento 3550308 São Paulo (SP) não fica na UF final (RJ): emita um MDF-e "
                                       "para cada UF de descarregamento.\",\"cStat\":612,") != NULL,
                "avalia: %s", inteira);
        buffers("avalia", inteira, avalia);
    }
    buffers("avalia vazio", "{\"versao_saida\":1,\"resultado\":\"erro\",\"mensagem\":\"arquivo vazio\"}", avalia_vazio);
    buffers("verifica", "A UF (PR) NÃO faz divisa com a próxima UF (RJ) no Percurso.", verifica_elo);
    {
        /* A whole draft, valid, Manaus to Cuiabá; the border with no road a
           notice after the one that it is not signed. */
        static const char am_mt[] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\" Id=\"MDFe43261299999999000191580010000000011000000010\">"
            "<ide><cUF>43</cUF><tpAmb>2</tpAmb><tpEmit>2</tpEmit><mod>58</mod><serie>1</serie><nMDF>1</nMDF><cMDF>00000001</cMDF><cDV>0</cDV><modal>1</modal><dhEmi>2026-12-15T08:00:00-03:00</dhEmi><tpEmis>1</tpEmis><procEmi>0</procEmi><verProc>teste</verProc><UFIni>AM</UFIni><UFFim>MT</UFFim>"
            "<infMunCarrega><cMunCarrega>1302603</cMunCarrega><xMunCarrega>MANAUS</xMunCarrega></infMunCarrega>"
            "</ide>"
            "<emit><CNPJ>99999999000191</CNPJ><IE>0960000001</IE><xNome>EMITENTE FICTICIO</xNome><enderEmit><xLgr>RUA A</xLgr><nro>1</nro><xBairro>CENTRO</xBairro><cMun>4314902</cMun><xMun>PORTO ALEGRE</xMun><UF>RS</UF></enderEmit></emit>"
            "<infModal versaoModal=\"3.00\"><rodo><infANTT><RNTRC>00000000</RNTRC></infANTT><veicTracao><placa>AAA0A00</placa><tara>10000</tara><condutor><xNome>CONDUTOR FICTICIO</xNome><CPF>00000000191</CPF></condutor><tpRod>02</tpRod><tpCar>02</tpCar><UF>RS</UF></veicTracao></rodo></infModal>"
            "<infDoc><infMunDescarga><cMunDescarga>5103403</cMunDescarga><xMunDescarga>CUIABA</xMunDescarga><infNFe><chNFe>43261299999999000191550010000000011000000010</chNFe></infNFe></infMunDescarga></infDoc>"
            "<tot><qNFe>1</qNFe><vCarga>1000.00</vCarga><cUnid>01</cUnid><qCarga>100.0000</qCarga></tot>"
            "<infRespTec><CNPJ>77777777000191</CNPJ><xContato>CONTATO FICTICIO</xContato><email>contato@exemplo.invalid</email><fone>5130000000</fone></infRespTec></infMDFe>"
            "<infMDFeSupl><qrCodMDFe>https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode?chMDFe=43261299999999000191580010000000011000000010&amp;tpAmb=2</qrCodMDFe></infMDFeSupl></MDFe>";
        char out[4096];
        const int n = trv_avalia_mdfe(am_mt, sizeof am_mt - 1, out, sizeof out);
        CONFERE(n > 0 && (size_t)n < sizeof out, "avalia AM MT: %d", n);
        CONFERE(strstr(out, "\"resultado\":\"valido\"") != NULL
                    && strstr(out, "\"avisos\":[{\"aviso\":\"sem_assinatura\"") != NULL
                    && strstr(out, "{\"aviso\":\"travessia_sem_estrada\",\"mensagem\":\"AM–MT: sem ligação por "
                                   "estrada; por estrada, o caminhão passa por RO") != NULL
                    && strstr(out, "\"divisa\":\"AM-MT\",\"ligacao\":\"sem_ligacao\"") != NULL,
                "avalia AM MT: %s", out);
    }
    {
        /* A second manifest glued after the first: not well-formed XML, an
           error as the program says it, whatever the first one holds. */
        static const char dois[] =
            "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe versao=\"3.00\"/></MDFe>\n<MDFe/>";
        char out[1024];
        const int n = trv_avalia_mdfe(dois, sizeof dois - 1, out, sizeof out);
        CONFERE(n > 0 && strcmp(out, "{\"versao_saida\":1,\"resultado\":\"erro\",\"mensagem\":\"XML malformado na linha 2, "
                                     "coluna 1: conteúdo fora do elemento raiz: o documento é um só elemento [Extra content "
                                     "at the end of the document]\",\"linha\":2,\"coluna\":1}") == 0,
                "avalia dois manifestos: %s", out);
    }
}

/* The document judged from many threads: true when its answer is wrong. */
static int avalia_errado(void)
{
    char out[2048];
    return trv_avalia_mdfe(mdfe, sizeof mdfe - 1, out, sizeof out) <= 0 || strstr(out, "\"invalido\"") == NULL;
}

static void *trabalho(void *arg)
{
    int *erros = (int *)arg;
    int i;
    for (i = 0; i < 300; ++i) {
        char msg[256], out[2048];
        const struct caso *c = &casos[i % (sizeof casos / sizeof casos[0])];
        if (trv_verifica(c->ini, c->fim, c->n ? c->percurso : NULL, c->n, msg, sizeof msg) != c->codigo
            || strcmp(msg, c->frase) != 0)
            ++*erros;
        if (trv_sugere("AC", "RS", out, sizeof out) <= 0)
            ++*erros;
        if (avalia_errado())
            ++*erros;
    }
    return NULL;
}

static void threads(void)
{
    enum { kThreads = 8 };
    pthread_t t[kThreads];
    int erros[kThreads] = {0};
    int i;
    for (i = 0; i < kThreads; ++i)
        pthread_create(&t[i], NULL, trabalho, &erros[i]);
    for (i = 0; i < kThreads; ++i) {
        pthread_join(t[i], NULL);
        CONFERE(erros[i] == 0, "thread %d: %d wrong answers", i, erros[i]);
    }
}

/* Threads that each judge one document and end, one batch after another:
   what an ended thread leaves behind must not harm the process. */
static void *um_documento(void *arg)
{
    int *erros = (int *)arg;
    if (avalia_errado())
        ++*erros;
    return NULL;
}

static void threads_que_terminam(void)
{
    enum { kRodadas = 64, kThreads = 4 };
    int erros[kThreads] = {0};
    int r, i;
    for (r = 0; r < kRodadas; ++r) {
        pthread_t t[kThreads];
        for (i = 0; i < kThreads; ++i)
            pthread_create(&t[i], NULL, um_documento, &erros[i]);
        for (i = 0; i < kThreads; ++i)
            pthread_join(t[i], NULL);
    }
    for (i = 0; i < kThreads; ++i)
        CONFERE(erros[i] == 0, "short-lived threads, slot %d: %d wrong answers", i, erros[i]);
}

int main(void)
{
    regras();
    siglas_e_argumentos();
    respostas_em_buffers();
    sempre_uma_resposta_utf8();
    threads();
    threads_que_terminam();
    printf("%d passed, %d failed\n", verificacoes - falhas, falhas);
    return falhas == 0 ? 0 : 1;
}
