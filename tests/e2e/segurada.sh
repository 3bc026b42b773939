#!/usr/bin/env bash
# Keys held down on the X server's own auto-repeat: a held digit types once, a held Escape only leaves full
# screen, and a scanner's burst of the same digit still counts every one.
# Usage: segurada.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar segurada "$3"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
# The X server repeats a held key after 660 ms, every 40 ms: the hold below lasts past a dozen repeats.
command -v xset >/dev/null || { echo "SKIP: xset is not installed (x11-xserver-utils)"; exit 77; }
xset r on
xset r rate 660 25

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'

# Arroz Branco Tipo 1 5kg, R$ 24,90: its first digit held, the rest (with "0000") as a scanner sends it.
focar "$janela"
xdotool keydown 7
sleep 1.2
xdotool keyup 7
xdotool type --delay 1 897010000013
xdotool key Return
# Once the lookup's price shows, no red message may stand beside it.
esperar_texto digito-segurado 'Total.*24[.,]90' 10
mensagem=$(ocr_vermelho "$TELA_LIDA")
texto_contem "$mensagem" 'localizado|inv.lido' &&
    falhar "a held 7 then 897010000013 should read 7897010000013 ($TELA_LIDA); the station says: $(tr '\n' ' ' <<<"$mensagem")"

focar "$janela"
xdotool keydown Escape
sleep 1.2
xdotool keyup Escape
sleep 1
vitrix_rodando || falhar "a held Escape closed the station; it should only leave full screen"
limite=$((SECONDS + 10))
while geometria "$janela" && [[ $JANELA_LARGURA -ne 745 || $JANELA_ALTURA -ne 647 ]]; do
    ((SECONDS < limite)) ||
        falhar "after a held Escape the window should be 745x647, it is ${JANELA_LARGURA}x$JANELA_ALTURA"
    sleep 0.1
done
passo "a held Escape left full screen; the station runs on"

focar "$janela"
xdotool key Escape
esperar_fim 10 0
