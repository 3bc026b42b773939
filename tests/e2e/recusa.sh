#!/usr/bin/env bash
# Without velmor.ini the station refuses to start: one error box, no main window, exit code 0.
# Usage: recusa.sh <vitrix> <artifacts folder>
source "$(dirname "$0")/x11.sh"
e2e_iniciar recusa "$2"

pasta="$E2E_TEMP/config-vazia"
mkdir -p "$pasta"
iniciar_vitrix "$1" "$pasta"

caixa=$(esperar_janela "Vitrix")
# Unmapped windows count too: the main window must never have been created on the display.
principal=$(xdotool search --name '^Vitrix de preço$' 2>/dev/null || true)
[[ -z "$principal" ]] || falhar "a window \"Vitrix de preço\" exists ($principal) next to the refusal box"
# The refusal text.
esperar_texto caixa 'ZELVO|instalado' 15 ocr_janela "$caixa"

focar "$caixa"
xdotool key Return
esperar_fim 10 0
