#!/usr/bin/env bash
# Speech that lasts: the station on the demo store with Voz=1 and Bip=1, its sound going to a PulseAudio
# server of the test's own with a null sink at the station's rate, the sink's monitor recorded. Thirty
# scans, each let finish; then every sentence heard must be within 10 % of its length when synthesised
# alone, with no silence over 30 ms that the sentence alone lacks. The table goes to the artifacts.
# Skips (77) only when the sound server cannot start.
# Usage: fala-pulse.sh <vitrix> <vitrix_demo> <vitrix_analise_fala> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar fala-pulse "$4"

PULSE_PID=""
GRAVADOR_PID=""
encerrar_som()
{
    local codigo=$?
    # Each step may find its process gone already; none may stop the rest of the clean-up.
    if [[ -n "$GRAVADOR_PID" ]]; then kill "$GRAVADOR_PID" 2>/dev/null || true; fi
    if [[ -n "$PULSE_PID" ]]; then
        kill "$PULSE_PID" 2>/dev/null || true
        wait "$PULSE_PID" 2>/dev/null || true
    fi
    set +e
    (exit "$codigo")
    e2e_encerrar
}
trap encerrar_som EXIT

pular()
{
    echo "SKIP: $*" >&2
    exit 77
}

# A server of its own on a socket of its own: no user session, no other sound, nothing of the machine's.
som="$E2E_TEMP/som"
mkdir -p "$som/run"
cat >"$som/servidor.pa" <<FIM
load-module module-native-protocol-unix socket=$som/nativo auth-anonymous=1
load-module module-null-sink sink_name=gravacao rate=22050 channels=1 format=s16le
set-default-sink gravacao
FIM
command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null ||
    pular "pulseaudio and pulseaudio-utils are not installed (tools/instalar-dependencias.sh --testes)"
HOME="$som" PULSE_RUNTIME_PATH="$som/run" pulseaudio -n -F "$som/servidor.pa" --daemonize=no --exit-idle-time=-1 \
    --use-pid-file=no --log-target=stderr >"$som/servidor.log" 2>&1 &
PULSE_PID=$!
export PULSE_SERVER="unix:$som/nativo"
limite=$((SECONDS + 10))
until pactl info >/dev/null 2>&1; do
    kill -0 "$PULSE_PID" 2>/dev/null || pular "the sound server did not start: $(tail -n 5 "$som/servidor.log")"
    ((SECONDS < limite)) || pular "the sound server gave no answer in 10 s: $(tail -n 5 "$som/servidor.log")"
    sleep 0.1
done
passo "PulseAudio started (pid $PULSE_PID), null sink gravacao at 22050 Hz mono"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 600
printf 'Voz=1\r\nBip=1\r\n' >>"$demo/VELMOR/velmor.ini"

# The demo's found products, round and round: code, description, price.
roteiro="$E2E_TEMP/produtos.tsv"
sed -nE 's/^([0-9A-Z]+) +(.*[^ ]) +([0-9]+\.[0-9]+)$/\1\t\2\t\3/p' "$demo/relatorio.txt" >"$roteiro"
mapfile -t produtos <"$roteiro"
((${#produtos[@]} >= 5)) || falhar "the demo report should list found products: $(cat "$demo/relatorio.txt")"
# How long each sentence lasts said alone: each scan waits for its own to end.
mapfile -t duracoes < <(cut -f2- "$roteiro" | sed 's/^/0\t/' | "$3" duracoes /dev/stdin)
((${#duracoes[@]} == ${#produtos[@]})) || falhar "vitrix_analise_fala could not synthesise the sentences"

parec -d gravacao.monitor --format=s16le --rate=22050 --channels=1 --latency-msec=10 --raw \
    >"$E2E_TEMP/gravacao.raw" 2>"$som/gravador.log" &
GRAVADOR_PID=$!

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
focar "$janela"

ouvidas="$E2E_TEMP/ouvidas.tsv"
: >"$ouvidas"
for ((i = 0; i < 30; i++)); do
    n=$((i % ${#produtos[@]}))
    IFS=$'\t' read -r codigo descricao preco <<<"${produtos[$n]}"
    xdotool type --delay 2 "$codigo"
    enter=$(date +%s%N)
    xdotool key Return
    printf '%s\t%s\t%s\n' "$enter" "$descricao" "$preco" >>"$ouvidas"
    # The tone, the sentence, and room for a slow start.
    sleep "$(((${duracoes[$n]} + 1400) / 1000)).$(((${duracoes[$n]} + 1400) % 1000 / 100))"
done
vitrix_rodando || falhar "the station ended during the scans"
fim=$(date +%s%N)
kill -INT "$GRAVADOR_PID"
wait "$GRAVADOR_PID" 2>/dev/null || true
GRAVADOR_PID=""

tabela="$E2E_ARTEFATOS/$E2E_NOME-tabela.txt"
codigo=0
"$3" analisar "$ouvidas" "$E2E_TEMP/gravacao.raw" "$fim" >"$tabela" 2>&1 || codigo=$?
cat "$tabela"
((codigo == 0)) || falhar "speech off its length or broken up (exit $codigo): see $tabela"
passo "30 sentences heard whole"
