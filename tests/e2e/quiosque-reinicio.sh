#!/usr/bin/env bash
# The kiosk's restart loop on Linux, vitrix-repetidor, starts the station again after any end, a clean one
# (Escape twice, exit code 0) included, after its pause; here with a stand-in station that records its
# starts and ends at once with 0, then 1.
# Usage: quiosque-reinicio.sh <vitrix-repetidor> <artifacts folder>
set -euo pipefail
temp=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-quiosque-reinicio.XXXXXX")
repetidor=""
repetidor_script=$1
encerrar()
{
    local codigo=$?
    if [[ -n "$repetidor" ]]; then
        kill "$repetidor" 2>/dev/null || true
        wait "$repetidor" 2>/dev/null || true
    fi
    rm -rf "$temp"
    exit "$codigo"
}
trap encerrar EXIT

# Usage: repetir_ate_o_fim_do_compositor <seconds the compositor lives> [loop arguments]: the loop, with a
# stand-in compositor, must end within 5 s of it.
repetir_ate_o_fim_do_compositor()
{
    sleep "$1" &
    local compositor=$! limite
    shift
    : >"$temp/inicios"
    VITRIX_QUIOSQUE_COMPOSITOR=$compositor VITRIX_QUIOSQUE_ESTACAO="$temp/estacao" VITRIX_QUIOSQUE_PAUSA=1 \
        sh "$repetidor_script" "$@" >"$temp/saida.log" 2>&1 &
    repetidor=$!
    wait "$compositor"
    limite=$((SECONDS + 5))
    while kill -0 "$repetidor" 2>/dev/null; do
        ((SECONDS < limite)) || falhar "the loop ${*:+($*) }still runs 5 s after its compositor ended"
        sleep 0.1
    done
    repetidor=""
}
falhar()
{
    echo "FAILED (quiosque-reinicio): $*" >&2
    exit 1
}

cat >"$temp/estacao" <<FIM
#!/bin/sh
n=\$(wc -l <"$temp/inicios")
date +%s%N >>"$temp/inicios"
echo "platform \$QT_QPA_PLATFORM" >"$temp/ambiente"
exit \$((n % 2))
FIM
chmod +x "$temp/estacao"
: >"$temp/inicios"
VITRIX_QUIOSQUE_ESTACAO="$temp/estacao" VITRIX_QUIOSQUE_PAUSA=1 sh "$1" >"$temp/saida.log" 2>&1 &
repetidor=$!
limite=$((SECONDS + 15))
until (($(wc -l <"$temp/inicios") >= 3)); do
    kill -0 "$repetidor" 2>/dev/null || falhar "the restart loop ended: $(cat "$temp/saida.log")"
    ((SECONDS < limite)) || falhar "the station was not started three times in 15 s: $(cat "$temp/saida.log")"
    sleep 0.1
done
mapfile -t inicios <"$temp/inicios"
for i in 1 2; do
    pausa=$(((${inicios[$i]} - ${inicios[$((i - 1))]}) / 1000000))
    ((pausa >= 900)) || falhar "start $((i + 1)) came ${pausa} ms after the previous one; the pause is 1 s"
done
grep -q '^vitrix-repetidor: the station ended with exit code 0; starting it again' "$temp/saida.log" ||
    falhar "no line for the clean end: $(cat "$temp/saida.log")"
grep -q '^vitrix-repetidor: the station ended with exit code 1; starting it again' "$temp/saida.log" ||
    falhar "no line for the failed end: $(cat "$temp/saida.log")"
grep -qx 'platform wayland' "$temp/ambiente" || falhar "the station should run on Wayland: $(cat "$temp/ambiente")"
echo "== the station was started 3 times, 1 s apart, after a clean and a failed end"
kill "$repetidor" 2>/dev/null || true
wait "$repetidor" 2>/dev/null || true

# Once the compositor is gone the loop ends, with no station left running on its own.
repetir_ate_o_fim_do_compositor 3
inicios=$(wc -l <"$temp/inicios")
((inicios >= 2 && inicios <= 5)) || falhar "expected 2 to 5 starts while the compositor ran 3 s, got $inicios"
echo "== the loop ended with its compositor after $inicios starts"

# Under X (xinit runs it with --x11) the same loop starts the station on Qt's X platform.
repetir_ate_o_fim_do_compositor 2 --x11
grep -qx 'platform xcb' "$temp/ambiente" || falhar "with --x11 the station should run under X: $(cat "$temp/ambiente")"
echo "== with --x11 the station ran under X"
