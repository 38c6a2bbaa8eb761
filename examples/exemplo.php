<?php
// libtrevandor-percurso from PHP (FFI): a broken route, a valid one, the
// routes by road, one MDF-e, the manifests of a load from its towns, the
// version; the output is saida-esperada.txt.
//
//   php exemplo.php [PATH_TO_THE_LIBRARY]
require __DIR__ . '/TrevandorPercurso.php';

$trv = new TrevandorPercurso($argv[1] ?? null);
$json = fn (array $a) => json_encode($a, JSON_UNESCAPED_UNICODE | JSON_UNESCAPED_SLASHES);

foreach ([['RS', 'MG', ['SC', 'PR', 'RJ']], ['RS', 'SP', ['SC', 'PR']]] as [$ini, $fim, $percurso]) {
    $r = $trv->verifica($ini, $fim, $percurso);
    printf("verifica %s %s %s: %d %s\n", $ini, $fim, implode(' ', $percurso), $r['codigo'], $r['frase']);
}
echo 'sugere RS MG: ', $json($trv->sugere('RS', 'MG')), "\n";
$mdfe = '<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe><ide><modal>1</modal>'
    . '<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>'
    . '</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>'
    . '</infMDFe></MDFe>';
echo 'avalia: ', $json($trv->avaliaMdfe($mdfe)), "\n";
echo 'monta: ', $json($trv->monta(['Porto Alegre/RS'], ['Curitiba/PR', '3550308'])), "\n";
echo 'monta Bom Jesus: ', $json($trv->monta(['Porto Alegre/RS'], ['Bom Jesus'])), "\n";
echo 'versao: ', $trv->versao(), "\n";
