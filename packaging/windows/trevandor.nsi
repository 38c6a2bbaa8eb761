; The Windows installer: per machine, under Program Files, a Start-menu
; entry, an uninstaller listed under "Apps & features"; silent with /S.
;   makensis -DVERSAO=1.0.0 -DORIGEM=<staging folder> -DREMOCAO=<remocao.nsh> -DSAIDA=<installer.exe> trevandor.nsi
; REMOCAO lists the staged files and folders (Delete and RMDir lines): the
; uninstaller removes what was installed, never a folder's other contents.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "x64.nsh"

!define NOME "Trevandor"
!define EDITOR "Trevandor"
!define CHAVE "Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevandor"

Name "${NOME} ${VERSAO}"
OutFile "${SAIDA}"
InstallDir "$PROGRAMFILES64\${NOME}"
BrandingText "${NOME} ${VERSAO}"

!define MUI_ICON "${ORIGEM}\trevandor.ico"
!define MUI_UNICON "${ORIGEM}\trevandor.ico"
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

Function .onInit
    SetRegView 64
FunctionEnd

Section "Trevandor"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${ORIGEM}\*.*"
    WriteUninstaller "$INSTDIR\desinstalar.exe"
    IfFileExists "$INSTDIR\trevandor.exe" 0 +3
        CreateDirectory "$SMPROGRAMS\${NOME}"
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
FunctionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\${NOME}\${NOME}.lnk"
    RMDir "$SMPROGRAMS\${NOME}"
    !include "${REMOCAO}"
    Delete "$INSTDIR\desinstalar.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${CHAVE}"
SectionEnd
