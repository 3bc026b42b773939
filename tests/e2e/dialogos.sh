#!/usr/bin/env bash
# Escape that closes a dialog belongs to the dialog: after the missing-logo box, the Ctrl+K prompt and the
# file dialog are each closed with Escape, the station is still full screen; then Esc leaves full screen and
# Esc again quits with exit code 0.
# Usage: dialogos.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar dialogos "$3"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Logotipo "$E2E_TEMP/nao-existe.png"

# Usage: fechar_com_escape <window id> <what it is>; the release that follows the press must act nowhere.
fechar_com_escape()
{
    focar "$1"
    xdotool key Escape
    esperar_janela_sumir "$1"
    sleep 1
    capturar "depois-de-$2" >/dev/null
    vitrix_rodando || falhar "vitrix ended after Escape closed the $2"
    geometria "$janela"
    [[ "$JANELA_X,$JANELA_Y ${JANELA_LARGURA}x$JANELA_ALTURA" == "0,0 1280x800" ]] ||
        falhar "after Escape closed the $2 the station should still be full screen 0,0 1280x800, it is at $JANELA_X,$JANELA_Y ${JANELA_LARGURA}x$JANELA_ALTURA"
    passo "the $2 closed with Escape; still full screen"
}

iniciar_vitrix "$1" "$demo"
caixa=$(esperar_janela "Vitrix")
janela=$(esperar_janela "Vitrix de preço")
# The box says the logo file was not found.
esperar_texto caixa 'encontrado' 15 ocr_janela "$caixa"
fechar_com_escape "$caixa" "missing-logo box"
esperar_texto inicio 'Passeoproduto'

focar "$janela"
xdotool key ctrl+k
fechar_com_escape "$(esperar_janela "Configuração" 10)" "password prompt"

focar "$janela"
xdotool key ctrl+k
senha=$(esperar_janela "Configuração" 10)
focar "$senha"
xdotool type --delay 2 gerente123
xdotool key Return
esperar_janela_sumir "$senha"
fechar_com_escape "$(esperar_janela "Open" 15)" "file dialog"

focar "$janela"
xdotool key Escape
limite=$((SECONDS + 10))
while geometria "$janela" && [[ $JANELA_LARGURA -ne 745 || $JANELA_ALTURA -ne 647 ]]; do
    ((SECONDS < limite)) || falhar "after Esc the window should be 745x647, it is ${JANELA_LARGURA}x$JANELA_ALTURA"
    sleep 0.1
done
focar "$janela"
xdotool key Escape
esperar_fim 10 0
