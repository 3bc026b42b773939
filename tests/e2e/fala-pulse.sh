#!/usr/bin/env bash
# Speech that lasts: the station on the demo store with Voz=1 and Bip=1, its sound going to a PulseAudio
# server of the test's own with a null sink at the station's rate, the sink's monitor recorded. Thirty
# scans, each let finish, then an unknown code and a sentence cut by the next scan; then each scan's tone
# must be the one made in memory, every whole sentence within 10 % of its length when synthesised alone
# (the cut one shorter), with no silence over 30 ms that the sentence alone lacks, and the first sound
# after Enter within 50 ms at the median. The table goes to the artifacts.
# Skips (77) only when the sound server cannot start.
# Usage: fala-pulse.sh <vitrix> <vitrix_demo> <vitrix_analise_fala> <artifacts folder>
source "$(dirname "$0")/x11.sh"
source "$(dirname "$0")/fala-comum.sh"
e2e_iniciar fala-pulse "$4"
encerrar()
{
    local codigo=$?
    encerrar_som
    set +e
    (exit "$codigo")
    e2e_encerrar
}
trap encerrar EXIT

iniciar_som
demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 600
printf 'Voz=1\r\nBip=1\r\n' >>"$demo/VELMOR/velmor.ini"
preparar_roteiro "$demo/relatorio.txt" "$3"

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
focar "$janela"
gravar
escanear_roteiro 30
vitrix_rodando || falhar "the station ended during the scans"
analisar_gravacao "$3"
passo "every tone and sentence heard whole"
