#!/usr/bin/env bash
# A small, portrait or high-density screen: prices from R$ 1.000,00 up, their total and an unknown
# 14-digit code's red message are read back whole by OCR, not cut to "R$ 1.23…".
# Usage: telas.sh <vitrix> <vitrix_demo> <WxH> <Qt scale factor> <artifacts folder>
source "$(dirname "$0")/x11.sh"
E2E_TELA=$3
export QT_SCALE_FACTOR=$4
e2e_iniciar "telas-$3" "$5"
exigir_ferramentas sqlite3

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
sqlite3 "$demo/loja.db" "insert into tabest1 (codigo, produto, precovenda) values
    ('7890000000017', 'Televisor 55 Polegadas', 1234.5), ('7890000000024', 'Geladeira Duplex Inox', 12345.67)" ||
    falhar "could not add the expensive products to the demo store"
# A valid GTIN-14 that the store lacks.
ausente=17891000100100

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
geometria "$janela"
[[ "${JANELA_LARGURA}x${JANELA_ALTURA}" == "$3" ]] ||
    falhar "the station should cover the $3 screen, it covers ${JANELA_LARGURA}x${JANELA_ALTURA}"

focar "$janela"
xdotool type --delay 2 7890000000017
xdotool key Return
esperar_texto um-preco '[^0-9]1[.,]234[.,]50' 10
xdotool type --delay 2 7890000000024
xdotool key Return
# Both prices whole, and their total.
esperar_texto dois-precos 'Total[^0-9]*13[.,]580[.,]17' 10
tela="$E2E_ARTEFATOS/$E2E_NOME-dois-precos.png"
texto=$(cat "${tela%.png}.txt")
for preco in '1[.,]234[.,]50' '12[.,]345[.,]67'; do
    texto_contem "$texto" "[^0-9.,]$preco" ||
        falhar "the price /$preco/ should read whole ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
done

xdotool type --delay 2 "$ausente"
xdotool key Return
esperar_texto mensagem "C.digo${ausente}n.olocalizado" 4 ocr_vermelho
