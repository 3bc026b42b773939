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
# The window behind the fatal box shows the prompt.
esperar_texto principal 'Passeoproduto'
# The driver's own words: FreeTDS says it is unable to connect.
esperar_texto caixa 'conn?ect' 15 ocr_janela "$caixa"
texto_contem "$TEXTO_LIDO" 'segredo' && falhar "the fatal box shows the database password ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"

focar "$caixa"
xdotool key Return
esperar_fim 15 1
! grep -q 'segredo' "$VITRIX_LOG" || falhar "vitrix wrote the database password to its output: $(cat "$VITRIX_LOG")"
