# shellcheck shell=bash
# The end-to-end tests' Wine part: the cross-build's Windows programs under Wine, through
# tools/wine-emulador.sh (Qt's and mingw's DLLs on WINEPATH), in a prefix of the test's own, on the X display
# of x11.sh, which this file sources.
#   EMULADOR_WINE                          tools/wine-emulador.sh
#   exigir_wine                            skips (77) when Wine is not installed
#   exigir_programa_linux <path> <name>    skips when the Linux build's program is not there
#   wine_iniciar <test name> <artifacts folder>  e2e_iniciar, then the prefix's folder in WINEPREFIX and
#                                          Windows's own Qt platform; the prefix's processes end with the test
#   encerrar_prefixo                       ends the prefix's processes and waits for its server
#   preparar_prefixo                       makes the prefix (wineboot)
#   caminho_windows <path>                 an absolute Unix path as Wine's drive Z: names it
#   criar_loja_demo_wine <vitrix_demo.exe>  the demo store in $E2E_TEMP/demo, its report without CRs in
#                                          $E2E_TEMP/relatorio.txt; makes the prefix's C:\ProgramData\VELMOR,
#                                          named in VELMOR_WINE, for the test to copy its INI files into
#   iniciar_vitrix_wine <log name> <program> [VAR=value]...  a Windows program under Wine in the test's
#                                          folder, its output in $E2E_TEMP/<log name>.log (VITRIX_LOG,
#                                          VITRIX_PID)
#   focar_janela_wine <window id>          the keyboard focus, once Wine has taken it too
#   digitar_codigo <code> [ms between keys]  the code and Enter, as a scanner types them (20 ms)
#   sair_com_escape <window id>            Escape twice, the station's way out
#   janela_da_estacao <pid>                the station's window of that Windows process
source "$(dirname "${BASH_SOURCE[0]}")/x11.sh"

EMULADOR_WINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/tools/wine-emulador.sh"
VELMOR_WINE=""

exigir_wine()
{
    command -v wine >/dev/null || pular "wine is not installed (tools/instalar-dependencias.sh --windows)"
}

exigir_programa_linux()
{
    [[ -x "$1" ]] || pular "no Linux build of $2 at $1 (cmake --build --preset testes)"
}

wine_iniciar()
{
    e2e_iniciar "$1" "$2"
    unset QT_QPA_PLATFORM
    export WINEPREFIX="$E2E_TEMP/wine"
    trap wine_encerrar EXIT
}

encerrar_prefixo()
{
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
}

# A program under Wine may outlive the test (a supervisor never ends by itself); the prefix's server
# writes into it until it ends, and the folder is removed after that.
wine_encerrar()
{
    local codigo=$?
    # The screen as the failure left it, before the prefix's windows go.
    if [[ $codigo -ne 0 && -n "$XVFB_PID" ]]; then capturar antes-de-encerrar >/dev/null 2>&1 || true; fi
    encerrar_prefixo
    set +e
    (exit "$codigo")
    e2e_encerrar
}

preparar_prefixo()
{
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || falhar "wineboot failed"
}

caminho_windows()
{
    [[ $1 == /* ]] && echo "Z:${1//\//\\}" || echo "$1"
}

criar_loja_demo_wine()
{
    "$EMULADOR_WINE" "$1" "$(caminho_windows "$E2E_TEMP/demo")" >"$E2E_TEMP/relatorio-crlf.txt" \
        2>"$E2E_TEMP/demo.err" || falhar "vitrix_demo.exe failed: $(cat "$E2E_TEMP/demo.err")"
    tr -d '\r' <"$E2E_TEMP/relatorio-crlf.txt" >"$E2E_TEMP/relatorio.txt"
    VELMOR_WINE="$WINEPREFIX/drive_c/ProgramData/VELMOR"
    mkdir -p "$VELMOR_WINE"
}

iniciar_vitrix_wine()
{
    VITRIX_LOG="$E2E_TEMP/$1.log"
    (cd "$E2E_TEMP" && exec env "${@:3}" "$EMULADOR_WINE" "$2") >"$VITRIX_LOG" 2>&1 &
    VITRIX_PID=$!
}

# Wine hands the focus to the window a moment after the X server does; keys before that are lost.
focar_janela_wine()
{
    focar "$1"
    sleep 1
    focar "$1"
}

digitar_codigo()
{
    xdotool type --delay "${2:-20}" "$1"
    xdotool key Return
}

sair_com_escape()
{
    focar "$1"
    xdotool key Escape
    sleep 1
    focar "$1"
    xdotool key Escape
}

# Usage: janela_da_estacao <pid>; the station's window, known by the pid that Wine gives it (_NET_WM_PID): the
# X server may give a new window the id of one gone.
janela_da_estacao()
{
    local id
    for id in $(xdotool search --onlyvisible --name '^Vitrix de preço$' 2>/dev/null); do
        [[ "$(xdotool getwindowpid "$id" 2>/dev/null)" == "$1" ]] && echo "$id" && return 0
    done
    return 1
}
