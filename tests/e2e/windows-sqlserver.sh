#!/usr/bin/env bash
# The Windows build against the SQL Server stand-in through Wine's ODBC, the host's unixODBC and FreeTDS:
# a found scan shows its price, each repeated scan costs the server one round trip, and the login carries
# the application name "Vitrix". Then a station whose server goes away mid-shift: the next scan's failed
# lookup shows its box, which also reaches the Application event log (Wine's eventlog channel), without the
# password.
# Usage: windows-sqlserver.sh <vitrix.exe> <Linux vitrix_servidor_tds> <artifacts folder>
source "$(dirname "$0")/wine.sh"
exigir_wine
exigir_programa_linux "$2" vitrix_servidor_tds
wine_iniciar windows-sqlserver "$3"

senha='segredo-windows'
iniciar_servidor_tds "$2" loja "$senha"

# Round trips since the last question.
idas()
{
    local antes
    antes=$(grep -c '^pedidos ' "$E2E_TEMP/servidor.out" || true)
    echo >&"$entrada_servidor"
    until (($(grep -c '^pedidos ' "$E2E_TEMP/servidor.out" || true) > antes)); do sleep 0.05; done
    grep '^pedidos ' "$E2E_TEMP/servidor.out" | tail -n1 | awk '{print $2}'
}

passo "Wine prefix"
preparar_prefixo
velmor="$WINEPREFIX/drive_c/ProgramData/VELMOR"
mkdir -p "$velmor"
printf '%s\r\n' '[SQL Server]' 'Servidor=LOJA' '' '[Vitrix]' 'Espera=60' >"$velmor/velmor.ini"
# FreeTDS by name: the drivers Wine lists are the host's, none of Microsoft's.
printf '%s\r\n' '[LOJA]' 'DriverID=MSSQL' 'ODBCDriver=FreeTDS' "Server=127.0.0.1,$porta" 'Database=loja' \
    'User_name=vitrix' "Password=$senha" >"$velmor/conexoes.ini"

iniciar_vitrix_wine vitrix "$1"
janela=$(esperar_janela "Vitrix de preço" 60)
esperar_texto aguardando 'Passeoproduto' 30
idas >/dev/null

focar_janela_wine "$janela"
digitar_codigo 7891234567895
esperar_texto produto "ARROZ.*23[.,]90" 20
primeira=$(idas)
passo "the first scan cost $primeira round trips"
for vez in 2 3; do
    digitar_codigo 7891234567895
    esperar_texto "produto-$vez" "Total.*$((vez * 2390 / 100))[.,]$(printf %02d $((vez * 2390 % 100)))" 20
    n=$(idas)
    [[ $n -eq 1 ]] || falhar "scan $vez of the same code cost $n round trips, expected 1"
done

sair_com_escape "$janela"
esperar_fim 30 0

exec {entrada_servidor}>&-
wait "$servidor_pid" || true
grep -qx 'aplicacao Vitrix' "$E2E_TEMP/servidor.out" ||
    falhar "the login's application name should be Vitrix: $(cat "$E2E_TEMP/servidor.out")"
grep -qx 'senha protegida' "$E2E_TEMP/servidor.out" || falhar "the password reached the stand-in in clear"

passo "the server gone mid-shift: the failed lookup's box, in the event log"
rm -f "$E2E_TEMP/entrada-servidor"
iniciar_servidor_tds "$2" loja "$senha"
printf '%s\r\n' '[LOJA]' 'DriverID=MSSQL' 'ODBCDriver=FreeTDS' "Server=127.0.0.1,$porta" 'Database=loja' \
    'User_name=vitrix' "Password=$senha" >"$velmor/conexoes.ini"
iniciar_vitrix_wine vitrix-eventos "$1" WINEDEBUG=-all,+eventlog
janela=$(esperar_janela "Vitrix de preço" 60)
esperar_texto aguardando-eventos 'Passeoproduto' 30
focar_janela_wine "$janela"
digitar_codigo 7891234567895
esperar_texto produto-eventos "ARROZ.*23[.,]90" 20
kill -KILL "$servidor_pid"
wait "$servidor_pid" 2>/dev/null || true
digitar_codigo 7891234567895
limite=$((SECONDS + 60))
until grep -q 'err:eventlog:ReportEventW' "$VITRIX_LOG"; do
    ((SECONDS < limite)) || falhar "no error event 60 s after a scan with the server gone: $(tail -n 5 "$VITRIX_LOG")"
    sleep 0.2
done
capturar caixa-consulta >/dev/null
passo "$(grep -m1 'err:eventlog:ReportEventW' "$VITRIX_LOG" | cut -c1-200)"
! grep -q "$senha" "$VITRIX_LOG" || falhar "the database password reached the event log"
kill "$VITRIX_PID" 2>/dev/null || true
VITRIX_PID=""
passo "passed"
