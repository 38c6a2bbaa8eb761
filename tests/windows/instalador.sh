#!/usr/bin/env bash
# The installer's round trip under Wine: silent install, the files and the
# uninstall key there, the installed program answering, silent uninstall
# leaving only a file of the user's, nothing else left. Judged by what the
# installer left, never by Wine's exit code.
#   instalador.sh INSTALLER.exe VERSION STAGED_FOLDER
teste=instalador
source "$(dirname "$0")/comum.sh"
instalador=$1 versao=$2 pacote=$3
[ -f "$instalador" ] || falha "no installer at $instalador"
[ "$(stat -c %s "$instalador")" -le $((12 * 1024 * 1024)) ] || falha "the installer is over 12 MB"
echo "installer: $(stat -c %s "$instalador") bytes"

destino="$WINEPREFIX/drive_c/Program Files/Trevandor"
chave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Trevandor'
limpa_instalacao
trap limpa_instalacao EXIT
wine "$instalador" /S >/dev/null 2>&1 </dev/null || true
esperados=(trevandor-percurso.exe libtrevandor-percurso.dll x86/libtrevandor-percurso.dll
    include/trevandor/percurso.h desinstalar.exe guia/guia.html guia/screenshot.png
    "../../ProgramData/Microsoft/Windows/Start Menu/Programs/Trevandor/Guia do Trevandor.lnk")
# The window goes in when it was built.
[ -f "$pacote/trevandor.exe" ] && esperados+=(trevandor.exe Qt6Widgets.dll platforms/qwindows.dll
    styles/qwindowsvistastyle.dll translations/qtbase_pt_BR.qm LICENCA-Qt-LGPL-3.0.txt
    "../../ProgramData/Microsoft/Windows/Start Menu/Programs/Trevandor/Trevandor.lnk")
for f in "${esperados[@]}"; do
    [ -f "$destino/$f" ] || falha "the installer left no $f"
done
echo "installed: ${#esperados[@]} files and entries where they belong"
[ "$(versao_instalada)" = "$versao" ] || falha "no uninstall key with the version $versao"
for f in DisplayName Publisher DisplayIcon UninstallString; do
    wine reg query "$chave" /v "$f" 2>/dev/null | grep -q "$f" || falha "the uninstall key lacks $f"
done
resposta=$(wine "C:\\Program Files\\Trevandor\\trevandor-percurso.exe" verificar RS SP SC PR 2>/dev/null | tr -d '\r')
[ "$resposta" = "O Percurso informado é VÁLIDO !" ] || falha "the installed program said: $resposta"
# A file of the user's in the folder stays; only what was installed goes.
echo "notas" >"$destino/notas.txt"
desinstala_deixando_notas "$destino"
rm -r "$destino"
if wine reg query "$chave" >/dev/null 2>&1; then falha "the uninstall key is still there"; fi
echo "instalador: ok (installed, answered, uninstalled, nothing left)"
