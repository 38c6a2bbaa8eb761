{ libtrevandor-percurso for Delphi and Free Pascal: the declarations, and
  the conversions between the library's UTF-8 and the language's strings.

  The library speaks UTF-8 through PAnsiChar: since Delphi 2009, PChar and
  string are UTF-16, so they must not be passed to it. Sizes are NativeUInt
  (size_t). On 32-bit Windows the functions are stdcall, elsewhere cdecl.
  On Windows, the DLL is libtrevandor-percurso.dll: the 64-bit one from the
  install folder, the 32-bit one from its x86 folder.
  Strings: in Delphi, string is UTF-16 and is converted both ways; in Free
  Pascal, string holds the UTF-8 bytes as they are, as Lazarus strings do. }
unit TrevandorPercurso;

{$IFDEF FPC}{$mode delphi}{$H+}{$ENDIF}

interface

{$IF DEFINED(MSWINDOWS) AND (DEFINED(CPU386) OR DEFINED(CPUX86))}
  {$DEFINE TRV_STDCALL}
{$IFEND}

const
{$IFDEF MSWINDOWS}
  BibliotecaTrevandor = 'libtrevandor-percurso.dll';
{$ELSE}
  BibliotecaTrevandor = 'trevandor-percurso';
{$ENDIF}

  TRV_VALIDO = 0;
  TRV_UF_DESCONHECIDA = -1;
  TRV_ARGUMENTO_INVALIDO = -2;
  TRV_MEMORIA_INSUFICIENTE = -3;
  TRV_RESPOSTA_GRANDE_DEMAIS = -4;
  TRV_FALHA_INTERNA = -5;
  TRV_MUNICIPIO_DESCONHECIDO = -6;
  TRV_MUNICIPIO_NAO_ACHADO = -7;
  TRV_MAIOR_MENSAGEM = 661; { a msg buffer of this size holds any answer of trv_verifica }

type
  PPAnsiChar = ^PAnsiChar;

function trv_verifica(ini, fim: PAnsiChar; percurso: PPAnsiChar; n: NativeUInt; msg: PAnsiChar;
  cap: NativeUInt): Integer; {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;
function trv_sugere(ini, fim: PAnsiChar; saida: PAnsiChar; cap: NativeUInt): Integer;
  {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;
function trv_avalia_mdfe(bytes: Pointer; len: NativeUInt; saida: PAnsiChar; cap: NativeUInt): Integer;
  {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;
function trv_municipio(codigo: PAnsiChar; saida: PAnsiChar; cap: NativeUInt): Integer;
  {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;
function trv_monta(carregamento: PPAnsiChar; nc: NativeUInt; descarregamento: PPAnsiChar; nd: NativeUInt;
  saida: PAnsiChar; cap: NativeUInt): Integer; {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;
function trv_versao: PAnsiChar; {$IFDEF TRV_STDCALL}stdcall{$ELSE}cdecl{$ENDIF}; external BibliotecaTrevandor;

{ The library's UTF-8 as the language's string. }
function DeUtf8(P: PAnsiChar): string;
{ A string as the UTF-8 the library takes. }
function ParaUtf8(const S: string): UTF8String;

{ The check of a trip, the sentence in Frase; 0 when valid, the rule broken
  (1 to 8), or a negative code. }
function Verifica(const Ini, Fim: string; const Percurso: array of string; out Frase: string): Integer;
{ The suggested routes from Ini to Fim, as JSON. }
function Sugere(const Ini, Fim: string): string;
{ One MDF-e document, its bytes as they are in the file, judged; JSON. }
function AvaliaMdfe(const Documento: RawByteString): string;
{ The manifests of one load from its towns (IBGE code, 'Nome/UF' or a name
  only one municipality has), as JSON; for a town that is none, or several,
  the JSON with "erro" and "candidatos". }
function Monta(const Carregamento, Descarregamento: array of string): string;

implementation

function DeUtf8(P: PAnsiChar): string;
begin
{$IFDEF FPC}
  SetString(Result, P, Length(P));
{$ELSE}
  Result := UTF8ToString(P);
{$ENDIF}
end;

function ParaUtf8(const S: string): UTF8String;
begin
{$IFDEF FPC}
  SetString(Result, PAnsiChar(S), Length(S));
{$ELSE}
  Result := UTF8Encode(S);
{$ENDIF}
end;

function Verifica(const Ini, Fim: string; const Percurso: array of string; out Frase: string): Integer;
var
  Siglas: array of UTF8String;
  Ponteiros: array of PAnsiChar;
  Msg: array[0..TRV_MAIOR_MENSAGEM - 1] of AnsiChar;
  I: Integer;
begin
  SetLength(Siglas, Length(Percurso));
  SetLength(Ponteiros, Length(Percurso) + 1);
  for I := 0 to High(Percurso) do
  begin
    Siglas[I] := ParaUtf8(Percurso[I]);
    Ponteiros[I] := PAnsiChar(Siglas[I]);
  end;
  Result := trv_verifica(PAnsiChar(ParaUtf8(Ini)), PAnsiChar(ParaUtf8(Fim)), @Ponteiros[0], Length(Percurso),
    @Msg[0], SizeOf(Msg));
  Frase := DeUtf8(@Msg[0]);
end;

type
  TChamada = function(Saida: PAnsiChar; Cap: NativeUInt): Integer of object;

{ As snprintf: the first call says how long the answer is. }
function Resposta(Chamada: TChamada): string;
var
  N: Integer;
  Buffer: RawByteString;
begin
  N := Chamada(nil, 0);
  if N < 0 then
    Exit('');
  SetLength(Buffer, N + 1);
  Chamada(PAnsiChar(Buffer), N + 1);
  Result := DeUtf8(PAnsiChar(Buffer));
end;

type
  TPedido = class
    Ini, Fim, Documento: RawByteString;
    function ChamaSugere(Saida: PAnsiChar; Cap: NativeUInt): Integer;
    function ChamaAvalia(Saida: PAnsiChar; Cap: NativeUInt): Integer;
  end;

function TPedido.ChamaSugere(Saida: PAnsiChar; Cap: NativeUInt): Integer;
begin
  Result := trv_sugere(PAnsiChar(Ini), PAnsiChar(Fim), Saida, Cap);
end;

function TPedido.ChamaAvalia(Saida: PAnsiChar; Cap: NativeUInt): Integer;
begin
  Result := trv_avalia_mdfe(PAnsiChar(Documento), Length(Documento), Saida, Cap);
end;

function Sugere(const Ini, Fim: string): string;
var
  Pedido: TPedido;
begin
  Pedido := TPedido.Create;
  try
    Pedido.Ini := ParaUtf8(Ini);
    Pedido.Fim := ParaUtf8(Fim);
    Result := Resposta(Pedido.ChamaSugere);
  finally
    Pedido.Free;
  end;
end;

function AvaliaMdfe(const Documento: RawByteString): string;
var
  Pedido: TPedido;
begin
  Pedido := TPedido.Create;
  try
    Pedido.Documento := Documento;
    Result := Resposta(Pedido.ChamaAvalia);
  finally
    Pedido.Free;
  end;
end;

function Monta(const Carregamento, Descarregamento: array of string): string;
var
  Textos: array of UTF8String;
  Ponteiros: array of PAnsiChar;
  Buffer: RawByteString;
  I, N, Nc: Integer;
begin
  Nc := Length(Carregamento);
  SetLength(Textos, Nc + Length(Descarregamento));
  SetLength(Ponteiros, Length(Textos) + 1);
  for I := 0 to High(Carregamento) do
    Textos[I] := ParaUtf8(Carregamento[I]);
  for I := 0 to High(Descarregamento) do
    Textos[Nc + I] := ParaUtf8(Descarregamento[I]);
  for I := 0 to High(Textos) do
    Ponteiros[I] := PAnsiChar(Textos[I]);
  { As snprintf; a town not found answers in the buffer with its own code. }
  SetLength(Buffer, 4096);
  N := trv_monta(@Ponteiros[0], Nc, @Ponteiros[Nc], Length(Descarregamento), PAnsiChar(Buffer), Length(Buffer));
  if N >= Length(Buffer) then
  begin
    SetLength(Buffer, N + 1);
    N := trv_monta(@Ponteiros[0], Nc, @Ponteiros[Nc], Length(Descarregamento), PAnsiChar(Buffer), Length(Buffer));
  end;
  if (N < 0) and (N <> TRV_MUNICIPIO_NAO_ACHADO) then
    Exit('');
  Result := DeUtf8(PAnsiChar(Buffer));
end;

end.
