# shellcheck shell=bash
# The end-to-end tests' Wayland part: the station in a sway session, typed to through the virtual-keyboard
# protocol (wtype), read back by screenshots through the compositor's screencopy protocol (grim), its
# windows found in sway's tree (swaymsg). A test sources this file, starts its session and sets
# WAYLAND_PASTA to the session's runtime folder (its wayland-1 and sway's IPC socket).
#   wayland_cliente <command>...     runs a Wayland client on the session's display; a test whose session
#                                    runs elsewhere (a container) redefines it
#   wayland_ativo                    true while the session's display socket is there
#   capturar <label>                 a screenshot into the artifacts; prints its path (comum.sh's contract)
#   janela_com_nome <name>           the sway id of the visible window of exactly that name (jq)
#   janelas_visiveis                 the names of the visible windows, for failure messages (jq)
#   digitar <wtype arguments>...     keys as a scanner or a keyboard sends them
#   sway_ipc <swaymsg arguments>...  swaymsg on the session's sway
#   janela_estacao                   the station's main window in sway's tree, its JSON without blanks
#   exigir_tela_cheia <0|1> <what is expected>
#   ocr_ampliado <image>             OCR of the screenshot enlarged, for a dialog's small type
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh"

WAYLAND_PASTA=""

wayland_cliente()
{
    WAYLAND_DISPLAY="$WAYLAND_PASTA/wayland-1" "$@"
}

wayland_ativo()
{
    [[ -n "$WAYLAND_PASTA" && -S "$WAYLAND_PASTA/wayland-1" ]]
}

# Usage: capturar <label>; prints the path of the screenshot kept among the artifacts.
capturar()
{
    local arquivo="$E2E_ARTEFATOS/$E2E_NOME-$1.png"
    # Through standard output, so that a client run in another file system writes here too.
    wayland_cliente grim - >"$arquivo" || falhar "screenshot $arquivo failed"
    echo "$arquivo"
}

# Each wtype brings its own keymap, and Qt drops the first key that comes with a new keymap: a Shift goes
# first. A store's scanner and keyboard share one keymap, so this is the test's concern only.
digitar()
{
    wayland_cliente wtype -k Shift_L -s 60 "$@" || falhar "wtype $* failed"
}

sway_ipc()
{
    SWAYSOCK=$(ls "$WAYLAND_PASTA"/sway-ipc.*.sock 2>/dev/null | head -n1) swaymsg "$@"
}

# The windows (views: nodes with a pid) that sway shows.
janelas_de_sway()
{
    command -v jq >/dev/null || falhar "reading sway's windows needs jq (tools/instalar-dependencias.sh --testes)"
    sway_ipc -t get_tree -r 2>/dev/null | jq -c '.. | objects | select(has("pid") and .visible == true)'
}

janela_com_nome()
{
    janelas_de_sway | jq -r --arg nome "$1" 'select(.name == $nome) | .id' | head -n1
}

janelas_visiveis()
{
    local nomes
    nomes=$(janelas_de_sway | jq -r '"\"" + (.name // "") + "\""' | tr '\n' ' ')
    echo "${nomes:-none}"
}

# The station's main window as sway sees it, its JSON without blanks: from its name to its app_id, with its
# full-screen mode and pid.
janela_estacao()
{
    sway_ipc -t get_tree -r 2>/dev/null | tr -d ' \n' |
        grep -oE '"name":"Vitrixdepreço"[^{}]*"fullscreen_mode":[0-9],"sticky":(true|false),"pid":[0-9]+,"app_id":"vitrix"' ||
        true
}

# Usage: exigir_tela_cheia <0|1> <what is expected>
exigir_tela_cheia()
{
    local janela
    janela=$(janela_estacao)
    [[ "$janela" == *'"fullscreen_mode":'"$1"* ]] || falhar "$2; sway shows: ${janela:-no station window}"
}

# Small dialog type reads well only enlarged.
ocr_ampliado()
{
    local ampliado="${1%.png}-ampliado.png"
    convert "$1" -colorspace Gray -resize 200% "$ampliado"
    ocr "$ampliado"
}
