{ libtrevandor-percurso from Free Pascal and Delphi, through the unit
  TrevandorPercurso: a broken route, a valid one, the suggested routes, one
  MDF-e, the manifests of a load from its towns. }
program exemplo;

{$IFDEF FPC}{$mode delphi}{$H+}{$ENDIF}
{$APPTYPE CONSOLE}

uses
  TrevandorPercurso;

const
  Mdfe: RawByteString = '<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe><ide><modal>1</modal>' +
    '<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>' +
    '</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>' +
    '</infMDFe></MDFe>';

var
  Frase: string;
  Codigo: Integer;
begin
  Codigo := Verifica('RS', 'MG', ['SC', 'PR', 'RJ'], Frase);
  WriteLn('verifica RS MG SC PR RJ: ', Codigo, ' ', Frase);
  Codigo := Verifica('RS', 'SP', ['SC', 'PR'], Frase);
  WriteLn('verifica RS SP SC PR: ', Codigo, ' ', Frase);
  WriteLn('sugere RS MG: ', Sugere('RS', 'MG'));
  WriteLn('avalia: ', AvaliaMdfe(Mdfe));
  WriteLn('monta: ', Monta(['Porto Alegre/RS'], ['Curitiba/PR', '3550308']));
  WriteLn('monta Bom Jesus: ', Monta(['Porto Alegre/RS'], ['Bom Jesus']));
  WriteLn('versao: ', DeUtf8(trv_versao));
end.
