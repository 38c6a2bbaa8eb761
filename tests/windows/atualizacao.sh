#!/usr/bin/env bash
# The upgrade under Wine: the older version into a folder of the user's,
# with a file of the user's in it; the new installer refuses while the
# window is open (when the window was built); then, though asked for another
# folder, installs into the older one, whose file it no longer has is gone;
# then the uninstaller leaves only the user's file.
#   atualizacao.sh OLD_INSTALLER.exe NEW_INSTALLER.exe NEW_VERSION WINDOW_FOLDER ESPERA_MUTEX.exe
teste=atualizacao
source "$(dirname "$0")/comum.sh"
antigo=$1 novo=$2 versao=$3 janela=$4 espera_mutex=$5
[ -f "$antigo" ] && [ -f "$novo" ] || falha "no installers at $antigo and $novo"
# /D= takes no quotes, and Wine quotes an argument with a blank: these
# folders have none.
pasta="$WINEPREFIX/drive_c/Dados/Trevandor-Antigo" outra="$WINEPREFIX/drive_c/OutraPasta"
padrao="$WINEPREFIX/drive_c/Program Files/Trevandor"
janela_pid=
trap '[ -z "$janela_pid" ] || kill "$janela_pid" 2>/dev/null || true; limpa_instalacao' EXIT
limpa_instalacao
wine "$antigo" /S '/D=C:\Dados\Trevandor-Antigo' >/dev/null 2>&1 </dev/null || true
[ "$(versao_instalada)" = 0.9.0 ] && [ -f "$pasta/LEIA-ME-0.9.txt" ] && [ -f "$pasta/desinstalar.exe" ] ||
    falha "the older version did not install into the folder chosen"
echo "notas" >"$pasta/notas.txt"
echo "step 1: 0.9.0 installed into C:\\Dados\\Trevandor-Antigo, a file of the user's beside it"

if [ -f "$janela/trevandor.exe" ]; then
    (cd "$janela" && exec wine ./trevandor.exe -platform offscreen >/dev/null 2>&1 </dev/null) &
    janela_pid=$!
    wine "$espera_mutex" TrevandorJanela 60 >/dev/null 2>&1 </dev/null || falha "the window never started"
    wine "$novo" /S >/dev/null 2>&1 </dev/null || true
    [ "$(versao_instalada)" = 0.9.0 ] && [ -f "$pasta/LEIA-ME-0.9.txt" ] ||
        falha "the installer replaced the program while its window was open"
    kill "$janela_pid"
    wait "$janela_pid" 2>/dev/null || true
    janela_pid=
    echo "step 2: with the window open, the installer refused and changed nothing"
fi

wine "$novo" /S '/D=C:\OutraPasta' >/dev/null 2>&1 </dev/null || true
for f in trevandor-percurso.exe libtrevandor-percurso.dll x86/libtrevandor-percurso.dll desinstalar.exe notas.txt; do
    [ -f "$pasta/$f" ] || falha "after the upgrade, no $f in the older folder"
done
[ "$(versao_instalada)" = "$versao" ] || falha "the upgrade left version $(versao_instalada)"
[ ! -e "$pasta/LEIA-ME-0.9.txt" ] || falha "the upgrade kept a file the new version does not have"
[ ! -e "$outra" ] && [ ! -e "$padrao" ] || falha "the upgrade installed into another folder"
resposta=$(wine 'C:\Dados\Trevandor-Antigo\trevandor-percurso.exe' verificar RS SP SC PR 2>/dev/null | tr -d '\r')
[ "$resposta" = "O Percurso informado é VÁLIDO !" ] || falha "the upgraded program said: $resposta"
echo "step 3: $versao installed over it, into its folder though another was asked for; the file it no longer has is gone"

desinstala_deixando_notas "$pasta"
[ -z "$(versao_instalada)" ] || falha "the uninstall key is still there"
echo "atualizacao: ok (installed, upgraded in place, uninstalled; only the user's file is left)"
