import br.trevandor.TrevandorPercurso;

import java.nio.charset.StandardCharsets;

/**
 * libtrevandor-percurso from Java (JNA): a broken route, a valid one, the
 * routes by road, one MDF-e, the manifests of a load from its towns, the
 * version; the output is saida-esperada.txt.
 *
 *   java -cp .:/usr/share/java/jna.jar Exemplo [PATH_TO_THE_LIBRARY]
 */
public final class Exemplo {
    public static void main(String[] args) {
        final TrevandorPercurso trv = args.length > 0 ? TrevandorPercurso.carrega(args[0]) : TrevandorPercurso.carrega();
        final String[][] viagens = {{"RS", "MG", "SC", "PR", "RJ"}, {"RS", "SP", "SC", "PR"}};
        for (String[] v : viagens) {
            final String[] percurso = java.util.Arrays.copyOfRange(v, 2, v.length);
            final TrevandorPercurso.Resposta r = trv.verifica(v[0], v[1], percurso);
            System.out.println("verifica " + String.join(" ", v) + ": " + r.codigo + " " + r.frase);
        }
        System.out.println("sugere RS MG: " + trv.sugere("RS", "MG"));
        final String mdfe = "<MDFe xmlns=\"http://www.portalfiscal.inf.br/mdfe\"><infMDFe><ide><modal>1</modal>"
            + "<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>"
            + "</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>"
            + "</infMDFe></MDFe>";
        System.out.println("avalia: " + trv.avaliaMdfe(mdfe.getBytes(StandardCharsets.UTF_8)));
        System.out.println("monta: " + trv.monta(new String[] {"Porto Alegre/RS"}, new String[] {"Curitiba/PR", "3550308"}));
        System.out.println("monta Bom Jesus: " + trv.monta(new String[] {"Porto Alegre/RS"}, new String[] {"Bom Jesus"}));
        System.out.println("versao: " + trv.versao());
    }
}
