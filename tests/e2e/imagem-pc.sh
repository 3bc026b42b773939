#!/usr/bin/env bash
# The PC disk image as a store receives it, booted in QEMU and used as a customer would: only its VITRIX
# partition is filled (a demo store, a short idle time, the beep on), nothing else in it is changed.
# Checked on the screen (OCR): the waiting screen at power-on; 20 codes at scanner speed and their total;
# the idle clear; a held digit reaching the station once; the scan's beep on the sound card; Escape twice
# ending the station and the session bringing it back; a power cut while it runs and one right after
# Ctrl+K wrote a logo path, each booting back to the waiting screen with velmor.ini whole; a clean
# power-off leaving the root file system clean; a portrait screen set on the VITRIX partition; then, that
# partition given the machine's settings (closed hours around now, a short idle time) and the repository's
# key, a reboot: the screen really off after the idle time, and on again at a scan typed while it is off,
# read whole; both files copied as they should be. The times go to <artifacts>/imagem-pc-tempos.txt. The
# image is made first, as a technician makes it: the build folder's package (cpack), then tools/imagem.sh.
# Root only; skips (77) without the tools.
# Usage: imagem-pc.sh <build folder> <vitrix_demo> <vitrix_qmp> <artifacts folder>
source "$(dirname "$0")/pc.sh"

[[ $# -eq 4 ]] || { echo "usage: $0 <build folder> <vitrix_demo> <vitrix_qmp> <artifacts folder>" >&2; exit 2; }
[[ $EUID -eq 0 ]] || { echo "SKIP: root only (tools/imagem.sh runs debootstrap and systemd-nspawn)" >&2; exit 77; }
exigir_ferramentas sqlite3 od cpack
pc_iniciar imagem-pc "$4" "$3"

TEMPOS="$E2E_ARTEFATOS/$E2E_NOME-tempos.txt"
: >"$TEMPOS"

INI_NO_PC=/etc/xdg/VELMOR/velmor.ini
LOGO_NO_PC=/etc/xdg/VELMOR/azul.png
# Full screen 1280x800: the logo fills the top 329 pixels (as tests/e2e/logotipo.sh measures it).
CENTRO_LOGO_X=640
CENTRO_LOGO_Y=164

registrar_tempo()
{
    printf '%-62s %s\n' "$1" "$2" | tee -a "$TEMPOS"
}

agora_ms()
{
    echo $(($(date +%s%N) / 1000000))
}

# Usage: ini_inteiro <file read from the PC> <label>: the file is the one the test wrote, byte for byte, but
# for a Logotipo line that may name the chosen logo (the only key the station writes).
ini_inteiro()
{
    [[ -s $1 ]] || falhar "$2: $INI_NO_PC is empty on the PC's disk"
    local logo
    logo=$(valor_ini "$1" Vitrix Logotipo)
    [[ -z "$logo" || "$logo" == "$LOGO_NO_PC" ]] ||
        falhar "$2: Logotipo in $INI_NO_PC is \"$logo\", neither empty nor $LOGO_NO_PC"
    cmp -s <(grep -av '^Logotipo=' "$1") <(grep -av '^Logotipo=' "$INI") ||
        falhar "$2: $INI_NO_PC is not whole: $(diff <(tr -d '\r' <"$INI") <(tr -d '\r' <"$1") | head -n 20)"
    INI_LOGO=${logo:-empty}
}

# Usage: aguardar_boot <label>: power-on to the waiting screen, timed.
aguardar_boot()
{
    local inicio
    inicio=$(agora_ms)
    pc_ligar "$1"
    esperar_texto "$1" 'Passeoproduto' 240
    registrar_tempo "power-on to the waiting screen ($1)" "$(($(agora_ms) - inicio)) ms"
}

# A frame with nothing of the station: the compositor's bare background, of one colour.
tela_vazia()
{
    local desvio
    desvio=$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    awk -v d="$desvio" 'BEGIN { exit !(d < 0.01) }' || { echo "the screen still shows something ($1)" >&2; return 1; }
}

# Usage: regex_preco <"R$ 1.234,56">: the price as OCR text without spaces may read it (a comma may read
# as a dot).
regex_preco()
{
    sed -E 's/ //g; s/\$/\\$/; s/\.([0-9]{3})/\\.?\1/g; s/,/[.,]/' <<<"$1"
}

# The dialogs' small type reads only enlarged.
ocr_ampliada()
{
    convert "$1" -colorspace Gray -resize 250% "${1%.png}-ampliada.png"
    ocr "${1%.png}-ampliada.png"
}

# Usage: tela_apagada <image> <what should have turned it off>: a frame all but black. QEMU shows an output
# the guest turned off as a black frame of the same size with one line, "Display output is not active.".
tela_apagada()
{
    local acesos
    acesos=$(convert "$1" -colorspace Gray -threshold 25% -format '%[fx:mean]' info:)
    awk -v a="$acesos" 'BEGIN { exit !(a < 0.01) }' ||
        { echo "the screen is not off with $2: $acesos of its pixels are lit ($1)" >&2; return 1; }
    APAGADA_ACESOS=$acesos
}

# OCR of a screen turned on its side: both ways, the test need not know which way the compositor turns it.
ocr_girada()
{
    local base="${1%.png}"
    convert "$1" -rotate 90 "$base-90.png"
    convert "$1" -rotate 270 "$base-270.png"
    ocr "$base-90.png"
    ocr "$base-270.png"
}

passo "the image, from this build's package"
inicio_imagem=$SECONDS
(cd "$1" && cpack -G DEB -B "$E2E_TEMP/pacote") >"$E2E_TEMP/cpack.log" 2>&1 ||
    falhar "cpack failed: $(tail -n 20 "$E2E_TEMP/cpack.log")"
deb=$(ls "$E2E_TEMP"/pacote/vitrix_*_amd64.deb 2>/dev/null | head -n1)
[[ -n "$deb" ]] || falhar "cpack made no vitrix_*_amd64.deb: $(tail -n 20 "$E2E_TEMP/cpack.log")"
bash "$(dirname "$0")/../../tools/imagem.sh" "$deb" >"$E2E_ARTEFATOS/$E2E_NOME-construcao.txt" 2>&1 ||
    falhar "tools/imagem.sh failed: $(tail -n 30 "$E2E_ARTEFATOS/$E2E_NOME-construcao.txt")"
IMAGEM="$(dirname "$0")/../../build-imagem/vitrix-pc-amd64.img"
registrar_tempo "package and image built" "$((SECONDS - inicio_imagem)) s"
registrar_tempo "image size (written / whole)" \
    "$(($(du -k "$IMAGEM" | cut -f1) / 1024)) MiB / $(($(stat -c %s "$IMAGEM") / 1048576)) MiB"

passo "the demo store on the image's VITRIX partition"
criar_loja_demo "$2" "$E2E_TEMP/demo"
VELMOR="$E2E_TEMP/demo/VELMOR"
INI="$VELMOR/velmor.ini"
# Long enough for OCR to read a list of 20, short enough to see the list clear.
definir_chave_ini "$INI" Espera 15
printf 'Bip=1\r\n' >>"$INI"
sed -i 's|^Database=[^\r]*|Database=/etc/xdg/VELMOR/loja.db|' "$VELMOR/conexoes.ini"
cp "$E2E_TEMP/demo/loja.db" "$VELMOR/"
# The logo that Ctrl+K chooses, copied at boot with the rest.
convert -size 800x300 xc:blue "$VELMOR/azul.png"
pc_copiar_imagem "$IMAGEM"
pc_gravar_fat "$INI" "$VELMOR/conexoes.ini" "$VELMOR/loja.db" "$VELMOR/azul.png" /VELMOR
pc_preparar_disco

# 20 packaged products spread over the store's sections, priced in whole cents, and their total as the
# station writes it (R$ 1.234,56), summed here in cents from the store's own prices.
mapfile -t PRODUTOS < <(sqlite3 -separator ' ' "$E2E_TEMP/demo/loja.db" \
    "select codigo, printf('%.4f', precovenda) from tabest1 where length(codigo) = 13 and precovenda is not null
     order by codigo" | awk '$2 ~ /00$/ { n++; if (n % 9 == 1) print $1, substr($2, 1, length($2) - 2) }' | head -n 20)
((${#PRODUTOS[@]} == 20)) || falhar "the demo store should have 20 products to scan, found ${#PRODUTOS[@]}"
CODIGOS=""
for produto in "${PRODUTOS[@]}"; do CODIGOS+="${produto%% *}\\n"; done
TOTAL=$(printf '%s\n' "${PRODUTOS[@]}" | awk '{ split($2, p, "."); c += p[1] * 100 + p[2] }
    END { r = sprintf("%d", c / 100); g = ""; while (length(r) > 3) { g = "." substr(r, length(r) - 2) g; r = substr(r, 1, length(r) - 3) }
          printf "R$ %s%s,%02d\n", r, g, c % 100 }')
ULTIMO_PRECO=$(awk '{ sub(/\./, ","); print "R$ " $2 }' <<<"${PRODUTOS[19]}")
passo "20 codes, expected total $TOTAL"

passo "power-on"
aguardar_boot ligado

passo "20 codes at scanner speed: every row counts in the total"
marca=$(pc_marca_som)
inicio=$(agora_ms)
pc_digitar "$CODIGOS" 2 2
registrar_tempo "20 codes typed (14 keys each, 2 ms down, 2 ms up)" "$(($(agora_ms) - inicio)) ms"
regex_total="Total:$(regex_preco "$TOTAL")"
esperar_texto vinte "$regex_total" 60
registrar_tempo "first key to the total of 20 on the screen" "$(($(agora_ms) - inicio)) ms"
ultima=$(agora_ms)
texto_contem "$TEXTO_LIDO" "$(regex_preco "$ULTIMO_PRECO")" ||
    falhar "the last product's price $ULTIMO_PRECO is not on the screen ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
mensagem=$(ocr_vermelho "$TELA_LIDA")
! texto_contem "$mensagem" 'localizado|inv.lido' ||
    falhar "a code of the 20 was not read as typed ($TELA_LIDA): $(tr '\n' ' ' <<<"$mensagem")"

passo "the beep of the scans on the sound card"
sleep 2
ouvidas=$(pc_som_desde "$marca" som-vinte)
registrar_tempo "sound recorded for 20 scans (Bip=1)" "$((ouvidas * 1000 / 88200)) ms"
# Stereo at 44,100 Hz: 4410 loud samples are 50 ms, well under one beep.
((ouvidas > 4410)) || falhar "no beep of the 20 scans reached the sound card ($ouvidas loud samples)"

passo "the list clears after Espera=15"
esperar_texto limpa 'Passeoproduto' 60
registrar_tempo "last scan to the waiting screen again (Espera=15)" "$(($(agora_ms) - ultima)) ms"

passo "a digit held past the autorepeat delay, then Enter: one character"
inicio=$(agora_ms)
pc_tecla 7 1200
pc_digitar '\n'
esperar_texto segurada '[^0-9]7n..?localizado' 10 ocr_vermelho
texto_contem "$TEXTO_LIDO" '77' && falhar "a held 7 reached the station more than once ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
registrar_tempo "held 7 (1.2 s) and Enter to its red message" "$(($(agora_ms) - inicio)) ms"

passo "Escape twice: the station ends, the session starts it again"
esperar_texto antes-do-esc 'Passeoproduto' 15
inicio=$(agora_ms)
pc_tecla esc 30
sleep 0.5
pc_tecla esc 30
esperar_tela sem-estacao 20 tela_vazia
registrar_tempo "Escape twice to the station gone from the screen" "$(($(agora_ms) - inicio)) ms"
esperar_texto depois-do-esc 'Passeoproduto' 60
registrar_tempo "Escape twice to the waiting screen again" "$(($(agora_ms) - inicio)) ms"

passo "a power cut while the station runs"
pc_cortar_energia
pc_ler_da_raiz "$INI_NO_PC" "$E2E_TEMP/ini-corte1" /etc/default/keyboard "$E2E_TEMP/teclado" \
    /etc/timezone "$E2E_TEMP/fuso"
# The file dialog gets a path typed: its slash sits where the machine's layout puts it.
# Read, not sourced: the image's files do not run on this machine.
layout=$(sed -n 's/^XKBLAYOUT="\{0,1\}\([^",]*\).*/\1/p' "$E2E_TEMP/teclado")
[[ $layout == br ]] && export VITRIX_QMP_TECLADO=br
registrar_tempo "keyboard layout of the image (/etc/default/keyboard)" "${layout:-none}"
ini_inteiro "$E2E_TEMP/ini-corte1" "after a power cut while the station ran"
registrar_tempo "velmor.ini after the first cut (Logotipo)" "$INI_LOGO"
aguardar_boot depois-do-corte

passo "Ctrl+K, the level-3 password, the logo's file chosen, then a power cut"
inicio=$(agora_ms)
pc_combinacao ctrl k
esperar_texto senha 'Senha:' 30 ocr_ampliada
pc_digitar 'gerente123\n' 20 20
# Qt's own open-file dialog, untranslated: the path typed into its file name.
esperar_texto dialogo 'Filename|Lookin|Filesoftype' 30 ocr_ampliada
pc_digitar "$LOGO_NO_PC\\n" 20 20
limite=$((SECONDS + 30))
until (exigir_cor "$(capturar logo-escolhido)" $CENTRO_LOGO_X $CENTRO_LOGO_Y azul "the chosen logo") 2>/dev/null; do
    ((SECONDS < limite)) || exigir_cor "$(capturar logo-escolhido)" $CENTRO_LOGO_X $CENTRO_LOGO_Y azul "the chosen logo"
    sleep 0.2
done
registrar_tempo "Ctrl+K to the chosen logo on the screen" "$(($(agora_ms) - inicio)) ms"
pc_cortar_energia
pc_ler_da_raiz "$INI_NO_PC" "$E2E_TEMP/ini-corte2"
cp "$E2E_TEMP/ini-corte2" "$E2E_ARTEFATOS/$E2E_NOME-velmor-depois-do-corte.ini"
ini_inteiro "$E2E_TEMP/ini-corte2" "after a power cut right after Ctrl+K"
registrar_tempo "velmor.ini after the cut right after Ctrl+K (Logotipo)" "$INI_LOGO"
registrar_tempo "root file system after that cut, journal replayed (e2fsck -n)" "$([[ $PC_RAIZ_INTEIRA == sim ]] && echo clean || echo 'not clean')"
aguardar_boot depois-do-ctrl-k
# The boot's copy from the VITRIX partition leaves the velmor.ini the station wrote alone: the chosen logo
# is back after the reboot.
if [[ $INI_LOGO == "$LOGO_NO_PC" ]]; then
    limite=$((SECONDS + 30))
    until (exigir_cor "$(capturar logo-depois-do-boot)" $CENTRO_LOGO_X $CENTRO_LOGO_Y azul "the logo") 2>/dev/null; do
        ((SECONDS < limite)) ||
            exigir_cor "$(capturar logo-depois-do-boot)" $CENTRO_LOGO_X $CENTRO_LOGO_Y azul "the logo chosen before the reboot"
        sleep 0.2
    done
fi

passo "the power button: the PC shuts down cleanly"
inicio=$(agora_ms)
pc_desligar 120
registrar_tempo "power button to off" "$(($(agora_ms) - inicio)) ms"
pc_ler_da_raiz "$INI_NO_PC" "$E2E_TEMP/ini-desligado"
ini_inteiro "$E2E_TEMP/ini-desligado" "after a clean power-off"
[[ $PC_RAIZ_INTEIRA == sim ]] ||
    falhar "after a clean power-off the root file system is not clean: $(head -n 20 "$E2E_TEMP/e2fsck-n.log")"

passo "a portrait screen, set on the VITRIX partition, on a fresh disk"
printf 'output * transform 90\n' >"$E2E_TEMP/retrato.conf"
pc_gravar_fat "$E2E_TEMP/retrato.conf" /quiosque.d
pc_preparar_disco
inicio=$(agora_ms)
pc_ligar retrato
esperar_texto retrato 'Passeoproduto' 240 ocr_girada
registrar_tempo "power-on to the waiting screen (portrait)" "$(($(agora_ms) - inicio)) ms"
texto_contem "$(ocr "$TELA_LIDA")" 'Passeoproduto' &&
    falhar "the waiting screen reads upright: the portrait setting was not applied ($TELA_LIDA)"
pc_digitar '7897010000013\n' 2 2
esperar_texto retrato-preco 'Total:R.24[.,]90' 30 ocr_girada
# The row's price and the total's: both whole, each with its currency.
# shellcheck disable=SC2016 # a literal dollar sign
precos=$(tr -d ' \n\t' <<<"$TEXTO_LIDO" | grep -oE 'R\$24[.,]90' | wc -l)
((precos >= 2)) || falhar "in portrait the row's price R\$ 24,90 is not whole ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
texto_contem "$TEXTO_LIDO" 'ArrozBrancoTipo15kg' ||
    falhar "in portrait the product's description is not whole ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
pc_cortar_energia

passo "closed hours now and REPOUSO=20 on the VITRIX partition, with the repository's key: a reboot"
# The PC's clock is this machine's (QEMU's RTC, in UTC); the closed hours are in the image's time zone.
fuso=$(tr -d '[:space:]' <"$E2E_TEMP/fuso")
[[ -n "$fuso" && -r "/usr/share/zoneinfo/$fuso" ]] ||
    falhar "the image's time zone \"$fuso\" (/etc/timezone) is not known here"
registrar_tempo "time zone of the image (/etc/timezone)" "$fuso"
# From 10 minutes ago to 40 minutes on, on the PC's clock (across midnight when it comes to that).
fechado="$(TZ=$fuso date -d '-10 min' +%H:%M)-$(TZ=$fuso date -d '+40 min' +%H:%M)"
# As a technician writes it on Windows; the key a binary file, whose CR LF bytes must stay.
printf '# Loja 12\r\nFECHADO="%s"\r\nREPOUSO=20\r\n' "$fechado" >"$E2E_TEMP/atualizacao.conf"
{ printf '\x99\x01\x0d\x0a\x04'; head -c 1200 /dev/urandom; printf '\r\n'; } >"$E2E_TEMP/chave-repositorio.gpg"
pc_gravar_fat "$E2E_TEMP/atualizacao.conf" "$E2E_TEMP/chave-repositorio.gpg" /
inicio=$(agora_ms)
pc_ligar fechado
esperar_texto fechado 'Passeoproduto' 240 ocr_girada
registrar_tempo "power-on to the waiting screen (closed hours $fechado)" "$(($(agora_ms) - inicio)) ms"
# A key that types nothing: the idle time counts from it.
pc_tecla shift 30
inicio=$(agora_ms)
esperar_tela apagada 120 tela_apagada "closed hours $fechado in $fuso and REPOUSO=20"
registrar_tempo "last key to the screen off (REPOUSO=20)" "$(($(agora_ms) - inicio)) ms"
registrar_tempo "screendump of the output turned off (size, lit pixels)" \
    "$(identify -format '%wx%h' "$TELA_LIDA"), $APAGADA_ACESOS"
registrar_tempo "  and what OCR reads on it" "\"$(ocr "$TELA_LIDA" | tr -s '\n ' ' ' | sed 's/ $//')\""

passo "a scan typed while the screen is off: the screen on, the code read whole"
inicio=$(agora_ms)
pc_digitar '7897010000013\n' 2 2
esperar_texto acordada 'Total:R.24[.,]90' 60 ocr_girada
registrar_tempo "scan at scanner speed (screen off) to its price on the screen" "$(($(agora_ms) - inicio)) ms"
# A first digit lost would leave 897010000013, a code of no product: no price at all.
# shellcheck disable=SC2016 # a literal dollar sign
precos=$(tr -d ' \n\t' <<<"$TEXTO_LIDO" | grep -oE 'R\$24[.,]90' | wc -l)
((precos >= 2)) ||
    falhar "after the scan that woke the screen the row's price R\$ 24,90 is not there ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
texto_contem "$TEXTO_LIDO" 'ArrozBrancoTipo15kg' ||
    falhar "after the scan that woke the screen the product is not there ($TELA_LIDA): $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
pc_cortar_energia
pc_ler_da_raiz /etc/vitrix/atualizacao.conf "$E2E_TEMP/conf-no-pc" \
    /etc/vitrix/chave-repositorio.gpg "$E2E_TEMP/chave-no-pc"
cmp -s <(tr -d '\r' <"$E2E_TEMP/atualizacao.conf") "$E2E_TEMP/conf-no-pc" ||
    falhar "/etc/vitrix/atualizacao.conf is not the partition's file less its CRs: $(od -c "$E2E_TEMP/conf-no-pc" | head -n 5)"
cmp -s "$E2E_TEMP/chave-repositorio.gpg" "$E2E_TEMP/chave-no-pc" ||
    falhar "/etc/vitrix/chave-repositorio.gpg is not the partition's byte for byte: $(stat -c %s "$E2E_TEMP/chave-no-pc") bytes"

echo "--- times ---"
cat "$TEMPOS"
