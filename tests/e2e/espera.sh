#!/usr/bin/env bash
# The demo store: the window covers the screen with the prompt; Esc leaves full screen, Esc again quits.
# Usage: espera.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar espera "$3"

criar_loja_demo "$2" "$E2E_TEMP/demo"
iniciar_vitrix "$1" "$E2E_TEMP/demo"

janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
geometria "$janela"
[[ "$JANELA_X,$JANELA_Y ${JANELA_LARGURA}x$JANELA_ALTURA" == "0,0 1280x800" ]] ||
    falhar "full screen should be 0,0 1280x800, the window is at $JANELA_X,$JANELA_Y ${JANELA_LARGURA}x$JANELA_ALTURA"

focar "$janela"
xdotool key Escape
limite=$((SECONDS + 10))
while geometria "$janela" && [[ $JANELA_LARGURA -ne 745 || $JANELA_ALTURA -ne 647 ]]; do
    ((SECONDS < limite)) ||
        falhar "after Esc the window should be 745x647, it is ${JANELA_LARGURA}x$JANELA_ALTURA"
    sleep 0.1
done
# Centred: (1280-745)/2 and (800-647)/2, give or take the rounding of the half pixel.
((JANELA_X >= 267 && JANELA_X <= 268 && JANELA_Y >= 76 && JANELA_Y <= 77)) ||
    falhar "after Esc the window should be centred near 267,76, it is at $JANELA_X,$JANELA_Y"
capturar janela-normal >/dev/null

focar "$janela"
xdotool key Escape
esperar_fim 10 0
