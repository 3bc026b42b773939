#!/usr/bin/env bash
# Scanning on the demo store: three products build the list and the total; an unknown code shows the red
# "não localizado" message over the faded list for five seconds, then the list comes back.
# Usage: leitura.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar leitura "$3"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
# A long idle time, so that the list does not clear while the test looks at it.
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60

# The demo's report lists its featured codes: the first three GTIN-13s with a price in cents, and the code the
# store lacks.
mapfile -t produtos < <(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" | head -n3)
ausente=$(grep -E '^[0-9]{13} .*localizado' "$demo/relatorio.txt" | awk '{print $1}')
[[ ${#produtos[@]} -eq 3 && -n "$ausente" ]] ||
    falhar "the demo report should list three GTIN-13 products and a missing code: $(cat "$demo/relatorio.txt")"

inicio=$(date +%s%N)
iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto aguardando 'Passeoproduto'
# For information, beside the Windows build's under Wine (tests/e2e/windows-instalador.sh).
printf 'start to waiting screen (OCR-read): %d ms\n' $((($(date +%s%N) - inicio) / 1000000)) |
    tee "$E2E_ARTEFATOS/$E2E_NOME-tempo.txt"

focar "$janela"
total=0
for linha in "${produtos[@]}"; do
    codigo=${linha%% *}
    xdotool type --delay 2 "$codigo"
    xdotool key Return
    preco=${linha##* }
    total=$((total + 10#${preco/./}))
done
printf -v total_texto '%d[.,]%02d' $((total / 100)) $((total % 100))

# The total of all three, once the last scan has been looked up.
esperar_texto lista "Total.*[^0-9]$total_texto" 10
tela="$E2E_ARTEFATOS/$E2E_NOME-lista.png"
texto=$(cat "${tela%.png}.txt")
for linha in "${produtos[@]}"; do
    preco=${linha##* }
    texto_contem "$texto" "(^|[^0-9])${preco/./[.,]}" ||
        falhar "the list should show the price $preco (${linha%% *}) ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
    # The unaccented start of the description: OCR misreads accents.
    read -r _ palavra _ <<<"$linha"
    palavra=$(grep -oE '^[A-Za-z]+' <<<"$palavra" || true)
    ((${#palavra} < 4)) || texto_contem "$texto" "$palavra" ||
        falhar "the list should show the product \"$palavra...\" ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
done

# The demo's logo keeps the top 329 pixels; the list lies below it, above the 65-pixel total bar.
painel_lista=1280x405+0+330
escuros_lista=$(pixels_escuros "$tela" $painel_lista)
((escuros_lista > 2000)) ||
    falhar "the list's black text should lie below the logo, in $painel_lista of $tela; found $escuros_lista dark pixels"

xdotool type --delay 2 "$ausente"
xdotool key Return
mensagem_em=$SECONDS
esperar_texto mensagem "${ausente}.*localizado" 4 ocr_vermelho
tela="$E2E_ARTEFATOS/$E2E_NOME-mensagem.png"
# The lower part of the screen (below the logo) carries the message in pure red.
vermelhos=$(pixels_vermelhos "$tela" $painel_lista)
((vermelhos > 500)) || falhar "the message should be drawn in red in the lower area ($tela); found $vermelhos red pixels"
# Under the message the list is faded to a tenth: its black text turns light grey.
escuros=$(pixels_escuros "$tela" $painel_lista)
((escuros * 10 < escuros_lista)) ||
    falhar "the list should be faded under the message ($tela): $escuros dark pixels in $painel_lista, $escuros_lista before the message"

# Usage: lista_de_volta <screenshot>: the list with its total, at full opacity.
lista_de_volta()
{
    local escuros
    TEXTO_LIDO=$(ocr "$1")
    texto_contem "$TEXTO_LIDO" "Total.*[^0-9]$total_texto" || {
        echo "the list with its total $total_texto should be back after the message ($1); OCR read: $(tr '\n' ' ' <<<"$TEXTO_LIDO")" >&2
        return 1
    }
    escuros=$(pixels_escuros "$1" $painel_lista)
    ((escuros * 2 > escuros_lista)) || {
        echo "the list should be back at full opacity ($1): $escuros dark pixels in $painel_lista, $escuros_lista before the message" >&2
        return 1
    }
}

# Five seconds after the message the list is back at full opacity, the message gone: looked for from then
# until 7 s after it.
espera=$((mensagem_em + 5 - SECONDS))
((espera <= 0)) || sleep "$espera"
espera=$((mensagem_em + 7 - SECONDS))
esperar_tela depois-mensagem $((espera > 0 ? espera : 0)) lista_de_volta
texto_contem "$TEXTO_LIDO" 'localizado' && falhar "the message is still shown 7 s later ($TELA_LIDA)"

focar "$janela"
xdotool key Escape
sleep 0.5
xdotool key Escape
esperar_fim 10 0
