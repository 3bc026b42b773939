# shellcheck shell=bash
# The end-to-end tests' X part: the station runs on its own Xvfb display and is driven with xdotool, like a
# person at the counter; screenshots come from the X server. Each X test sources this file, then calls
# e2e_iniciar.
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../tools/xvfb.sh"

XVFB_PID=""

# Usage: e2e_iniciar <test name> <artifacts folder>. Skips (exit 77) when a tool is missing.
e2e_iniciar()
{
    exigir_ferramentas Xvfb xdotool import convert tesseract
    e2e_preparar "$1" "$2"
    trap e2e_encerrar EXIT
    trap 'exit 130' INT TERM
    pastas_proprias_da_estacao
    iniciar_x
}

e2e_encerrar()
{
    local codigo=$?
    trap - EXIT
    if [[ $codigo -ne 0 && -n "${DISPLAY:-}" && -n "$XVFB_PID" ]]; then
        guardar_tela_da_falha
    fi
    # A station that cannot reach its display fails in Qt's words; the server's own may say why.
    if [[ $codigo -ne 0 && -s "${E2E_TEMP:-}/xvfb.log" ]]; then
        echo "--- output of Xvfb ---" >&2
        tail -n 20 "$E2E_TEMP/xvfb.log" >&2
    fi
    encerrar_vitrix "$codigo"
    if [[ -n "$XVFB_PID" ]]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    [[ -n "$E2E_TEMP" ]] && rm -rf "$E2E_TEMP"
    exit "$codigo"
}

# The screen is 1280x800 unless E2E_TELA gives another size.
iniciar_x()
{
    iniciar_xvfb "${E2E_TELA:-1280x800}" "$E2E_TEMP" || falhar "no X display for the test"
    export DISPLAY=$XVFB_TELA
    unset WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    passo "Xvfb on $DISPLAY"
}

# Usage: capturar <label>; prints the path of the screenshot kept among the artifacts.
capturar()
{
    local arquivo="$E2E_ARTEFATOS/$E2E_NOME-$1.png"
    import -window root "$arquivo" || falhar "screenshot $arquivo failed"
    echo "$arquivo"
}

janelas_visiveis()
{
    local id nomes=""
    for id in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        nomes+="\"$(xdotool getwindowname "$id" 2>/dev/null)\" "
    done
    echo "${nomes:-none}"
}

# Prints the id of the visible window whose name is exactly the given text (no regex characters in it).
janela_com_nome()
{
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1
}

# Usage: esperar_janela_sumir <id> [seconds]
esperar_janela_sumir()
{
    local limite=$((SECONDS + ${2:-10}))
    while xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"; do
        ((SECONDS < limite)) || falhar "window $1 (\"$(xdotool getwindowname "$1")\") still shown after ${2:-10} s"
        sleep 0.1
    done
}

# Sets JANELA_X, JANELA_Y, JANELA_LARGURA and JANELA_ALTURA.
geometria()
{
    # shellcheck disable=SC2034 # WINDOW and SCREEN come with the others and are not needed
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    JANELA_X=$X JANELA_Y=$Y JANELA_LARGURA=$WIDTH JANELA_ALTURA=$HEIGHT
}

# There is no window manager: the keyboard focus is given by hand before typing.
focar()
{
    timeout 5 xdotool windowfocus --sync "$1" || falhar "could not give the keyboard focus to window $1"
}

# The text of one window of a screenshot: its small dialog type reads well only cut out and enlarged.
ocr_janela()
{
    local recorte="${1%.png}-janela.png"
    geometria "$2"
    convert "$1" -crop "${JANELA_LARGURA}x$JANELA_ALTURA+$JANELA_X+$JANELA_Y" +repage -colorspace Gray \
        -resize 300% "$recorte"
    ocr "$recorte"
}
