#!/usr/bin/env bash
# The kiosk session's launch script starts the station again after any end, a clean one (Escape twice,
# exit code 0) included, after its pause; here with a stand-in station that records its starts and ends
# at once with 0, then 1.
# Usage: quiosque-reinicio.sh <launch script> <artifacts folder>
set -euo pipefail
temp=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-quiosque-reinicio.XXXXXX")
lancador=""
encerrar()
{
    local codigo=$?
    if [[ -n "$lancador" ]]; then
        kill "$lancador" 2>/dev/null || true
        wait "$lancador" 2>/dev/null || true
    fi
    rm -rf "$temp"
    exit "$codigo"
}
trap encerrar EXIT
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
VITRIX_QUIOSQUE_ESTACAO="$temp/estacao" VITRIX_QUIOSQUE_PAUSA=1 sh "$1" --estacao >"$temp/saida.log" 2>&1 &
lancador=$!
limite=$((SECONDS + 15))
until (($(wc -l <"$temp/inicios") >= 3)); do
    kill -0 "$lancador" 2>/dev/null || falhar "the launch script ended: $(cat "$temp/saida.log")"
    ((SECONDS < limite)) || falhar "the station was not started three times in 15 s: $(cat "$temp/saida.log")"
    sleep 0.1
done
mapfile -t inicios <"$temp/inicios"
for i in 1 2; do
    pausa=$(((${inicios[$i]} - ${inicios[$((i - 1))]}) / 1000000))
    ((pausa >= 900)) || falhar "start $((i + 1)) came ${pausa} ms after the previous one; the pause is 1 s"
done
grep -q 'exit code 0; starting it again' "$temp/saida.log" || falhar "no line for the clean end: $(cat "$temp/saida.log")"
grep -q 'exit code 1; starting it again' "$temp/saida.log" || falhar "no line for the failed end: $(cat "$temp/saida.log")"
grep -qx 'platform wayland' "$temp/ambiente" || falhar "the station should run on Wayland: $(cat "$temp/ambiente")"
echo "== the station was started 3 times, 1 s apart, after a clean and a failed end"
kill "$lancador" 2>/dev/null || true
wait "$lancador" 2>/dev/null || true

# Once the compositor is gone the loop ends, with no station left running on its own.
sleep 3 &
compositor=$!
: >"$temp/inicios"
VITRIX_QUIOSQUE_COMPOSITOR=$compositor VITRIX_QUIOSQUE_ESTACAO="$temp/estacao" VITRIX_QUIOSQUE_PAUSA=1 \
    sh "$1" --estacao >"$temp/saida.log" 2>&1 &
lancador=$!
wait "$compositor"
limite=$((SECONDS + 5))
while kill -0 "$lancador" 2>/dev/null; do
    ((SECONDS < limite)) || falhar "the loop still runs 5 s after its compositor ended"
    sleep 0.1
done
lancador=""
inicios=$(wc -l <"$temp/inicios")
((inicios >= 2 && inicios <= 5)) || falhar "expected 2 to 5 starts while the compositor ran 3 s, got $inicios"
echo "== the loop ended with its compositor after $inicios starts"
