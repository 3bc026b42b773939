#!/usr/bin/env bash
# The Windows kiosk supervisor under Wine, with its limits shortened (no ping for 8 s, not ready 15 s after
# the start): it starts the station on the demo store; Escape twice, a killed station and a stopped one
# (SIGSTOP on its Wine process) each come back on the waiting screen; a station that cannot reach its
# store (its fatal box up) is ended at the readiness limit and started again. Each restart is a line on
# stderr and an event on Wine's eventlog channel. The times go to <artifacts>/windows-quiosque-tempos.txt.
# Usage: windows-quiosque.sh <vitrix-quiosque.exe> <vitrix.exe> <vitrix_demo.exe> <artifacts folder>
source "$(dirname "$0")/wine.sh"
exigir_wine
# The supervisor never ends by itself: whatever ends the test, the prefix's processes go with it.
wine_iniciar windows-quiosque "$4"
TEMPOS="$E2E_ARTEFATOS/$E2E_NOME-tempos.txt"
REINICIOS=0
: >"$TEMPOS"

# The station's own Wine process, not the supervisor's.
estacao()
{
    pgrep -f '\\vitrix\.exe$' | head -n1
}

# Usage: esperar_reinicio <what ended it> <extended regex of the supervisor's line> <how many such lines by
# now> <seconds> <old station pid>. The supervisor's new station must start within 3 s of
# its line (its pause is 2 s); records the times from the end to the line, to the new process, to its
# window and to its waiting screen read.
esperar_reinicio()
{
    local inicio limite nova pid_nova linha processo janela
    inicio=$(date +%s%N)
    limite=$((SECONDS + $4))
    until (($(grep -cE -- "$2" "$VITRIX_LOG") >= $3)); do
        ((SECONDS < limite)) || falhar "$1: the supervisor said nothing like /$2/ within $4 s: $(tail -n 5 "$VITRIX_LOG")"
        sleep 0.05
    done
    linha=$(date +%s%N)
    until pid_nova=$(estacao) && [[ -n "$pid_nova" && "$pid_nova" != "$5" ]]; do
        (($(date +%s%N) - linha < 3000000000)) || falhar "$1: no new station 3 s after the supervisor's line"
        sleep 0.05
    done
    processo=$(date +%s%N)
    until nova=$(janela_da_estacao "$pid_nova"); do
        ((SECONDS < limite + 20)) || falhar "$1: no new station window"
        sleep 0.1
    done
    janela=$(date +%s%N)
    REINICIOS=$((REINICIOS + 1))
    esperar_texto "de-volta-$REINICIOS" 'Passeoproduto' 30
    printf '%-9s end to: the line %5d ms, the new process %5d ms, its window %5d ms, its waiting screen read %5d ms\n' \
        "$1:" $(((linha - inicio) / 1000000)) $(((processo - inicio) / 1000000)) $(((janela - inicio) / 1000000)) \
        $((($(date +%s%N) - inicio) / 1000000)) | tee -a "$TEMPOS"
    JANELA=$nova
}

passo "Wine prefix, demo store"
preparar_prefixo
criar_loja_demo_wine "$3"
velmor=$VELMOR_WINE
cp "$E2E_TEMP/demo/VELMOR/velmor.ini" "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$velmor/"
definir_chave_ini "$velmor/velmor.ini" Espera 600

passo "the supervisor starts the station"
iniciar_vitrix_wine supervisor "$1" VITRIX_QUIOSQUE_ESTACAO="$(caminho_windows "$2")" VITRIX_QUIOSQUE_VIGIA=8 \
    VITRIX_QUIOSQUE_PRONTA=15 WINEDEBUG=-all,+eventlog
inicio=$(date +%s%N)
JANELA=$(esperar_janela "Vitrix de preço" 60)
janela=$(date +%s%N)
esperar_texto aguardando 'Passeoproduto' 30
printf '%-9s start to: its window %5d ms, its waiting screen read %5d ms\n' "first:" $(((janela - inicio) / 1000000)) \
    $((($(date +%s%N) - inicio) / 1000000)) | tee -a "$TEMPOS"

passo "Escape twice"
focar_janela_wine "$JANELA"
xdotool key Escape
sleep 1
focar "$JANELA"
antiga=$(estacao)
xdotool key Escape
esperar_reinicio "Escape" 'vitrix-quiosque: the station ended with exit code 0; starting it again in 2 s' 1 20 "$antiga"

passo "the station killed"
sleep 3
# Wine reports a process whose Unix process was killed as ended with 0, so only the count tells.
antiga=$(estacao)
kill -KILL "$antiga"
esperar_reinicio "killed" 'the station ended with exit code' 2 20 "$antiga"

passo "the station stopped: no ping for 8 s"
sleep 3
antiga=$(estacao)
kill -STOP "$antiga"
esperar_reinicio "stopped" 'vitrix-quiosque: the station did not answer for 8 s; ended it; starting it again in 2 s' \
    1 30 "$antiga"

passo "a store it cannot reach: the fatal box, ended 15 s after the start"
printf '%s\r\n' '[SQL Server]' 'Servidor=FECHADO' >"$velmor/velmor.ini"
# Port 1 of the loopback is closed: FreeTDS is refused at once.
printf '%s\r\n' '[FECHADO]' 'DriverID=MSSQL' 'ODBCDriver=FreeTDS' 'Server=127.0.0.1,1' 'Database=loja' \
    'User_name=vitrix' 'Password=Segredo-Do-Teste' >"$velmor/conexoes.ini"
sleep 2
kill -KILL "$(estacao)"
limite=$((SECONDS + 40))
until (($(grep -c 'showed no waiting screen 15 s after its start' "$VITRIX_LOG") >= 1)); do
    ((SECONDS < limite)) || falhar "the station with its fatal box was not ended at the limit: $(tail -n 5 "$VITRIX_LOG")"
    sleep 0.5
done
capturar caixa-fatal >/dev/null

passo "each restart in the event log, and no password"
for causa in 'ended with exit code 0' 'did not answer for 8 s' 'showed no waiting screen'; do
    grep -qE "eventlog:ReportEventW L\"vitrix-quiosque: the station $causa" "$VITRIX_LOG" ||
        falhar "no event for the restart \"$causa\": $(grep eventlog "$VITRIX_LOG" | tail -n 5)"
done
! grep -q 'Segredo-Do-Teste' "$VITRIX_LOG" || falhar "the database password reached the log"
kill "$VITRIX_PID" 2>/dev/null || true
VITRIX_PID=""
cat "$TEMPOS"
passo "passed"
