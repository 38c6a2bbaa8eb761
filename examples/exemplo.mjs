// The npm package trevandor-percurso in Node (WebAssembly, no native addon):
// a broken route, a valid one, the routes by road, one MDF-e, the manifests
// of a load from its towns, the version; the output is saida-esperada.txt.
//   npm install ./trevandor-percurso-X.Y.Z.tgz && node exemplo.mjs
import { carregaTrevandor } from 'trevandor-percurso';

const trv = await carregaTrevandor();
for (const [ini, fim, ...percurso] of [['RS', 'MG', 'SC', 'PR', 'RJ'], ['RS', 'SP', 'SC', 'PR']]) {
    const { codigo, frase } = trv.verifica(ini, fim, percurso);
    console.log(`verifica ${[ini, fim, ...percurso].join(' ')}: ${codigo} ${frase}`);
}
console.log('sugere RS MG: ' + JSON.stringify(trv.sugere('RS', 'MG')));
const mdfe = '<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe><ide><modal>1</modal>'
    + '<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>'
    + '</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>'
    + '</infMDFe></MDFe>';
console.log('avalia: ' + JSON.stringify(trv.avaliaMdfe(mdfe)));
console.log('monta: ' + JSON.stringify(trv.monta(['Porto Alegre/RS'], ['Curitiba/PR', '3550308'])));
console.log('monta Bom Jesus: ' + JSON.stringify(trv.monta(['Porto Alegre/RS'], ['Bom Jesus'])));
console.log('versao: ' + trv.versao);
