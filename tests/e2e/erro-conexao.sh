#!/usr/bin/env bash
# A server that refuses the connection: the window shows, then the fatal "Application Error" box, whose text
# never carries the password; OK ends the station with exit code 1.
# Usage: erro-conexao.sh <vitrix> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar erro-conexao "$2"

pasta="$E2E_TEMP/config"
mkdir -p "$pasta/VELMOR"
# Port 1 of the loopback is closed: FreeTDS is refused at once.
printf '%s\r\n' '[SQL Server]' 'Servidor=127.0.0.1,1' 'Banco=loja' 'Login=vitrix' \
    'Password=segredo-nao-mostrar' 'OSAuthent=0' '' '[Vitrix]' 'Espera=10' >"$pasta/VELMOR/velmor.ini"
iniciar_vitrix "$1" "$pasta"

caixa=$(esperar_janela "Application Error" 60)
[[ -n "$(janela_com_nome "Vitrix de preço")" ]] ||
    falhar "the main window should stay shown behind the fatal box; visible windows: $(janelas_visiveis)"
tela=$(capturar caixa)
texto=$(ocr "$tela")
texto_contem "$texto" 'Passeoproduto' || falhar "the window behind the fatal box should show the prompt ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
texto=$(ocr_janela "$tela" "$caixa")
# The driver's own words: FreeTDS says it is unable to connect.
texto_contem "$texto" 'conn?ect' || falhar "the fatal box should carry the driver's message ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
texto_contem "$texto" 'segredo' && falhar "the fatal box shows the database password ($tela): $(tr '\n' ' ' <<<"$texto")"

focar "$caixa"
xdotool key Return
esperar_fim 15 1
! grep -q 'segredo' "$VITRIX_LOG" || falhar "vitrix wrote the database password to its output: $(cat "$VITRIX_LOG")"
