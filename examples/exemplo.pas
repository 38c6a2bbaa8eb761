{ libtrevandor-percurso from Free Pascal (and Delphi): a broken route, a
  valid one, the shortest routes (asking for the answer's length first),
  one MDF-e. }
program exemplo;

{$mode objfpc}{$H+}

const
{$IFDEF WINDOWS}
  Biblioteca = 'libtrevandor-percurso.dll';
{$ELSE}
  Biblioteca = 'trevandor-percurso';
{$ENDIF}

{ stdcall on 32-bit Windows, the C convention elsewhere. }
function trv_verifica(ini, fim: PChar; percurso: PPChar; n: SizeUInt; msg: PChar; cap: SizeUInt): LongInt;
  {$IFDEF CPU386}{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}{$ELSE}cdecl{$ENDIF}; external Biblioteca;
function trv_sugere(ini, fim: PChar; saida: PChar; cap: SizeUInt): LongInt;
  {$IFDEF CPU386}{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}{$ELSE}cdecl{$ENDIF}; external Biblioteca;
function trv_avalia_mdfe(bytes: Pointer; len: SizeUInt; saida: PChar; cap: SizeUInt): LongInt;
  {$IFDEF CPU386}{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}{$ELSE}cdecl{$ENDIF}; external Biblioteca;
function trv_versao: PChar;
  {$IFDEF CPU386}{$IFDEF WINDOWS}stdcall{$ELSE}cdecl{$ENDIF}{$ELSE}cdecl{$ENDIF}; external Biblioteca;

const
  Mdfe: AnsiString = '<MDFe xmlns="http://www.portalfiscal.inf.br/mdfe"><infMDFe><ide><modal>1</modal>' +
    '<UFIni>RS</UFIni><UFFim>SC</UFFim><infMunCarrega><cMunCarrega>4314902</cMunCarrega></infMunCarrega>' +
    '</ide><infDoc><infMunDescarga><cMunDescarga>4205407</cMunDescarga></infMunDescarga></infDoc>' +
    '</infMDFe></MDFe>';

var
  Msg: array[0..255] of Char;
  Quebrada: array[0..2] of PChar = ('SC', 'PR', 'RJ');
  Valida: array[0..1] of PChar = ('SC', 'PR');
  Codigo, N: LongInt;
  Resposta: AnsiString;
begin
  Codigo := trv_verifica('RS', 'MG', @Quebrada[0], 3, @Msg[0], SizeOf(Msg));
  WriteLn('verifica RS MG SC PR RJ: ', Codigo, ' ', PChar(@Msg[0]));
  Codigo := trv_verifica('RS', 'SP', @Valida[0], 2, @Msg[0], SizeOf(Msg));
  WriteLn('verifica RS SP SC PR: ', Codigo, ' ', PChar(@Msg[0]));

  N := trv_sugere('RS', 'MG', nil, 0);
  SetLength(Resposta, N);
  trv_sugere('RS', 'MG', PChar(Resposta), N + 1);
  WriteLn('sugere RS MG: ', Resposta);

  N := trv_avalia_mdfe(PChar(Mdfe), Length(Mdfe), nil, 0);
  SetLength(Resposta, N);
  trv_avalia_mdfe(PChar(Mdfe), Length(Mdfe), PChar(Resposta), N + 1);
  WriteLn('avalia: ', Resposta);
  WriteLn('versao: ', trv_versao());
end.
