#!/usr/bin/env bash
# A SQL Server that accepts the connection and never answers: the window shows, then the fatal
# "Application Error" box within the login time-out and 2 s more; Enter closes it and the station ends
# with exit code 1. The password never reaches the server in clear, and the station prints no driver warning.
# Usage: servidor-mudo.sh <vitrix> <vitrix_servidor_tds> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar servidor-mudo "$3"

senha='segredo-nao-mostrar'
espera_login=3
iniciar_servidor_tds "$2" silencioso "$senha"

pasta="$E2E_TEMP/config"
mkdir -p "$pasta/VELMOR"
printf '%s\r\n' '[SQL Server]' 'Servidor=LOJA' '' '[Vitrix]' 'Espera=10' >"$pasta/VELMOR/velmor.ini"
printf '%s\r\n' '[LOJA]' "Server=127.0.0.1,$porta" 'Database=loja' 'User_name=vitrix' "Password=$senha" \
    "LoginTimeout=$espera_login" >"$pasta/VELMOR/conexoes.ini"
iniciar_vitrix "$1" "$pasta"

# The wait starts once the window is up (it paints before the connection is opened); how long a loaded
# machine takes to start the process does not count.
principal=$(esperar_janela "Vitrix de preço" 20)
passo "main window $principal shown"
inicio=$(date +%s%N)
caixa=$(esperar_janela "Application Error" $((espera_login + 10)))
decorridos_ms=$((($(date +%s%N) - inicio) / 1000000))
passo "the fatal box $decorridos_ms ms after the window"
((decorridos_ms <= (espera_login + 2) * 1000)) ||
    falhar "the fatal box came after $decorridos_ms ms, beyond the login time-out of $espera_login s and 2 s more"
# The driver's time-out.
esperar_texto caixa 'Timeoutexpired' 15 ocr_janela "$caixa"

focar "$caixa"
xdotool key Return
esperar_fim 10 1

exec {entrada_servidor}>&-
wait "$servidor_pid" || falhar "the stand-in failed: $(cat "$E2E_TEMP/servidor.out")"
grep -q '^senha protegida$' "$E2E_TEMP/servidor.out" ||
    falhar "the password reached the server in clear: $(cat "$E2E_TEMP/servidor.out")"
! grep -q QODBC "$VITRIX_LOG" || falhar "vitrix printed the SQL driver's warnings: $(cat "$VITRIX_LOG")"
