#!/usr/bin/env bash
# The Windows station's speech under Wine, whose waveOut plays into a PulseAudio server of the test's own
# (null sink at the station's rate, its monitor recorded): the same scans and analysis as the Linux speech
# test, with twenty found products. Before it, a station with Voz=0 and Bip=0 scans a found and an unknown
# code and must load neither the speech module nor the audio endpoint API behind winmm's wave device
# (Wine's loaddll channel lists every module the process loads); the speaking station must load both.
# The references are synthesised by the Linux build's vitrix_analise_fala: the same espeak-ng, sample for
# sample. Skips (77) without Wine, the Linux tool or a sound server.
# Usage: windows-fala.sh <vitrix.exe> <vitrix_demo.exe> <Linux vitrix_analise_fala> <artifacts folder>
source "$(dirname "$0")/wine.sh"
source "$(dirname "$0")/fala-comum.sh"
exigir_wine
exigir_programa_linux "$3" vitrix_analise_fala
wine_iniciar windows-fala "$4"
encerrar()
{
    local codigo=$?
    encerrar_prefixo
    encerrar_som
    set +e
    (exit "$codigo")
    e2e_encerrar
}
trap encerrar EXIT

# Usage: iniciar_estacao <name of its log> <vitrix.exe>: the station under Wine, every module it loads in
# its log.
iniciar_estacao()
{
    iniciar_vitrix_wine "$1" "$(caminho_windows "$2")" WINEDEBUG=-all,+loaddll
    JANELA=$(esperar_janela "Vitrix de preço" 60)
    esperar_texto "$1-aguardando" 'Passeoproduto' 30
    focar "$JANELA"
}

encerrar_estacao()
{
    sair_com_escape "$JANELA"
    esperar_fim 30 0
}

# Usage: modulos_de_som <log>: the speech module and the audio modules the process loaded.
modulos_de_som()
{
    grep -ioE 'loaddll:.*\\(libvitrix_voz|mmdevapi|winepulse)\.(dll|drv)' "$1" | grep -ioE '[a-z_]+\.(dll|drv)$' |
        tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ' || true
}

iniciar_som
passo "Wine prefix, demo store"
preparar_prefixo
criar_loja_demo_wine "$2"
velmor=$VELMOR_WINE
cp "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$velmor/"
preparar_roteiro "$E2E_TEMP/relatorio.txt" "$3"
IFS=$'\t' read -r codigo _ <<<"${PRODUTOS[0]}"

passo "Voz=0 Bip=0: no speech module, no wave device"
sed 's/^Espera=.*/Espera=600\r/' "$E2E_TEMP/demo/VELMOR/velmor.ini" >"$velmor/velmor.ini"
printf 'Voz=0\r\nBip=0\r\n' >>"$velmor/velmor.ini"
iniciar_estacao muda "$1"
digitar_codigo "$codigo" 2
digitar_codigo 555 2
sleep 2
encerrar_estacao
grep -q 'loaddll:.*Qt6Core' "$VITRIX_LOG" || falhar "Wine's loaddll channel listed no module: $(tail -n 5 "$VITRIX_LOG")"
carregados=$(modulos_de_som "$VITRIX_LOG")
[[ -z "$carregados" ]] || falhar "with Voz=0 and Bip=0 the station loaded $carregados"

passo "Voz=1 Bip=1: twenty products, an unknown code, a cut sentence"
sed 's/^Espera=.*/Espera=600\r/' "$E2E_TEMP/demo/VELMOR/velmor.ini" >"$velmor/velmor.ini"
printf 'Voz=1\r\nBip=1\r\n' >>"$velmor/velmor.ini"
iniciar_estacao falante "$1"
gravar
escanear_roteiro 20
vitrix_rodando || falhar "the station ended during the scans"
# Wine's PulseAudio driver, fed by a timer thread of its own, now and then plays 10 to 45 ms of zeros
# inside a sentence on this virtual machine (at no fixed place, with the station's queue full): those
# silences are listed, and each sentence must still be within 10 % of its length alone.
analisar_gravacao "$3" --lacunas-informadas
carregados=$(modulos_de_som "$VITRIX_LOG")
for modulo in libvitrix_voz.dll mmdevapi.dll winepulse.drv; do
    [[ " ${carregados,,}" == *" $modulo "* ]] || falhar "the speaking station did not load $modulo (it loaded: $carregados)"
done
encerrar_estacao
passo "every tone and sentence heard whole"
