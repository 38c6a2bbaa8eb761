; The Windows installer: per machine, under Program Files, a Start-menu
; entry, an uninstaller listed under "Apps & features"; silent with /S
; (from an elevated prompt: a per-machine install needs an administrator).
; Over an installed version it goes into that version's folder, whatever
; folder is asked for, after the older version's own uninstaller has
; removed what it installed (never the user's files there). It refuses
; while the window is open.
;   makensis -DVERSAO=1.0.0 -DORIGEM=<staging folder> -DREMOCAO=<remocao.nsh> -DSAIDA=<installer.exe> trevandor.nsi
; REMOCAO lists the staged files and folders (Delete and RMDir lines): the
; uninstaller removes what was installed, never a folder's other contents.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

!define NOME "Trevandor"
!define EDITOR "Trevandor"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevandor"

Name "${NOME} ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${NOME}"
; The folder of an installed version (.onInit insists on it).
InstallDirRegKey HKLM "${CHAVE}" "InstallLocation"

Var Anterior ; the folder of the version installed, if any
BrandingText "${NOME} ${VERSAO}"

!define MUI_ICON "${ORIGEM}\trevandor.ico"
!define MUI_UNICON "${ORIGEM}\trevandor.ico"
!define MUI_PAGE_CUSTOMFUNCTION_PRE PulaPastaSeAtualiza
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "PortugueseBR"

VIProductVersion "${VERSAO}.0"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductName" "${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "CompanyName" "${EDITOR}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileDescription" "Instalador do ${NOME}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "FileVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "ProductVersion" "${VERSAO}"
VIAddVersionKey /LANG=${LANG_PORTUGUESEBR} "LegalCopyright" "${EDITOR}"

; The window holds this name while it runs.
!macro RecusaSeAberto
    System::Call 'kernel32::OpenMutexW(i 0x00100000, i 0, w "TrevandorJanela") p .r0'
    ${If} $0 P<> 0
        System::Call 'kernel32::CloseHandle(p r0)'
        MessageBox MB_OK|MB_ICONSTOP "O Trevandor está aberto. Feche a janela do Trevandor e tente de novo." /SD IDOK
        SetErrorLevel 2
        Quit
    ${EndIf}
!macroend

Function .onInit
    SetRegView 64
    !insertmacro RecusaSeAberto
    ReadRegStr $Anterior HKLM "${CHAVE}" "InstallLocation"
    ${If} $Anterior != ""
    ${AndIf} ${FileExists} "$Anterior\desinstalar.exe"
        StrCpy $INSTDIR $Anterior
    ${Else}
        StrCpy $Anterior ""
    ${EndIf}
FunctionEnd

Function PulaPastaSeAtualiza
    ${If} $Anterior != ""
        Abort
    ${EndIf}
FunctionEnd

Section "Trevandor"
    SetShellVarContext all
    ${If} $Anterior != ""
        ; The older version's uninstaller, run in place (_?=) and awaited,
        ; removes exactly the files it installed; the user's stay.
        ExecWait '"$Anterior\desinstalar.exe" /S _?=$Anterior' $0
        Delete "$Anterior\desinstalar.exe"
    ${EndIf}
    SetOutPath "$INSTDIR"
    File /r "${ORIGEM}\*.*"
    WriteUninstaller "$INSTDIR\desinstalar.exe"
    CreateDirectory "$SMPROGRAMS\${NOME}"
    CreateShortcut "$SMPROGRAMS\${NOME}\Guia do ${NOME}.lnk" "$INSTDIR\guia\guia.html"
    IfFileExists "$INSTDIR\trevandor.exe" 0 +2
        CreateShortcut "$SMPROGRAMS\${NOME}\${NOME}.lnk" "$INSTDIR\trevandor.exe" "" "$INSTDIR\trevandor.ico"
    WriteRegStr HKLM "${CHAVE}" "DisplayName" "${NOME}"
    WriteRegStr HKLM "${CHAVE}" "DisplayVersion" "${VERSAO}"
    WriteRegStr HKLM "${CHAVE}" "Publisher" "${EDITOR}"
    WriteRegStr HKLM "${CHAVE}" "DisplayIcon" "$INSTDIR\trevandor.ico"
    WriteRegStr HKLM "${CHAVE}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${CHAVE}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
    WriteRegStr HKLM "${CHAVE}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
    WriteRegDWORD HKLM "${CHAVE}" "NoModify" 1
    WriteRegDWORD HKLM "${CHAVE}" "NoRepair" 1
SectionEnd

Function un.onInit
    SetRegView 64
    !insertmacro RecusaSeAberto
FunctionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${NOME}\${NOME}.lnk"
    Delete "$SMPROGRAMS\${NOME}\Guia do ${NOME}.lnk"
    RMDir "$SMPROGRAMS\${NOME}"
    !include "${REMOCAO}"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${CHAVE}"
SectionEnd
