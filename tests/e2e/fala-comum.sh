# The speech tests' common part, on Linux and under Wine: a PulseAudio server of the test's own with a null
# sink at the station's rate, its monitor recorded; the scans (found products, each let finish, an unknown
# code, a sentence cut by the next scan); and the analysis by vitrix_analise_fala. Sourced after x11.sh.

PULSE_PID=""
GRAVADOR_PID=""
encerrar_som()
{
    # Each step may find its process gone already; none may stop the rest of the clean-up.
    if [[ -n "$GRAVADOR_PID" ]]; then kill "$GRAVADOR_PID" 2>/dev/null || true; fi
    if [[ -n "$PULSE_PID" ]]; then
        kill "$PULSE_PID" 2>/dev/null || true
        wait "$PULSE_PID" 2>/dev/null || true
    fi
}

# A server of its own on a socket of its own: no user session, no other sound, nothing of the machine's.
# Exports PULSE_SERVER; skips (77) only when the sound server cannot start.
iniciar_som()
{
    local som="$E2E_TEMP/som" limite
    mkdir -p "$som/run"
    cat >"$som/servidor.pa" <<FIM
load-module module-native-protocol-unix socket=$som/nativo auth-anonymous=1
load-module module-null-sink sink_name=gravacao rate=22050 channels=1 format=s16le
set-default-sink gravacao
FIM
    command -v pulseaudio >/dev/null && command -v parec >/dev/null && command -v pactl >/dev/null ||
        pular "pulseaudio and pulseaudio-utils are not installed (tools/instalar-dependencias.sh --testes)"
    HOME="$som" PULSE_RUNTIME_PATH="$som/run" pulseaudio -n -F "$som/servidor.pa" --daemonize=no \
        --exit-idle-time=-1 --use-pid-file=no --log-target=stderr >"$som/servidor.log" 2>&1 &
    PULSE_PID=$!
    export PULSE_SERVER="unix:$som/nativo"
    limite=$((SECONDS + 10))
    until pactl info >/dev/null 2>&1; do
        kill -0 "$PULSE_PID" 2>/dev/null || pular "the sound server did not start: $(tail -n 5 "$som/servidor.log")"
        ((SECONDS < limite)) || pular "the sound server gave no answer in 10 s: $(tail -n 5 "$som/servidor.log")"
        sleep 0.1
    done
    passo "PulseAudio started (pid $PULSE_PID), null sink gravacao at 22050 Hz mono"
}

# The demo's found products: code, description, price; and how long each sentence lasts said alone.
# Usage: preparar_roteiro <the demo's report> <vitrix_analise_fala>; sets PRODUTOS, DURACOES and
# DURACAO_NAO_LOCALIZADO.
preparar_roteiro()
{
    local roteiro="$E2E_TEMP/produtos.tsv"
    sed -nE 's/^([0-9A-Z]+) +(.*[^ ]) +([0-9]+\.[0-9]+)$/\1\t\2\t\3/p' "$1" >"$roteiro"
    mapfile -t PRODUTOS <"$roteiro"
    ((${#PRODUTOS[@]} >= 5)) || falhar "the demo report should list found products: $(cat "$1")"
    mapfile -t DURACOES < <(cut -f2- "$roteiro" | sed 's/^/0\t/' | "$2" duracoes /dev/stdin)
    ((${#DURACOES[@]} == ${#PRODUTOS[@]})) || falhar "vitrix_analise_fala could not synthesise the sentences"
    DURACAO_NAO_LOCALIZADO=$(printf '0\t-\t0\tnao-localizado\n' | "$2" duracoes /dev/stdin)
}

# Started once the station is up: the recording's clock is its last sample, and a recorder held up while a
# station starts may lose samples, which would shift every scan after them.
gravar()
{
    parec -d gravacao.monitor --format=s16le --rate=22050 --channels=1 --latency-msec=10 --raw \
        >"$E2E_TEMP/gravacao.raw" 2>"$E2E_TEMP/som/gravador.log" &
    GRAVADOR_PID=$!
    # A second of sound recorded first: the recorder may take a while to connect on a busy machine, and
    # the first scan must fall inside the recording.
    local limite=$((SECONDS + 15))
    until (($(stat -c %s "$E2E_TEMP/gravacao.raw") >= 44100)); do
        ((SECONDS < limite)) || falhar "parec recorded nothing in 15 s: $(cat "$E2E_TEMP/som/gravador.log")"
        sleep 0.1
    done
}

# Seconds to wait for a sentence of so many milliseconds: the tone, the sentence, and room for a slow start.
espera_frase()
{
    echo "$((($1 + 1400) / 1000)).$((($1 + 1400) % 1000 / 100))"
}

# Usage: escanear <code> <description> <price> [kind]: types the code, Enter, and adds the scan to the script.
escanear()
{
    xdotool type --delay 2 "$1"
    local enter
    enter=$(date +%s%N)
    xdotool key Return
    printf '%s\t%s\t%s\t%s\n' "$enter" "$2" "$3" "${4:-}" >>"$OUVIDAS"
}

# Usage: escanear_roteiro <how many found products>: that many found products, round and round, each let
# finish; then an unknown code; then the longest sentence cut after 1.2 s by the next product's scan.
escanear_roteiro()
{
    local i n codigo descricao preco longo=0
    OUVIDAS="$E2E_TEMP/ouvidas.tsv"
    : >"$OUVIDAS"
    for ((i = 0; i < $1; i++)); do
        n=$((i % ${#PRODUTOS[@]}))
        IFS=$'\t' read -r codigo descricao preco <<<"${PRODUTOS[$n]}"
        escanear "$codigo" "$descricao" "$preco"
        sleep "$(espera_frase "${DURACOES[$n]}")"
    done
    escanear 555 - 0 nao-localizado
    sleep "$(espera_frase "$DURACAO_NAO_LOCALIZADO")"
    for ((i = 1; i < ${#PRODUTOS[@]}; i++)); do
        ((DURACOES[i] > DURACOES[longo])) && longo=$i
    done
    ((DURACOES[longo] > 2500)) || falhar "no demo sentence is long enough to be cut: ${DURACOES[*]}"
    IFS=$'\t' read -r codigo descricao preco <<<"${PRODUTOS[$longo]}"
    escanear "$codigo" "$descricao" "$preco" cortada
    sleep 1.2
    n=$(((longo + 1) % ${#PRODUTOS[@]}))
    IFS=$'\t' read -r codigo descricao preco <<<"${PRODUTOS[$n]}"
    escanear "$codigo" "$descricao" "$preco"
    sleep "$(espera_frase "${DURACOES[$n]}")"
}

# Usage: analisar_gravacao <vitrix_analise_fala> [its options]: stops the recording and checks what it
# holds; the table goes to the artifacts.
analisar_gravacao()
{
    local fim codigo=0 tabela="$E2E_ARTEFATOS/$E2E_NOME-tabela.txt"
    fim=$(date +%s%N)
    kill -INT "$GRAVADOR_PID"
    wait "$GRAVADOR_PID" 2>/dev/null || true
    GRAVADOR_PID=""
    "$1" analisar "$OUVIDAS" "$E2E_TEMP/gravacao.raw" "$fim" "${@:2}" >"$tabela" 2>&1 || codigo=$?
    cat "$tabela"
    # What was heard stays for a look: 16-bit mono at 22050 Hz, and the scans' script.
    if ((codigo != 0)); then
        cp "$E2E_TEMP/gravacao.raw" "$E2E_ARTEFATOS/$E2E_NOME-gravacao.raw"
        cp "$OUVIDAS" "$E2E_ARTEFATOS/$E2E_NOME-ouvidas.tsv"
        echo "$fim" >"$E2E_ARTEFATOS/$E2E_NOME-fim.txt"
    fi
    ((codigo == 0)) || falhar "a tone or a sentence off, or slow to start (exit $codigo): see $tabela"
}
