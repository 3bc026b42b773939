#!/usr/bin/env bash
# The logo: a configured file fills the top area; a level-3 user picks another image with Ctrl+K, which shows at
# once, is written to velmor.ini and is the logo at the next start.
# Usage: logotipo.sh <vitrix> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar logotipo "$3"

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
ini="$demo/VELMOR/velmor.ini"
imagens="$E2E_TEMP/imagens"
mkdir -p "$imagens"
convert -size 400x200 xc:red "$imagens/vermelho.png"
convert -size 400x200 xc:blue "$imagens/azul.png"
definir_chave_ini "$ini" Logotipo "$imagens/vermelho.png"

# Full screen 1280x800: the lower panel takes 800/1.7 pixels, the logo fills the 329 above it.
centro_logo_x=640
centro_logo_y=164

# Usage: senha_digitada <screenshot> <dark pixels of the prompt before typing>: the prompt asks for "Senha:"
# and has gained at least 20 dark pixels a character.
senha_digitada()
{
    local escuros
    TEXTO_LIDO=$(ocr_janela "$1" "$senha")
    texto_contem "$TEXTO_LIDO" 'Senha' ||
        { echo "the prompt should ask for \"Senha:\" ($1); OCR read: $(tr '\n' ' ' <<<"$TEXTO_LIDO")" >&2; return 1; }
    geometria "$senha"
    escuros=$(pixels_escuros "$1" "${JANELA_LARGURA}x$JANELA_ALTURA+$JANELA_X+$JANELA_Y")
    ((escuros >= $2 + 200)) ||
        { echo "the typed password should show in the prompt ($1): $escuros dark pixels, $2 before typing" >&2; return 1; }
}

iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto inicio 'Passeoproduto'
esperar_cor inicio $centro_logo_x $centro_logo_y vermelho "the configured logo"

passo "Ctrl+K with the level-3 password"
resto_ini=$(grep -v '^Logotipo=' "$ini")
focar "$janela"
xdotool key ctrl+k
senha=$(esperar_janela "Configuração" 10)
esperar_texto senha-vazia 'Senha' 10 ocr_janela "$senha"
geometria "$senha"
vazia=$(pixels_escuros "$TELA_LIDA" "${JANELA_LARGURA}x$JANELA_ALTURA+$JANELA_X+$JANELA_Y")
focar "$senha"
xdotool type --delay 2 gerente123
# What the prompt shows of the password is read once its ten characters are drawn, in dots or not.
esperar_tela senha 10 senha_digitada "$vazia"
texto_contem "$TEXTO_LIDO" 'gerente' && falhar "the password shows as typed in the prompt ($TELA_LIDA)"
xdotool key Return
esperar_janela_sumir "$senha"

# Qt's own open-file dialog, untranslated.
dialogo=$(esperar_janela "Open" 15)
capturar dialogo >/dev/null
focar "$dialogo"
xdotool type --delay 2 "$imagens/azul.png"
xdotool key Return
esperar_janela_sumir "$dialogo"

esperar_valor_ini "$ini" Vitrix Logotipo "$imagens/azul.png" 10 ||
    falhar "[Vitrix] Logotipo in velmor.ini should be $imagens/azul.png, it is \"$(valor_ini "$ini" Vitrix Logotipo)\": $(tr -d '\r' <"$ini")"
[[ "$(grep -v '^Logotipo=' "$ini")" == "$resto_ini" ]] ||
    falhar "writing the logo path changed the rest of velmor.ini: $(tr -d '\r' <"$ini")"
esperar_cor logo-escolhido $centro_logo_x $centro_logo_y azul "the chosen logo, at once"

focar "$janela"
xdotool key Escape
sleep 0.5
xdotool key Escape
esperar_fim 10 0

passo "restart: the stored path is the logo"
iniciar_vitrix "$1" "$demo"
janela=$(esperar_janela "Vitrix de preço")
esperar_texto reinicio 'Passeoproduto'
esperar_cor reinicio $centro_logo_x $centro_logo_y azul "the logo after the restart"
focar "$janela"
xdotool key Escape
sleep 0.5
xdotool key Escape
esperar_fim 10 0
