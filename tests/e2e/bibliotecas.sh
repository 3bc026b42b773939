#!/usr/bin/env bash
# The sound libraries come only with sound: the station's executable links none of them, and a station on
# the demo store maps Qt Multimedia, the sound server's client and espeak-ng (through the speech module) only
# when Voz or Bip asks for them. A speech module that does not load leaves the station running, silent,
# with one line on stderr. The table goes to the artifacts.
# Usage: bibliotecas.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar bibliotecas "$3"

JANELA=""
SOM=(libQt6Multimedia libpulse libespeak-ng libvitrix_voz)
tabela="$E2E_ARTEFATOS/$E2E_NOME-tabela.txt"
printf '%-28s %5s %17s %9s %13s %14s\n' row libs "${SOM[@]}" >"$tabela"

# Usage: linha_tabela <row> <libraries> <list of the sound libraries, one a line>; "yes" for each mapped.
linha_tabela()
{
    local celulas=() nome
    for nome in "${SOM[@]}"; do
        if grep -q "/$nome[.-]" <<<"$3"; then celulas+=(yes); else celulas+=(-); fi
    done
    printf '%-28s %5s %17s %9s %13s %14s\n' "$1" "$2" "${celulas[@]}" >>"$tabela"
}

# Usage: exigir_bibliotecas <row> <text to search> <expected: "1" or "0" per SOM entry>
exigir_bibliotecas()
{
    local i esperado achado
    for i in "${!SOM[@]}"; do
        esperado=${3:$i:1}
        achado=0
        grep -q "/${SOM[$i]}[.-]" <<<"$2" && achado=1
        [[ $achado == "$esperado" ]] ||
            falhar "$1: ${SOM[$i]} $( ((esperado)) && echo "should be" || echo "should not be") there; found: $(tr '\n' ' ' <<<"$2")"
    done
}

bibliotecas_mapeadas()
{
    awk '$6 ~ /\.so/ { print $6 }' "/proc/$VITRIX_PID/maps" 2>/dev/null | sort -u
}

passo "the station's executable links no sound library"
necessarias=$(readelf -d "$1" | awk '/\(NEEDED\)/ { gsub(/[][]/, "", $5); print "/" $5 }')
linha_tabela "NEEDED of the executable" "$(wc -l <<<"$necessarias")" "$necessarias"
exigir_bibliotecas "the executable's NEEDED" "$necessarias" 0000

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
codigo=$(grep -m1 -oE '^[0-9]{8,13} ' "$demo/relatorio.txt" | tr -d ' ')

# Usage: linha <row> <Voz> <Bip> <station> <expected per SOM entry>; starts the station on the demo store
# with these keys, waits for its waiting screen and for the libraries that should come (espeak-ng loads
# on the sound thread, after the window), then reads what it maps.
linha()
{
    local pasta="$E2E_TEMP/loja-$2$3" mapeadas limite=$((SECONDS + 10)) janela
    rm -rf "$pasta" && cp -r "$demo" "$pasta"
    printf 'Voz=%s\r\nBip=%s\r\n' "$2" "$3" >>"$pasta/VELMOR/velmor.ini"
    iniciar_vitrix "$4" "$pasta"
    janela=$(esperar_janela "Vitrix de preço")
    esperar_texto "$2$3-aguardando" 'Passeoproduto'
    until mapeadas=$(bibliotecas_mapeadas) && (exigir_bibliotecas "$1" "$mapeadas" "$5") 2>/dev/null; do
        ((SECONDS < limite)) || break
        sleep 0.2
    done
    linha_tabela "$1" "$(wc -l <<<"$mapeadas")" "$mapeadas"
    exigir_bibliotecas "$1" "$mapeadas" "$5"
    JANELA=$janela
}

parar_estacao()
{
    kill "$VITRIX_PID"
    wait "$VITRIX_PID" 2>/dev/null || true
    VITRIX_PID=""
}

linha "Voz=0 Bip=0" 0 0 "$1" 0000
parar_estacao
linha "Voz=0 Bip=1" 0 1 "$1" 1101
parar_estacao
linha "Voz=1 Bip=0" 1 0 "$1" 1111
parar_estacao

# A copy of the station with a file beside it that is no library: the module found first is the one taken.
quebrada="$E2E_TEMP/quebrada"
mkdir -p "$quebrada"
cp "$1" "$quebrada/vitrix"
echo "not a library" >"$quebrada/libvitrix_voz.so"
linha "Voz=1 Bip=1, broken module" 1 1 "$quebrada/vitrix" 0000
focar "$JANELA"
xdotool type --delay 2 "$codigo"
xdotool key Return
sleep 1
vitrix_rodando || falhar "the station without its speech module ended after a scan"
avisos=$(grep -c 'Speech and tones are off: the speech module .*libvitrix_voz.so did not load' "$VITRIX_LOG" || true)
[[ $avisos == 1 ]] || falhar "the station should say once on stderr that it is silent, said it $avisos times: $(cat "$VITRIX_LOG")"
parar_estacao

cat "$tabela"
passo "sound libraries mapped only with sound"
