#!/usr/bin/env bash
# A scanner sends a whole code in one burst, so the same digit comes again within a few milliseconds; when the
# station is busy for a moment (a slow lookup) the burst waits whole in its queue. Every repeated digit must
# count, none may be taken for the auto-repeat of a held key.
# Usage: rajada.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar rajada "$3"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
# A featured GTIN-13 with a run of equal digits.
linha=$(grep -E '^[0-9]*(0000|1111|2222|3333|4444|5555|6666|7777|8888|9999)[0-9]* .* [0-9]+\.[0-9]{2}$' \
    "$demo/relatorio.txt" | head -n1)
[[ -n "$linha" ]] || falhar "the demo report lists no product whose code repeats a digit: $(cat "$demo/relatorio.txt")"
codigo=${linha%% *}
preco=${linha##* }

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'

focar "$janela"
# The station holds still while the scanner types, as during a lookup that waits for the server.
kill -STOP "$VITRIX_PID"
xdotool type --delay 0 "$codigo"
xdotool key Return
kill -CONT "$VITRIX_PID"
# Once the lookup's price shows, no red message may stand beside it.
esperar_texto leitura "Total.*[^0-9]${preco/./[.,]}" 10
mensagem=$(ocr_vermelho "$TELA_LIDA")
texto_contem "$mensagem" 'localizado|inv.lido' &&
    falhar "the code $codigo, sent in one burst while the station was busy, was not read as typed ($TELA_LIDA); the station says: $(tr '\n' ' ' <<<"$mensagem")"

focar "$janela"
xdotool key Escape
sleep 0.5
xdotool key Escape
esperar_fim 10 0
