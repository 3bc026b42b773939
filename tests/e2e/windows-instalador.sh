#!/usr/bin/env bash
# The Windows installer under Wine: a silent install into Program Files\Vitrix; the installed station on
# the demo store, its velmor.ini in C:\ProgramData\VELMOR: the waiting screen, a found code's row and price,
# an unknown code's red message, Ctrl+K refused to a user without the level, Esc twice and exit code 0;
# without velmor.ini the refusal box and exit code 0; each box also in the Application event log under the
# source "Vitrix" that the installer registers (read on Wine's eventlog channel: Wine keeps no log to read
# back), the typed password never; the silent uninstaller removes what was installed and leaves velmor.ini;
# installed as a kiosk (/QUIOSQUE), the supervisor starts at logon, and goes with the uninstaller.
# Usage: windows-instalador.sh <vitrix-<version>-setup.exe> <vitrix_demo.exe> <Qt's qoffscreen.dll>
#        <artifacts folder>
source "$(dirname "$0")/wine.sh"
exigir_wine
wine_iniciar windows-instalador "$4"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH
c="$WINEPREFIX/drive_c"
instalada="$c/Program Files/Vitrix"
velmor="$c/ProgramData/VELMOR"
chave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vitrix'
fonte_eventos='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\Vitrix'

passo "Wine prefix"
preparar_prefixo

passo "silent install"
wine "$1" /S || falhar "the installer ended with exit code $?"
for arquivo in vitrix.exe desinstalar.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6Sql.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll platforms/qwindows.dll sqldrivers/qsqlite.dll sqldrivers/qsqlodbc.dll \
    libvitrix_voz.dll espeak-ng-data/phondata espeak-ng-data/pt_dict espeak-ng-data/lang/roa/pt-BR \
    licencas/espeak-ng/COPYING licencas/espeak-ng/espeak-ng-LEIAME.txt; do
    [[ -f "$instalada/$arquivo" ]] || falhar "the installer did not put $arquivo into Program Files\\Vitrix"
done
[[ -f "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vitrix/Vitrix.lnk" ]] || falhar "no Start-menu entry"
[[ ! -e "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/StartUp/Vitrix.lnk" ]] ||
    falhar "the station starts at logon without /INICIAR"
wine reg query "$chave" /v UninstallString 2>/dev/null | grep -q 'desinstalar.exe' ||
    falhar "the uninstaller is not registered in Programs and Features"
[[ ! -e "$velmor" ]] || falhar "the installer made C:\\ProgramData\\VELMOR"
wine reg query "$fonte_eventos" /v EventMessageFile 2>/dev/null | grep -qi 'Vitrix\\vitrix.exe' ||
    falhar "the installer did not register the event source Vitrix with vitrix.exe's messages"

# The demo store, made by the demo tool beside a copy of the installed files, with Qt's offscreen platform
# that it draws on; its configuration goes where the suite keeps it.
passo "demo store"
mkdir -p "$E2E_TEMP/demo-bin"
cp -r "$instalada/." "$E2E_TEMP/demo-bin/"
cp "$2" "$E2E_TEMP/demo-bin/"
cp "$3" "$E2E_TEMP/demo-bin/platforms/"
wine "$E2E_TEMP/demo-bin/$(basename "$2")" "Z:${E2E_TEMP//\//\\}\\demo" >"$E2E_TEMP/relatorio.txt" 2>"$E2E_TEMP/demo.err" ||
    falhar "vitrix_demo.exe failed: $(cat "$E2E_TEMP/demo.err")"
sed -i 's/\r$//' "$E2E_TEMP/relatorio.txt"
mkdir -p "$velmor"
cp "$E2E_TEMP/demo/VELMOR/velmor.ini" "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$velmor/"
definir_chave_ini "$velmor/velmor.ini" Espera 60
linha=$(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$E2E_TEMP/relatorio.txt" | head -n1)
ausente=$(grep -E '^[0-9]{13} .*localizado' "$E2E_TEMP/relatorio.txt" | awk '{print $1}')
[[ -n "$linha" && -n "$ausente" ]] || falhar "the demo report lists no product and missing code: $(cat "$E2E_TEMP/relatorio.txt")"
codigo=${linha%% *}
preco=${linha##* }

iniciar_vitrix_windows()
{
    VITRIX_LOG="$E2E_TEMP/vitrix-$(date +%s%N).log"
    # Wine prints each event it is given on its eventlog channel.
    (cd "$E2E_TEMP" && WINEDEBUG=-all,+eventlog exec wine 'C:\Program Files\Vitrix\vitrix.exe') >"$VITRIX_LOG" 2>&1 &
    VITRIX_PID=$!
    passo "vitrix.exe started (pid $VITRIX_PID)"
}

# Usage: exigir_evento <extended regex>: a line of the station's Wine log.
exigir_evento()
{
    local limite=$((SECONDS + 5))
    until grep -qE -- "$1" "$VITRIX_LOG"; do
        ((SECONDS < limite)) || falhar "no event /$1/ on Wine's eventlog channel: $(grep eventlog "$VITRIX_LOG" | tail -n 5)"
        sleep 0.2
    done
}

inicio=$(date +%s%N)
iniciar_vitrix_windows
janela=$(esperar_janela "Vitrix de preço" 60)
esperar_texto aguardando 'Passeoproduto' 30
printf 'start to waiting screen under Wine (OCR-read): %d ms\n' $((($(date +%s%N) - inicio) / 1000000)) |
    tee "$E2E_ARTEFATOS/$E2E_NOME-tempo.txt"

focar_janela_wine "$janela"
digitar_codigo "$codigo"
esperar_texto produto "(^|[^0-9])${preco/./[.,]}" 15
palavra=$(awk '{print $2}' <<<"$linha" | grep -oE '^[A-Za-z]+' || true)
texto=$(cat "$E2E_ARTEFATOS/$E2E_NOME-produto.txt")
((${#palavra} < 4)) || texto_contem "$texto" "$palavra" ||
    falhar "the row should show the product \"$palavra...\"; OCR read: $(tr '\n' ' ' <<<"$texto")"

digitar_codigo "$ausente"
esperar_texto mensagem "${ausente}.*localizado" 6 ocr_vermelho

passo "Ctrl+K, a cashier's password: refused, and both the prompt and the refusal in the event log"
focar "$janela"
xdotool key ctrl+k
senha=$(esperar_janela "Configuração" 15)
focar "$senha"
xdotool type --delay 20 caixa123
xdotool key Return
esperar_janela_sumir "$senha"
recusa=$(esperar_janela "Vitrix" 15)
exigir_evento 'trace:eventlog:ReportEventW L"Prompt: Configura'
exigir_evento 'err:eventlog:ReportEventW L"Error: Usu\\00e1rio n\\00e3o tem acesso para configurar\.'
! grep -q caixa123 "$VITRIX_LOG" || falhar "the typed password reached the log: $(grep caixa123 "$VITRIX_LOG")"
focar "$recusa"
xdotool key Return
esperar_janela_sumir "$recusa"

sair_com_escape "$janela"
esperar_fim 20 0

passo "without velmor.ini"
mv "$velmor/velmor.ini" "$E2E_TEMP/velmor.ini"
iniciar_vitrix_windows
caixa=$(esperar_janela "Vitrix" 60)
principal=$(xdotool search --name '^Vitrix de preço$' 2>/dev/null || true)
[[ -z "$principal" ]] || falhar "a window \"Vitrix de preço\" exists ($principal) next to the refusal box"
# The refusal text.
esperar_texto recusa 'ZELVO|instalado' 30 ocr_janela "$caixa"
exigir_evento 'err:eventlog:ReportEventW L"Error: Para usar este aplicativo'

focar "$caixa"
xdotool key Return
esperar_fim 20 0

passo "silent uninstall"
mv "$E2E_TEMP/velmor.ini" "$velmor/velmor.ini"
wine "$instalada/desinstalar.exe" /S || falhar "the uninstaller ended with exit code $?"
# The uninstaller runs from a copy of itself in the temporary folder and returns at once.
limite=$((SECONDS + 60))
while [[ -e "$instalada" ]]; do
    ((SECONDS < limite)) || falhar "Program Files\\Vitrix still there 60 s after the uninstaller: $(ls -R "$instalada")"
    sleep 0.5
done
[[ ! -e "$c/ProgramData/Microsoft/Windows/Start Menu/Programs/Vitrix" ]] || falhar "the Start-menu entry is left"
! wine reg query "$chave" >/dev/null 2>&1 || falhar "the uninstaller left its registration"
! wine reg query "$fonte_eventos" >/dev/null 2>&1 || falhar "the uninstaller left the event source"
[[ -f "$velmor/velmor.ini" && -f "$velmor/conexoes.ini" ]] || falhar "the uninstaller touched C:\\ProgramData\\VELMOR"

passo "silent install as a kiosk: the supervisor at logon instead of the station; uninstalled again"
inicio_sessao="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/StartUp/Vitrix.lnk"
wine "$1" /S /QUIOSQUE || falhar "the installer /QUIOSQUE ended with exit code $?"
[[ -f "$instalada/vitrix-quiosque.exe" ]] || falhar "the installer did not put vitrix-quiosque.exe into Program Files\\Vitrix"
# The shortcut keeps its target's path in UTF-16.
[[ -f "$inicio_sessao" ]] || falhar "installed as a kiosk, nothing starts at logon"
{ iconv -f UTF-16LE -t UTF-8 -c "$inicio_sessao" | grep -aq 'vitrix-quiosque\.exe' ||
    grep -aq 'vitrix-quiosque\.exe' "$inicio_sessao"; } || falhar "the Startup shortcut should start vitrix-quiosque.exe"
wine "$instalada/desinstalar.exe" /S || falhar "the uninstaller ended with exit code $?"
limite=$((SECONDS + 60))
while [[ -e "$instalada" || -e "$inicio_sessao" ]]; do
    ((SECONDS < limite)) || falhar "the kiosk installation was not removed 60 s after the uninstaller"
    sleep 0.5
done
# The prefix's server writes into it until it ends; the folder is removed after that.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
passo "passed"
