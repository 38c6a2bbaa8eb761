/* libtrevandor-percurso from C: a broken route, a valid one, the shortest
   routes (asking for the answer's length first), one MDF-e, and the
   manifests of a load from its towns. */
#include <trevandor/percurso.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void)
{
    char msg[256];
    const char *quebrada[] = {"SC", "PR", "RJ"};
    const char *valida[] = {"SC", "PR"};
    int r = trv_verifica("RS", "MG", quebrada, 3, msg, sizeof msg);
    printf("verifica RS MG SC PR RJ: %d %s\n", r, msg);
    r = trv_verifica("RS", "SP", valida, 2, msg, sizeof msg);
    printf("verifica RS SP SC PR: %d %s\n", r, msg);

    /* As snprintf: the first call says how long the answer is. */
    const int n = trv_sugere("RS", "MG", NULL, 0);
    char *json = malloc((size_t)n + 1);
    trv_sugere("RS", "MG", json, (size_t)n + 1);
    printf("sugere RS MG: %s\n", json);
    free(json);

    const char mdfe[] = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal>"
                        "<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>"
                        "</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>"
                        "</infMDFe></MDFe>";
    /* A draft that is only its route: the authority's schema answers first,
       then the rules, judged on what could be read. */
    const int tamanho = trv_avalia_mdfe(mdfe, strlen(mdfe), NULL, 0);
    char *resposta = malloc((size_t)tamanho + 1);
    trv_avalia_mdfe(mdfe, strlen(mdfe), resposta, (size_t)tamanho + 1);
    printf("avalia: %s\n", resposta);
    free(resposta);

    /* The manifests of one load, from its towns. */
    const char *cargas[] = {"Porto Alegre/RS"}, *descargas[] = {"Curitiba/PR", "3550308"};
    char manifestos[2048];
    trv_monta(cargas, 1, descargas, 2, manifestos, sizeof manifestos);
    printf("monta: %s\n", manifestos);
    /* A name five towns share: its own code, the candidates in the answer. */
    const char *ambiguo[] = {"Bom Jesus"};
    if (trv_monta(cargas, 1, ambiguo, 1, manifestos, sizeof manifestos) == TRV_MUNICIPIO_NAO_ACHADO)
        printf("monta Bom Jesus: %s\n", manifestos);
    printf("versao: %s\n", trv_versao());
    return 0;
}
