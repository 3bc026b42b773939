# shellcheck shell=bash
# Shared steps of the end-to-end tests, whatever display the station runs on: the test's folders, the
# station's start and end, the stand-in's start, waiting for a window, reading screenshots (OCR, colours),
# the demo store and INI files. A display's own file brings what these steps call but cannot know:
#   capturar <label>        takes a screenshot into the artifacts and prints its path;
#   janela_com_nome <name>  prints the id of the visible window of exactly that name, if there is one;
#   janelas_visiveis        prints the names of the visible windows, for failure messages.
# The X tests source x11.sh, which sources this file; the Wine tests wine.sh, which sources x11.sh; the
# tests of a sway session wayland.sh.

set -euo pipefail

E2E_NOME=""
E2E_ARTEFATOS=""
E2E_TEMP=""
VITRIX_PID=""
VITRIX_LOG=""
# The screenshot that the last wait on the screen ended with, and the text read on it.
TELA_LIDA=""
TEXTO_LIDO=""
# A cross-built station and demo tool run through ctest's emulator (qemu-aarch64 -L / for arm64, there being
# no binfmt_misc to start them by themselves), which the test's environment names in E2E_EMULADOR; the
# machine's own build runs as it is.
read -ra EMULADOR <<<"${E2E_EMULADOR:-}"

falhar()
{
    echo "FAILED ($E2E_NOME): $*" >&2
    exit 1
}

passo()
{
    echo "== $*"
}

# Usage: pular <reason>; skips the test (exit 77, ctest's SKIP_RETURN_CODE).
pular()
{
    echo "SKIP: $*" >&2
    exit 77
}

# Usage: exigir_ferramentas <command>...; skips the test when one is missing.
exigir_ferramentas()
{
    local ferramenta
    for ferramenta in "$@"; do
        command -v "$ferramenta" >/dev/null || pular "$ferramenta is not installed (tools/instalar-dependencias.sh --testes)"
    done
}

# Usage: e2e_preparar <test name> <artifacts folder>: the artifacts folder without this test's files of
# an earlier run, and a temporary folder of the test's own.
e2e_preparar()
{
    E2E_NOME=$1
    E2E_ARTEFATOS=$2
    mkdir -p "$E2E_ARTEFATOS"
    rm -f "$E2E_ARTEFATOS/$E2E_NOME"-*
    E2E_TEMP=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-e2e-$E2E_NOME.XXXXXX")
    # Window names such as "Vitrix de preço" match only under a UTF-8 locale.
    export LC_ALL=C.UTF-8
    # Tests run two at a time on two cores: one OCR thread each.
    export OMP_THREAD_LIMIT=1
}

# The station and its dialogs keep their own settings in the test's folder, never in the user's home.
pastas_proprias_da_estacao()
{
    export XDG_RUNTIME_DIR="$E2E_TEMP/runtime" XDG_CONFIG_HOME="$E2E_TEMP/home-config"
    export XDG_CACHE_HOME="$E2E_TEMP/home-cache" XDG_DATA_HOME="$E2E_TEMP/home-data"
    mkdir -p "$XDG_RUNTIME_DIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
}

# Usage: guardar_tela_da_falha; for a test's clean-up after a failure, while its display is still there.
guardar_tela_da_falha()
{
    local arquivo
    if arquivo=$( (capturar ao-falhar) 2>/dev/null); then
        echo "Screen at the failure: $arquivo" >&2
    fi
}

# Usage: encerrar_vitrix <the test's exit code>; ends the station if it still runs and, after a failure,
# shows what it wrote.
encerrar_vitrix()
{
    if [[ -n "$VITRIX_PID" ]] && kill -0 "$VITRIX_PID" 2>/dev/null; then
        kill "$VITRIX_PID" 2>/dev/null || true
        sleep 0.3
        kill -9 "$VITRIX_PID" 2>/dev/null || true
    fi
    if [[ $1 -ne 0 && -n "$VITRIX_LOG" && -s "$VITRIX_LOG" ]]; then
        echo "--- output of vitrix ---" >&2
        cat "$VITRIX_LOG" >&2
    fi
}

# A store in Brazil, in its own locale. Without it the C library would run the station in C without a
# word, so the test fails instead (tools/instalar-dependencias.sh --testes generates it).
# Call it outside a command substitution: there its failure would end only the substitution.
localidade_vitrix()
{
    locale -a 2>/dev/null | grep -qiE '^pt_BR\.utf-?8$' ||
        falhar "the locale pt_BR.UTF-8 is not installed: tools/instalar-dependencias.sh --testes generates it"
    LOCALIDADE_VITRIX=pt_BR.UTF-8
}

# Usage: iniciar_vitrix <executable> <folder given as XDG_CONFIG_DIRS>
iniciar_vitrix()
{
    VITRIX_LOG="$E2E_TEMP/vitrix-$(date +%s%N).log"
    localidade_vitrix
    (cd "$E2E_TEMP" && exec env XDG_CONFIG_DIRS="$2" LC_ALL="$LOCALIDADE_VITRIX" "${EMULADOR[@]}" "$1") \
        >"$VITRIX_LOG" 2>&1 &
    VITRIX_PID=$!
    passo "vitrix started (pid $VITRIX_PID, XDG_CONFIG_DIRS=$2)"
}

vitrix_rodando()
{
    [[ -n "$VITRIX_PID" ]] || return 1
    kill -0 "$VITRIX_PID" 2>/dev/null || return 1
    # A child that has ended but is not yet reaped still answers kill -0.
    [[ "$(awk '{print $3}' "/proc/$VITRIX_PID/stat" 2>/dev/null)" != Z ]]
}

# Usage: esperar_fim <seconds> <expected exit code>
esperar_fim()
{
    local limite=$((SECONDS + $1)) codigo=0
    while vitrix_rodando; do
        ((SECONDS < limite)) || falhar "vitrix still running $1 s later; expected it to end with exit code $2"
        sleep 0.1
    done
    wait "$VITRIX_PID" || codigo=$?
    VITRIX_PID=""
    [[ $codigo -eq $2 ]] || falhar "vitrix ended with exit code $codigo, expected $2"
    passo "vitrix ended with exit code $codigo"
}

# Usage: esperar_janela <name> [seconds]; prints the window id.
esperar_janela()
{
    local limite=$((SECONDS + ${2:-20})) id
    while true; do
        id=$(janela_com_nome "$1")
        if [[ -n "$id" ]]; then
            echo "$id"
            return 0
        fi
        vitrix_rodando || falhar "vitrix ended while a window \"$1\" was expected; visible windows: $(janelas_visiveis)"
        ((SECONDS < limite)) || falhar "no window \"$1\" within ${2:-20} s; visible windows: $(janelas_visiveis)"
        sleep 0.2
    done
}

# The text that OCR reads in an image, kept next to it.
ocr()
{
    local texto="${1%.png}.txt"
    tesseract "$1" - --psm 11 2>/dev/null >"$texto" || true
    cat "$texto"
}

# The text drawn in red only, whatever lies under it.
ocr_vermelho()
{
    local so_vermelho="${1%.png}-vermelho.png"
    convert "$1" -fuzz 25% -fill white +opaque red -fill black -opaque red "$so_vermelho"
    ocr "$so_vermelho"
}

# Usage: texto_contem <text> <extended regex>; spaces and line breaks in the OCR text do not count.
texto_contem()
{
    tr -d ' \n\t' <<<"$1" | grep -Eqi -- "$2"
}

# Usage: esperar_texto <label> <extended regex> [seconds] [ocr function [its arguments after the image]];
# retakes the screenshot until OCR reads the text. What must not show is then checked on that same
# screenshot (TELA_LIDA, read as TEXTO_LIDO): earlier ones may not have the window drawn yet.
# A test whose screen can go away (a PC turned off) defines antes_de_ler <label> <regex>, run before each
# screenshot, to fail at once instead of at the deadline.
esperar_texto()
{
    local limite=$((SECONDS + ${3:-15}))
    while true; do
        if declare -F antes_de_ler >/dev/null; then antes_de_ler "$1" "$2"; fi
        TELA_LIDA=$(capturar "$1")
        TEXTO_LIDO=$("${4:-ocr}" "$TELA_LIDA" "${@:5}")
        texto_contem "$TEXTO_LIDO" "$2" && return 0
        ((SECONDS < limite)) || falhar "OCR did not read /$2/ on the screen within ${3:-15} s ($TELA_LIDA); it read: $(tr '\n' ' ' <<<"$TEXTO_LIDO")"
        sleep 0.5
    done
}

# Usage: esperar_tela <label> <seconds> <check> [its arguments after the image]; retakes the screenshot
# (TELA_LIDA) until the check passes on it. The check runs in this shell (it may leave what it read in
# TEXTO_LIDO) and, when it fails, says why on stderr: the last reason is the test's failure.
esperar_tela()
{
    local limite=$((SECONDS + $2))
    while true; do
        TELA_LIDA=$(capturar "$1")
        "$3" "$TELA_LIDA" "${@:4}" 2>"$E2E_TEMP/motivo" && return 0
        ((SECONDS < limite)) || falhar "$(cat "$E2E_TEMP/motivo") (after $2 s of screenshots)"
        sleep 0.3
    done
}

# Prints "r g b" (0-255) of the pixel at x y.
cor_pixel()
{
    convert "$1" -format '%[fx:round(255*p{'"$2,$3"'}.r)] %[fx:round(255*p{'"$2,$3"'}.g)] %[fx:round(255*p{'"$2,$3"'}.b)]' info:
}

# Usage: exigir_cor <image> <x> <y> <vermelho|azul> <what the pixel is>
exigir_cor()
{
    local r g b
    read -r r g b <<<"$(cor_pixel "$1" "$2" "$3")"
    case $4 in
        vermelho) ((r > 200 && g < 60 && b < 60)) && return 0 ;;
        azul) ((r < 60 && g < 60 && b > 200)) && return 0 ;;
    esac
    falhar "$5 at ($2,$3) of $1 should be $4, found rgb($r,$g,$b)"
}

# Usage: esperar_cor <label> <x> <y> <vermelho|azul> <what the pixel is> [seconds]; retakes the screenshot.
esperar_cor()
{
    local limite=$((SECONDS + ${6:-10})) arquivo
    while true; do
        arquivo=$(capturar "$1")
        ((SECONDS < limite)) || exigir_cor "$arquivo" "$2" "$3" "$4" "$5"
        (exigir_cor "$arquivo" "$2" "$3" "$4" "$5") 2>/dev/null && return 0
        sleep 0.3
    done
}

# Pixels of pure red (#FF0000) in a region WxH+X+Y of an image.
pixels_vermelhos()
{
    convert "$1" -crop "$2" +repage -format %c histogram:info:- |
        awk '/#FF0000( |$)/ { sub(":", "", $1); total += $1 } END { print total + 0 }'
}

# Pixels of near-black text (every channel below 100) in a region WxH+X+Y of an image.
pixels_escuros()
{
    convert "$1" -crop "$2" +repage -depth 8 -format %c histogram:info:- |
        awk -F'[:(,)]' '$3 < 100 && $4 < 100 && $5 < 100 { total += $1 } END { print total + 0 }'
}

# Replaces the value of a key in an INI file written with CRLF line ends, keeping them.
definir_chave_ini()
{
    grep -q "^$2=" "$1" || falhar "key $2 missing from $1"
    sed -i "s|^$2=[^\r]*|$2=$3|" "$1"
}

# Prints the value of a key within one section of an INI file.
valor_ini()
{
    tr -d '\r' <"$1" | awk -v secao="[$2]" -v chave="$3" '
        /^\[/ { dentro = ($0 == secao) }
        dentro && index($0, chave "=") == 1 { print substr($0, length(chave) + 2); exit }'
}

# Usage: esperar_valor_ini <file> <section> <key> <value> <seconds>; true once the key holds the value,
# false when the time runs out first (the station writes the file after its dialog has closed).
esperar_valor_ini()
{
    local limite=$((SECONDS + $5))
    until [[ "$(valor_ini "$1" "$2" "$3")" == "$4" ]]; do
        ((SECONDS < limite)) || return 1
        sleep 0.1
    done
}

# Usage: criar_loja_demo <vitrix_demo> <folder>; the demo's report is kept as <folder>/relatorio.txt.
criar_loja_demo()
{
    "${EMULADOR[@]}" "$1" "$2" >"$E2E_TEMP/relatorio-demo.txt" 2>"$E2E_TEMP/demo.err" ||
        falhar "vitrix_demo $2 failed: $(cat "$E2E_TEMP/demo.err")"
    [[ -f "$2/VELMOR/velmor.ini" ]] || falhar "vitrix_demo made no $2/VELMOR/velmor.ini"
    cp "$E2E_TEMP/relatorio-demo.txt" "$2/relatorio.txt"
}

# Starts the standalone SQL Server stand-in and waits for its port. It serves while the descriptor
# $entrada_servidor stays open (a line on it asks for the round trips since the last one); sets
# servidor_pid and porta.
# Usage: iniciar_servidor_tds <vitrix_servidor_tds> <mode> <password>
iniciar_servidor_tds()
{
    mkfifo "$E2E_TEMP/entrada-servidor"
    "${EMULADOR[@]}" "$1" "$2" "$3" <"$E2E_TEMP/entrada-servidor" >"$E2E_TEMP/servidor.out" 2>&1 &
    servidor_pid=$!
    exec {entrada_servidor}>"$E2E_TEMP/entrada-servidor"
    local limite=$((SECONDS + 10))
    until grep -q '^porta ' "$E2E_TEMP/servidor.out"; do
        kill -0 "$servidor_pid" 2>/dev/null || falhar "the stand-in ended: $(cat "$E2E_TEMP/servidor.out")"
        ((SECONDS < limite)) || falhar "the stand-in gave no port within 10 s"
        sleep 0.1
    done
    porta=$(awk '/^porta / { print $2 }' "$E2E_TEMP/servidor.out")
}
