#!/usr/bin/env bash
# The Windows kiosk supervisor under Wine, with its limits shortened (no ping for 8 s, not ready 15 s after
# the start): it starts the station on the demo store; Escape twice, a killed station and a stopped one
# (SIGSTOP on its Wine process) each come back on the waiting screen; a station that cannot reach its
# store (its fatal box up) is ended at the readiness limit and started again. Each restart is a line on
# stderr and an event on Wine's eventlog channel. The times go to <artifacts>/windows-quiosque-tempos.txt.
# Usage: windows-quiosque.sh <vitrix-quiosque.exe> <vitrix.exe> <vitrix_demo.exe> <artifacts folder>
source "$(dirname "$0")/x11.sh"
command -v wine >/dev/null || { echo "SKIP: wine is not installed (tools/instalar-dependencias.sh --windows)" >&2; exit 77; }
e2e_iniciar windows-quiosque "$4"
unset QT_QPA_PLATFORM
export WINEPREFIX="$E2E_TEMP/wine"
# The supervisor never ends by itself: whatever ends the test, the prefix's processes go with it.
encerrar_prefixo()
{
    local codigo=$?
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    set +e
    (exit "$codigo")
    e2e_encerrar
}
trap encerrar_prefixo EXIT
emulador="$(cd "$(dirname "$0")/../.." && pwd)/tools/wine-emulador.sh"
TEMPOS="$E2E_ARTEFATOS/$E2E_NOME-tempos.txt"
REINICIOS=0
: >"$TEMPOS"

janela_windows()
{
    [[ $1 == /* ]] && echo "Z:${1//\//\\}" || echo "$1"
}

# The station's own Wine process, not the supervisor's.
estacao()
{
    pgrep -f '\\vitrix\.exe$' | head -n1
}

# Usage: janela_da_estacao <pid>; the station's window, known by the pid that Wine gives it (_NET_WM_PID): the
# X server may give a new window the id of one gone.
janela_da_estacao()
{
    local id
    for id in $(xdotool search --onlyvisible --name '^Vitrix de preço$' 2>/dev/null); do
        [[ "$(xdotool getwindowpid "$id" 2>/dev/null)" == "$1" ]] && echo "$id" && return 0
    done
    return 1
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
mkdir -p "$WINEPREFIX"
wineboot -i >/dev/null 2>&1 || falhar "wineboot failed"
"$emulador" "$3" "$(janela_windows "$E2E_TEMP/demo")" >"$E2E_TEMP/relatorio.txt" 2>"$E2E_TEMP/demo.err" ||
    falhar "vitrix_demo.exe failed: $(cat "$E2E_TEMP/demo.err")"
velmor="$WINEPREFIX/drive_c/ProgramData/VELMOR"
mkdir -p "$velmor"
cp "$E2E_TEMP/demo/VELMOR/velmor.ini" "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$velmor/"
definir_chave_ini "$velmor/velmor.ini" Espera 600

passo "the supervisor starts the station"
VITRIX_LOG="$E2E_TEMP/supervisor.log"
(cd "$E2E_TEMP" && exec env VITRIX_QUIOSQUE_ESTACAO="$(janela_windows "$2")" VITRIX_QUIOSQUE_VIGIA=8 \
    VITRIX_QUIOSQUE_PRONTA=15 WINEDEBUG=-all,+eventlog "$emulador" "$1") >"$VITRIX_LOG" 2>&1 &
VITRIX_PID=$!
inicio=$(date +%s%N)
JANELA=$(esperar_janela "Vitrix de preço" 60)
janela=$(date +%s%N)
esperar_texto aguardando 'Passeoproduto' 30
printf '%-9s start to: its window %5d ms, its waiting screen read %5d ms\n' "first:" $(((janela - inicio) / 1000000)) \
    $((($(date +%s%N) - inicio) / 1000000)) | tee -a "$TEMPOS"

passo "Escape twice"
focar "$JANELA"
sleep 1
focar "$JANELA"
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
