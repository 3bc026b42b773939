#!/usr/bin/env bash
# The kiosk session's supervisor as systemd runs it: notifications from deep in the session reach the
# service manager's socket as the supervisor's own, filtered; and whatever ends it (a stop, the watchdog's
# signal, the session's own end) leaves no process of the session behind, a stopped one, one that ignores
# SIGTERM and one that left its parent included.
# Usage: quiosque-sessao.sh <vitrix-sessao> <vitrix_ouvinte_avisos> <artifacts folder>
source "$(dirname "$0")/comum.sh"
exigir_ferramentas systemd-notify
e2e_preparar quiosque-sessao "$3"
SUPERVISOR=""
OUVINTE=""
encerrar()
{
    local codigo=$?
    for pid in $SUPERVISOR $OUVINTE; do kill -KILL "$pid" 2>/dev/null || true; done
    [[ -n "$E2E_TEMP" ]] && rm -rf "$E2E_TEMP"
    exit "$codigo"
}
trap encerrar EXIT

"$2" "$E2E_TEMP/notify" >"$E2E_TEMP/avisos.log" 2>&1 &
OUVINTE=$!
sleep 0.2

# The session of the test: it sends its notifications from a grandchild, then leaves behind a stopped
# process, one that ignores SIGTERM and an orphan, writes their ids and waits (or ends with $1).
cat >"$E2E_TEMP/sessao.sh" <<'FIM'
#!/bin/bash
sh -c 'systemd-notify MAINPID=1 READY=1; systemd-notify WATCHDOG=1 STATUS=pronta'
sleep 600 & kill -STOP $!; echo $! >>"$PASTA/pids"
bash -c 'trap "" TERM; sleep 600 & echo $! >>"$PASTA/pids"; wait' & echo $! >>"$PASTA/pids"
sh -c 'sleep 600 & echo $! >>"$PASTA/pids"' 
echo "$NOTIFY_SOCKET" >"$PASTA/soquete"
[[ -n "${1:-}" ]] && exit "$1"
sleep 600
FIM

# Usage: rodar_supervisor [exit code of the session]
rodar_supervisor()
{
    rm -f "$E2E_TEMP/pids" "$E2E_TEMP/soquete"
    env NOTIFY_SOCKET="$E2E_TEMP/notify" WATCHDOG_PID=$$ XDG_RUNTIME_DIR="$E2E_TEMP" PASTA="$E2E_TEMP" \
        "$1" bash "$E2E_TEMP/sessao.sh" ${2:-} 2>"$E2E_TEMP/supervisor.log" &
    SUPERVISOR=$!
    local limite=$((SECONDS + 10))
    until [[ -s "$E2E_TEMP/soquete" ]]; do
        ((SECONDS < limite)) || falhar "the session did not start: $(cat "$E2E_TEMP/supervisor.log")"
        sleep 0.1
    done
}

# Usage: esperar_fim <expected exit code> <what ended it>
esperar_fim()
{
    local codigo=0 inicio=$SECONDS
    wait "$SUPERVISOR" || codigo=$?
    SUPERVISOR=""
    [[ $codigo -eq $1 ]] || falhar "$2: the supervisor ended with $codigo, expected $1: $(cat "$E2E_TEMP/supervisor.log")"
    # One process ignores SIGTERM: it is killed after the supervisor's wait of 5 s.
    ((SECONDS - inicio <= 8)) || falhar "$2: the supervisor took $((SECONDS - inicio)) s to end"
    local pid
    for pid in $(cat "$E2E_TEMP/pids"); do
        [[ ! -e /proc/$pid ]] || falhar "$2: process $pid of the session is still there: $(cat /proc/$pid/stat)"
    done
    [[ -z "$(ls -A "$E2E_TEMP" | grep '^vitrix-sessao')" ]] || falhar "$2: the session's socket folder stayed"
}

passo "notifications from a grandchild, filtered, reach the service manager"
rodar_supervisor "$1"
sessao_soquete=$(cat "$E2E_TEMP/soquete")
[[ "$sessao_soquete" == "$E2E_TEMP"/vitrix-sessao.*/avisos ]] ||
    falhar "the session should get a socket of its own in its runtime folder, got NOTIFY_SOCKET=$sessao_soquete"
limite=$((SECONDS + 5))
until grep -q 'STATUS=pronta' "$E2E_TEMP/avisos.log"; do
    ((SECONDS < limite)) || falhar "no notification reached the manager: $(cat "$E2E_TEMP/avisos.log")"
    sleep 0.1
done
! grep -q MAINPID "$E2E_TEMP/avisos.log" || falhar "MAINPID= passed to the manager: $(cat "$E2E_TEMP/avisos.log")"
grep -q ' READY=1' "$E2E_TEMP/avisos.log" || falhar "READY=1 did not pass: $(cat "$E2E_TEMP/avisos.log")"
cp "$E2E_TEMP/avisos.log" "$E2E_ARTEFATOS/$E2E_NOME-avisos.txt"

passo "a stop (SIGTERM) ends the whole session, cleanly"
kill -TERM "$SUPERVISOR"
esperar_fim 0 "SIGTERM"

passo "the watchdog's SIGABRT ends the whole session, as a failure"
rodar_supervisor "$1"
kill -ABRT "$SUPERVISOR"
esperar_fim 134 "SIGABRT"

passo "the session's own end: the supervisor ends with its code and leaves nothing"
rodar_supervisor "$1" 3
esperar_fim 3 "the session ending with 3"

# A compositor that cannot open the screen crashes before the station is ever ready.
cat >"$E2E_TEMP/sem-tela.sh" <<'FIM'
#!/bin/bash
: >"$PASTA/pids"
echo "$NOTIFY_SOCKET" >"$PASTA/soquete"
kill -SEGV $$
FIM

# Usage: rodar_sem_tela <pause in seconds>
rodar_sem_tela()
{
    rm -f "$E2E_TEMP/pids" "$E2E_TEMP/soquete"
    env NOTIFY_SOCKET="$E2E_TEMP/notify" XDG_RUNTIME_DIR="$E2E_TEMP" PASTA="$E2E_TEMP" \
        VITRIX_SESSAO_PAUSA_FALHA="$2" "$1" bash "$E2E_TEMP/sem-tela.sh" 2>"$E2E_TEMP/supervisor.log" &
    SUPERVISOR=$!
    local limite=$((SECONDS + 10))
    until grep -q 'before the station reached its waiting screen' "$E2E_TEMP/supervisor.log"; do
        kill -0 "$SUPERVISOR" 2>/dev/null ||
            falhar "a session that crashed before it was ready should be explained: $(cat "$E2E_TEMP/supervisor.log")"
        ((SECONDS < limite)) || falhar "no explanation of the failed session: $(cat "$E2E_TEMP/supervisor.log")"
        sleep 0.1
    done
    grep -q 'signal 11, a crash' "$E2E_TEMP/supervisor.log" && grep -q 'WLR_RENDERER=pixman' "$E2E_TEMP/supervisor.log" ||
        falhar "the explanation should name the crash and what to check: $(cat "$E2E_TEMP/supervisor.log")"
}

passo "a session that never got ready says why, waits before it ends, and ends with its code"
rodar_sem_tela "$1" 2
kill -0 "$SUPERVISOR" 2>/dev/null || falhar "the supervisor should wait before its unit is started again"
esperar_fim 139 "a crash before readiness"

passo "a stop during that wait ends it at once, cleanly"
rodar_sem_tela "$1" 600
kill -TERM "$SUPERVISOR"
esperar_fim 0 "SIGTERM during the wait"
cp "$E2E_TEMP/supervisor.log" "$E2E_ARTEFATOS/$E2E_NOME-sem-tela.txt"
