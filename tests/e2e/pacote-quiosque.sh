#!/usr/bin/env bash
# The kiosk session as a store runs it: the Debian package built from this build installed with apt-get,
# then the session itself (its compositor script, sway configuration and restart loop, as the package's user
# vitrix) on sway's headless backend, on the demo store: full screen from the start, two scans, an unknown
# code, Ctrl+K's password prompt and file dialog, Escape twice and the station back, and the watchdog's
# notifications through the session (the test plays systemd's socket). Typed through the virtual-keyboard
# protocol (wtype), read through screenshots (grim) and OCR. The package is purged at the end, also on failure.
# Root only; skips (77) without root, without the tools, or when a vitrix package is already installed.
# Usage: pacote-quiosque.sh <build folder> <vitrix_demo> <vitrix_ouvinte_avisos> <artifacts folder>
source "$(dirname "$0")/pacote-comum.sh"

# A dialog opens centred over the station: its small type reads best cut out from the large type
# around it, so the centre is read on its own too.
ocr_dialogo()
{
    local centro="${1%.png}-centro.png"
    ocr_ampliado "$1"
    convert "$1" -gravity center -crop 40%x40%+0+0 +repage -colorspace Gray -resize 200% "$centro"
    ocr "$centro"
}

# The centre that ocr_dialogo reads on its own, as WxH+X+Y.
centro_da_tela()
{
    local largura altura
    read -r largura altura <<<"$(identify -format '%w %h' "$1")"
    echo "$((largura * 2 / 5))x$((altura * 2 / 5))+$((largura * 3 / 10))+$((altura * 3 / 10))"
}

# Usage: senha_digitada <screenshot> <dark pixels of the centre before typing>: the prompt asks for "Senha:"
# and the centre has gained at least 20 dark pixels a character.
senha_digitada()
{
    local escuros
    TEXTO_LIDO=$(ocr_dialogo "$1")
    texto_contem "$TEXTO_LIDO" 'Senha' ||
        { echo "the prompt should ask for \"Senha:\" ($1); OCR read: $(tr '\n' ' ' <<<"$TEXTO_LIDO")" >&2; return 1; }
    escuros=$(pixels_escuros "$1" "$(centro_da_tela "$1")")
    ((escuros >= $2 + 200)) ||
        { echo "the typed password should show in the prompt ($1): $escuros dark pixels in the centre, $2 before typing" >&2; return 1; }
}

# Usage: avisos <text>: how many notifications of that text the listener received.
avisos()
{
    grep -c " $1\$" "$E2E_TEMP/avisos.log" || true
}

# Usage: esperar_prontos <count> <seconds>: READY=1 from that many stations.
esperar_prontos()
{
    local limite=$((SECONDS + $2))
    until (($(avisos READY=1) >= $1)); do
        ((SECONDS < limite)) || falhar "expected $1 READY=1 within $2 s; received: $(cat "$E2E_TEMP/avisos.log")"
        sleep 0.2
    done
}

pacote_iniciar pacote-quiosque "$4" apt-get dpkg-query cpack dpkg-shlibdeps sway swaymsg wtype grim tesseract \
    convert setpriv
construir_pacote "$1"
instalar_pacote

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
chown -R vitrix: "$demo"
produto=$(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" | head -n1)
# An 8-digit code with a digit that repeats at once ("00"), as a scanner sends it.
curto=$(grep -E '^[0-9]*(00|11|22|33|44|55|66|77|88|99)[0-9]* .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" |
    grep -E '^[0-9]{8} ' | head -n1)
ausente=$(grep -E '^[0-9]{13} .*localizado' "$demo/relatorio.txt" | awk '{print $1}')
[[ -n "$produto" && -n "$curto" && -n "$ausente" ]] ||
    falhar "the demo report should list a GTIN-13, a GTIN-8 with a repeated digit and a missing code: $(cat "$demo/relatorio.txt")"

# systemd's notification socket, played by the test: the session passes it down to the station through sway.
AVISOS_SOQUETE="$E2E_TEMP/notify"
"$3" "$AVISOS_SOQUETE" >"$E2E_TEMP/avisos.log" 2>&1 &
AVISOS_PID=$!
iniciar_sessao "$demo"
esperar_texto aguardando 'Passeoproduto'
exigir_tela_cheia 1 "the station should be full screen from the start"

passo "scanning: a GTIN-13, then a GTIN-8 whose second digit is held down for 1.5 s"
codigo=${produto%% *}
digitar "$codigo" -k Return
codigo=${curto%% *}
# Held past the repeat delay, the key still types its digit once; the fast repeated digits all count.
digitar "${codigo:0:1}" -P "${codigo:1:1}" -s 1500 -p "${codigo:1:1}" "${codigo:2}" -k Return
preco1=${produto##* } preco2=${curto##* }
total=$((10#${preco1/./} + 10#${preco2/./}))
printf -v total_texto '%d[.,]%02d' $((total / 100)) $((total % 100))
esperar_texto lista "Total.*[^0-9]$total_texto" 10
tela="$E2E_ARTEFATOS/$E2E_NOME-lista.png"
texto=$(cat "${tela%.png}.txt")
for preco in "$preco1" "$preco2"; do
    texto_contem "$texto" "(^|[^0-9])${preco/./[.,]}" ||
        falhar "the list should show the price $preco ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
done

passo "an unknown code"
digitar "$ausente" -k Return
esperar_texto mensagem "${ausente}.*localizado" 4 ocr_vermelho
read -r largura altura <<<"$(identify -format '%w %h' "$E2E_ARTEFATOS/$E2E_NOME-mensagem.png")"
vermelhos=$(pixels_vermelhos "$E2E_ARTEFATOS/$E2E_NOME-mensagem.png" "${largura}x$((altura / 2))+0+$((altura / 2))")
((vermelhos > 500)) || falhar "the message should be drawn in red in the lower half; found $vermelhos red pixels"

passo "Ctrl+K: the password prompt, then the file dialog, cancelled"
digitar -M ctrl -k k -m ctrl
esperar_texto senha 'Senha' 10 ocr_dialogo
vazia=$(pixels_escuros "$TELA_LIDA" "$(centro_da_tela "$TELA_LIDA")")
digitar gerente123
# What the prompt shows of the password is read once its ten characters are drawn, in dots or not.
esperar_tela senha-digitada 10 senha_digitada "$vazia"
texto_contem "$TEXTO_LIDO" 'gerente' && falhar "the password shows as typed in the prompt ($TELA_LIDA)"
digitar -k Return
# Qt's own open-file dialog, untranslated.
esperar_texto dialogo 'Filename|Filesoftype|LookIn' 15 ocr_ampliado
digitar -k Escape
esperar_texto depois-dialogo 'Passeoproduto|Total' 10
sleep 0.5
exigir_tela_cheia 1 "the station should be full screen again once the dialogs close"

passo "Escape twice"
digitar -k Escape
limite=$((SECONDS + 5))
until [[ "$(janela_estacao)" == *'"fullscreen_mode":0'* ]]; do
    ((SECONDS < limite)) || exigir_tela_cheia 0 "the first Escape should leave full screen"
    sleep 0.1
done
digitar -k Escape
passo "the station comes back on the waiting screen"
antiga=$ESTACAO_PID
limite=$((SECONDS + 10))
until janela=$(janela_estacao) && [[ -n "$janela" && "$(pid_da_janela "$janela")" != "$antiga" ]]; do
    kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended after Escape twice: $(tail -n 20 "$SESSAO_LOG")"
    ((SECONDS < limite)) || falhar "no new station window 10 s after Escape twice"
    sleep 0.2
done
ESTACAO_PID=$(pid_da_janela "$janela")
esperar_texto de-volta 'Passeoproduto' 10
exigir_tela_cheia 1 "the station that came back should be full screen"
grep -q '^vitrix-repetidor: the station ended with exit code 0; starting it again' "$SESSAO_LOG" ||
    falhar "the session's log should say the station ended and starts again: $(tail -n 20 "$SESSAO_LOG")"

passo "watchdog: READY=1 from each station, pings from its event loop, none while it is stopped"
esperar_prontos 2 10
sleep 2.5
pings=$(avisos WATCHDOG=1)
((pings >= 2)) || falhar "the station should ping every second with WATCHDOG_USEC=2000000: $(cat "$E2E_TEMP/avisos.log")"
kill -STOP "$ESTACAO_PID"
sleep 3
antes=$pings
pings=$(avisos WATCHDOG=1)
((pings - antes <= 1)) || falhar "a stopped station still pinged the watchdog ($((pings - antes)) pings in 3 s)"
# Past WatchdogSec systemd kills the session and starts it again; here the stopped station is killed as
# systemd would kill it, and the session brings a new one up.
kill -KILL "$ESTACAO_PID"
esperar_prontos 3 15
cp "$E2E_TEMP/avisos.log" "$E2E_ARTEFATOS/$E2E_NOME-avisos.txt"
encerrar_sessao
