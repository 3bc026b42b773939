#!/usr/bin/env bash
# The health file as a chain's monitoring reads it: Debian's prometheus-node-exporter on 127.0.0.1 with its
# textfile collector on the station's PastaMetricas, the station on the demo store. A found and an unknown
# code are counted, with the database's answer time; then the store's file is overwritten with noise, and
# the next scan's failure is counted while the answer time stands still; the heartbeat goes on under the
# error box. The scrapes' vitrix lines go to <artifacts>/metricas-exportador-raspagem.txt.
# Usage: metricas-exportador.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
exigir_ferramentas prometheus-node-exporter curl
e2e_iniciar metricas-exportador "$3"

EXPORTADOR_PID=""
PORTA=""
RASPAGEM="$E2E_ARTEFATOS/$E2E_NOME-raspagem.txt"

encerrar_teste()
{
    local codigo=$?
    if [[ -n "$EXPORTADOR_PID" ]]; then
        kill "$EXPORTADOR_PID" 2>/dev/null || true
        wait "$EXPORTADOR_PID" 2>/dev/null || true
    fi
    if [[ $codigo -ne 0 && -s "$E2E_TEMP/exportador.log" ]]; then
        echo "--- output of prometheus-node-exporter ---" >&2
        tail -n 20 "$E2E_TEMP/exportador.log" >&2
    fi
    (exit "$codigo")
    e2e_encerrar
}
trap encerrar_teste EXIT

# Only the textfile collector: the machine's own figures are not this test's. A port taken by someone else
# ends the exporter at once; another is tried.
iniciar_exportador()
{
    local tentativa limite
    for tentativa in 1 2 3 4 5; do
        PORTA=$((20000 + RANDOM % 40000))
        prometheus-node-exporter --web.listen-address="127.0.0.1:$PORTA" --collector.disable-defaults \
            --collector.textfile --collector.textfile.directory="$1" >"$E2E_TEMP/exportador.log" 2>&1 &
        EXPORTADOR_PID=$!
        limite=$((SECONDS + 10))
        while kill -0 "$EXPORTADOR_PID" 2>/dev/null; do
            if curl -fsS "http://127.0.0.1:$PORTA/metrics" >/dev/null 2>&1; then
                passo "prometheus-node-exporter on 127.0.0.1:$PORTA (try $tentativa)"
                return 0
            fi
            ((SECONDS < limite)) || falhar "prometheus-node-exporter did not answer on port $PORTA within 10 s"
            sleep 0.2
        done
        wait "$EXPORTADOR_PID" 2>/dev/null || true
        EXPORTADOR_PID=""
    done
    falhar "prometheus-node-exporter would not start: $(tail -n 5 "$E2E_TEMP/exportador.log")"
}

raspar()
{
    curl -fsS "http://127.0.0.1:$PORTA/metrics" || falhar "the scrape of 127.0.0.1:$PORTA failed"
}

# Usage: valor <scrape> <series as written, labels included>; prints its value, nothing when absent.
valor()
{
    awk -v serie="$2" '$1 == serie { print $2; exit }' <<<"$1"
}

# Usage: esperar_raspagem <seconds> <awk condition on the series' values, by name with labels>...; prints
# the first scrape that satisfies every condition. The station writes at most once a second and the
# exporter reads the file at each scrape, so the figures show within seconds.
esperar_raspagem()
{
    local espera=$1 limite=$((SECONDS + $1)) raspagem
    shift
    while true; do
        raspagem=$(raspar)
        if awk -v condicoes="$*" '
            { valores[$1] = $2 }
            END {
                n = split(condicoes, lista, " ")
                for (i = 1; i <= n; i += 3) {
                    serie = lista[i]; operador = lista[i + 1]; esperado = lista[i + 2] + 0
                    if (!(serie in valores)) exit 1
                    atual = valores[serie] + 0
                    if (operador == "==" && atual != esperado) exit 1
                    if (operador == ">" && !(atual > esperado)) exit 1
                    if (operador == "!=" && atual == esperado) exit 1
                }
            }' <<<"$raspagem"; then
            echo "$raspagem"
            return 0
        fi
        ((SECONDS < limite)) || falhar "within $espera s no scrape had $*; the last one's vitrix lines: $(grep '^vitrix_' <<<"$raspagem" | tr '\n' ' ')"
        sleep 0.5
    done
}

guardar_raspagem()
{
    {
        echo "# $1"
        grep -E '^(# (HELP|TYPE) )?(vitrix_|node_textfile_)' <<<"$2"
        echo
    } >>"$RASPAGEM"
}

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
textos="$E2E_TEMP/textfile"
mkdir -p "$textos"
# [Vitrix] is the file's last section.
printf 'PastaMetricas=%s\r\n' "$textos" >>"$demo/VELMOR/velmor.ini"
encontrado=$(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" | head -n1 | awk '{print $1}')
ausente=$(grep -E '^[0-9]{13} .*localizado' "$demo/relatorio.txt" | awk '{print $1}')
[[ -n "$encontrado" && -n "$ausente" ]] ||
    falhar "the demo report should list a GTIN-13 product and a missing code: $(cat "$demo/relatorio.txt")"

iniciar_exportador "$textos"
inicio=$(date +%s)
iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
raspagem=$(esperar_raspagem 10 'vitrix_banco_respondeu == 1' 'node_textfile_scrape_error == 0')
guardar_raspagem "after the start" "$raspagem"
[[ "$(valor "$raspagem" 'vitrix_leituras_total{resultado="encontrado"}')" == 0 ]] ||
    falhar "a station just started should count no lookup: $(grep '^vitrix_leituras' <<<"$raspagem")"
grep -q "^vitrix_versao_info{versao=\"$(sed -nE 's/^project\(Vitrix VERSION ([0-9.]+) .*/\1/p' \
    "$(dirname "$0")/../../CMakeLists.txt")\"} 1$" <<<"$raspagem" ||
    falhar "the scrape should carry the project's version: $(grep '^vitrix_versao' <<<"$raspagem")"

passo "a found code and an unknown one"
focar "$janela"
xdotool type --delay 2 "$encontrado"
xdotool key Return
xdotool type --delay 2 "$ausente"
xdotool key Return
esperar_texto mensagem "${ausente}.*localizado" 6 ocr_vermelho
raspagem=$(esperar_raspagem 10 'vitrix_leituras_total{resultado="encontrado"} == 1' \
    'vitrix_leituras_total{resultado="nao_localizado"} == 1' 'vitrix_banco_respondeu == 1')
guardar_raspagem "after a found and an unknown code" "$raspagem"
resposta=$(valor "$raspagem" vitrix_banco_resposta_timestamp_seconds)
awk -v r="$resposta" -v i="$inicio" -v a="$(date +%s)" 'BEGIN { exit !(r >= i && r <= a + 1) }' ||
    falhar "the last answer's time $resposta should lie between the start ($inicio) and now"
for serie in 'vitrix_leituras_total{resultado="recusado"}' 'vitrix_leituras_total{resultado="falha"}'; do
    [[ "$(valor "$raspagem" "$serie")" == 0 ]] || falhar "$serie should be 0: $(valor "$raspagem" "$serie")"
done
! grep -qE 'loja\.db|DEMO|conexoes' "$textos/vitrix.prom" ||
    falhar "the health file names the store's connection: $(grep -E 'loja\.db|DEMO|conexoes' "$textos/vitrix.prom")"

passo "the store's file overwritten with noise: the next lookup fails"
# As root the permission bits stop no read; the file's first pages replaced make it no database at all.
dd if=/dev/urandom of="$demo/loja.db" bs=4096 count=2 conv=notrunc status=none
sleep 1.2
focar "$janela"
xdotool type --delay 2 "$encontrado"
xdotool key Return
caixa=$(esperar_janela "Vitrix" 10)
raspagem=$(esperar_raspagem 10 'vitrix_leituras_total{resultado="falha"} == 1' 'vitrix_banco_respondeu == 0')
guardar_raspagem "after the store's file was overwritten and the found code scanned again" "$raspagem"
[[ "$(valor "$raspagem" vitrix_banco_resposta_timestamp_seconds)" == "$resposta" ]] ||
    falhar "the last answer's time should stand still at $resposta after the failure, it shows $(valor "$raspagem" vitrix_banco_resposta_timestamp_seconds)"
[[ "$(valor "$raspagem" 'vitrix_leituras_total{resultado="encontrado"}')" == 1 ]] ||
    falhar "the failed lookup should not count as found"
awk -v l="$(valor "$raspagem" vitrix_ultima_leitura_timestamp_seconds)" -v r="$resposta" 'BEGIN { exit !(l > r) }' ||
    falhar "the last scan's time should be the failed one's, after $resposta"
grep -m1 '^Error: ' "$VITRIX_LOG" >"$E2E_ARTEFATOS/$E2E_NOME-erro.txt" || true

passo "the heartbeat goes on under the error box"
pulso=$(valor "$raspagem" vitrix_pulso_timestamp_seconds)
raspagem=$(esperar_raspagem 12 "vitrix_pulso_timestamp_seconds > $pulso")
guardar_raspagem "a heartbeat later, the error box still up" "$raspagem"
janela_com_nome "Vitrix" | grep -qx "$caixa" || falhar "the error box should still be up"
cat "$RASPAGEM"

focar "$caixa"
xdotool key Return
esperar_janela_sumir "$caixa"
focar "$janela"
xdotool key Escape
sleep 0.5
xdotool key Escape
esperar_fim 10 0
