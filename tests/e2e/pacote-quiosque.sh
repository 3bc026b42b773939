#!/usr/bin/env bash
# The station as a store installs it: the Debian package built from this build, checked by lintian,
# installed with apt-get, then the kiosk session itself (its sway configuration and launch script, as the
# package's user vitrix) on sway's headless backend, on the demo store. Typed through the virtual-keyboard
# protocol (wtype), read through screenshots (grim) and OCR. The package is purged at the end, also on failure.
# Needs root (it installs a package); skips (77) without it, without the tools, or when a vitrix package is
# already installed (a real kiosk is never touched).
# Usage: pacote-quiosque.sh <build folder> <vitrix_demo> <artifacts folder> <vitrix_ouvinte_avisos>
source "$(dirname "$0")/comum.sh"

PACOTE_INSTALADO=""
USUARIO_CRIADO=""
SESSAO_PID=""
SESSAO_LOG=""
ESTACAO_PID=""
TEMPO_REAL=""
DEB=""
AVISOS_PID=""
AVISOS_SOQUETE=""
RAIZ=$(cd "$(dirname "$0")/../.." && pwd)

pular()
{
    echo "SKIP: $*" >&2
    exit 77
}

exigir_ambiente()
{
    [[ $(id -u) -eq 0 ]] || pular "installing the package needs root"
    exigir_ferramentas apt-get dpkg-query cpack dpkg-shlibdeps lintian sway swaymsg wtype grim tesseract convert \
        setpriv
    if dpkg-query -W -f='${Status}' vitrix 2>/dev/null | grep -q 'install ok installed'; then
        pular "a vitrix package is already installed on this machine; the test leaves it alone"
    fi
}

descendentes()
{
    local pid
    for pid in $(cat /proc/"$1"/task/*/children 2>/dev/null); do
        descendentes "$pid"
        echo "$pid"
    done
}

# Ends the processes the test started, by their ids: the session, its sway, and the station that sway ran.
encerrar_sessao()
{
    local pid
    # The station may be gone already (restarted by the session): that must not stop the clean-up.
    if [[ -n "$ESTACAO_PID" ]]; then kill "$ESTACAO_PID" 2>/dev/null || true; fi
    if [[ -n "$SESSAO_PID" ]]; then
        # The launch script's loop and whatever station it runs now, the deepest first.
        for pid in $(descendentes "$SESSAO_PID"); do
            kill "$pid" 2>/dev/null || true
        done
        kill "$SESSAO_PID" 2>/dev/null || true
        wait "$SESSAO_PID" 2>/dev/null || true
    fi
    SESSAO_PID="" ESTACAO_PID=""
}

encerrar()
{
    local codigo=$?
    trap - EXIT
    if [[ $codigo -ne 0 && -n "$TEMPO_REAL" && -S "$TEMPO_REAL/wayland-1" ]]; then
        guardar_tela_da_falha
    fi
    encerrar_sessao
    if [[ -n "$AVISOS_PID" ]]; then kill "$AVISOS_PID" 2>/dev/null || true; fi
    if [[ $codigo -ne 0 && -n "$SESSAO_LOG" && -s "$SESSAO_LOG" ]]; then
        echo "--- output of the kiosk session ---" >&2
        tail -n 40 "$SESSAO_LOG" >&2
    fi
    if [[ -n "$PACOTE_INSTALADO" ]]; then
        env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vitrix >"$E2E_TEMP/purge.log" 2>&1 ||
            { echo "apt-get purge vitrix failed:" >&2; cat "$E2E_TEMP/purge.log" >&2; codigo=1; }
    fi
    if [[ -n "$USUARIO_CRIADO" ]] && getent passwd vitrix >/dev/null; then
        deluser --quiet vitrix >/dev/null 2>&1 || userdel vitrix || true
        getent group vitrix >/dev/null && { delgroup --quiet vitrix >/dev/null 2>&1 || groupdel vitrix || true; }
    fi
    [[ -n "$E2E_TEMP" ]] && rm -rf "$E2E_TEMP"
    exit "$codigo"
}

# The Wayland part of the shared steps: screenshots come through the compositor's screencopy protocol.
capturar()
{
    local arquivo="$E2E_ARTEFATOS/$E2E_NOME-$1.png"
    WAYLAND_DISPLAY="$TEMPO_REAL/wayland-1" grim "$arquivo" || falhar "screenshot $arquivo failed"
    echo "$arquivo"
}

# Small dialog type reads well only enlarged.
ocr_ampliado()
{
    local ampliado="${1%.png}-ampliado.png"
    convert "$1" -colorspace Gray -resize 200% "$ampliado"
    ocr "$ampliado"
}

# A dialog opens centred over the station: its small type reads best cut out from the large type
# around it, so the centre is read on its own too.
ocr_dialogo()
{
    local centro="${1%.png}-centro.png"
    ocr_ampliado "$1"
    convert "$1" -gravity center -crop 40%x40%+0+0 +repage -colorspace Gray -resize 200% "$centro"
    ocr "$centro"
}

# The centre that ocr_dialogo reads on its own, as WxH+X+Y.
centro_da_tela()
{
    local largura altura
    read -r largura altura <<<"$(identify -format '%w %h' "$1")"
    echo "$((largura * 2 / 5))x$((altura * 2 / 5))+$((largura * 3 / 10))+$((altura * 3 / 10))"
}

# Usage: senha_digitada <screenshot> <dark pixels of the centre before typing>: the prompt asks for "Senha:"
# and the centre has gained at least 20 dark pixels a character.
senha_digitada()
{
    local escuros
    TEXTO_LIDO=$(ocr_dialogo "$1")
    texto_contem "$TEXTO_LIDO" 'Senha' ||
        { echo "the prompt should ask for \"Senha:\" ($1); OCR read: $(tr '\n' ' ' <<<"$TEXTO_LIDO")" >&2; return 1; }
    escuros=$(pixels_escuros "$1" "$(centro_da_tela "$1")")
    ((escuros >= $2 + 200)) ||
        { echo "the typed password should show in the prompt ($1): $escuros dark pixels in the centre, $2 before typing" >&2; return 1; }
}

sway_ipc()
{
    SWAYSOCK=$(ls "$TEMPO_REAL"/sway-ipc.*.sock 2>/dev/null | head -n1) swaymsg "$@"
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

construir_e_instalar()
{
    passo "building the package"
    mkdir -p "$E2E_TEMP/pacote"
    (cd "$1" && cpack -G DEB -B "$E2E_TEMP/pacote") >"$E2E_TEMP/cpack.log" 2>&1 ||
        falhar "cpack failed: $(cat "$E2E_TEMP/cpack.log")"
    local deb
    deb=$(ls "$E2E_TEMP"/pacote/vitrix_*_amd64.deb 2>/dev/null | head -n1)
    DEB=$deb
    [[ -n "$deb" ]] || falhar "cpack made no vitrix_*_amd64.deb: $(cat "$E2E_TEMP/cpack.log")"
    cp "$deb" "$E2E_ARTEFATOS/"
    lintian --fail-on error "$deb" >"$E2E_ARTEFATOS/$E2E_NOME-lintian.txt" 2>&1 ||
        falhar "lintian reports errors on $(basename "$deb"): $(cat "$E2E_ARTEFATOS/$E2E_NOME-lintian.txt")"
    # The libraries the binary links come from the binary itself; the plug-ins and the compositor are named.
    local depende
    depende=$(dpkg-deb -f "$deb" Depends)
    for pacote in libqt6widgets6 libqt6sql6-odbc tdsodbc qt6-wayland sway adduser; do
        grep -qE "(^|, )$pacote( |,|$)" <<<"$depende" || falhar "the package should depend on $pacote: $depende"
    done

    passo "apt-get install $(basename "$deb")"
    getent passwd vitrix >/dev/null || USUARIO_CRIADO=1
    PACOTE_INSTALADO=1
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" \
        >"$E2E_TEMP/apt.log" 2>&1 || falhar "apt-get install failed: $(cat "$E2E_TEMP/apt.log")"
}

verificar_instalacao()
{
    local arquivo
    # The speech module among them: the station loads it from there when Voz or Bip is on.
    for arquivo in /usr/bin/vitrix /usr/libexec/vitrix/vitrix-quiosque /usr/libexec/vitrix/vitrix-sessao \
        /usr/share/vitrix/quiosque.sway \
        /usr/lib/systemd/system/vitrix-quiosque.service /usr/share/doc/vitrix/copyright \
        /usr/share/doc/vitrix/changelog.gz /usr/share/doc/vitrix/velmor.ini /usr/lib/vitrix/libvitrix_voz.so \
        /usr/share/doc/vitrix/MONITORAMENTO.md /usr/share/doc/vitrix/alertas-vitrix.yml \
        /usr/share/doc/vitrix/README.md /usr/share/doc/vitrix/QUIOSQUE.md /usr/share/doc/vitrix/CONFIGURACAO.md; do
        [[ -f "$arquivo" ]] || falhar "the package installed no $arquivo"
    done
    # The configuration is the retail suite's: the package never brings one the station would load.
    ! dpkg -L vitrix | grep -v '^/usr/share/doc/' | grep -q 'velmor\.ini' ||
        falhar "the package ships a velmor.ini outside its documentation: $(dpkg -L vitrix | grep velmor)"
    local conta
    IFS=: read -r _ _ _ _ _ _ conta <<<"$(getent passwd vitrix)"
    [[ "$conta" == /usr/sbin/nologin ]] || falhar "the user vitrix should have no login shell, it has \"$conta\""
    id -nG vitrix | grep -qw video || falhar "the user vitrix should be in the group video: $(id -nG vitrix)"
    if getent group input >/dev/null; then
        id -nG vitrix | grep -qw input || falhar "the user vitrix should be in the group input: $(id -nG vitrix)"
    fi
    if command -v systemd-analyze >/dev/null; then
        SYSTEMD_LOG_LEVEL=err systemd-analyze verify /usr/lib/systemd/system/vitrix-quiosque.service \
            >"$E2E_TEMP/unidade.log" 2>&1 || falhar "the unit does not verify: $(cat "$E2E_TEMP/unidade.log")"
    fi
    [[ ! -e /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "installing the package enabled the kiosk session; it should only be installed"
    [[ "$(stat -c '%U %a' /var/lib/vitrix 2>&1)" == "vitrix 750" ]] ||
        falhar "the kiosk user's home /var/lib/vitrix should be its own, 0750: $(ls -ld /var/lib/vitrix 2>&1)"
    [[ -f /etc/vitrix/quiosque.d/exemplo.conf ]] || falhar "the package should ship /etc/vitrix/quiosque.d/exemplo.conf"
    ! grep -qvE '^[[:space:]]*(#|$)' /etc/vitrix/quiosque.d/exemplo.conf ||
        falhar "the example in quiosque.d should change nothing: $(grep -vE '^[[:space:]]*(#|$)' /etc/vitrix/quiosque.d/exemplo.conf)"
    grep -qx 'swaynag_command -' /usr/share/vitrix/quiosque.sway || falhar "the kiosk's sway should bring up no swaynag"
    local recomenda
    recomenda=$(dpkg-query -W -f='${Recommends}' vitrix)
    for pacote in libespeak-ng1 espeak-ng-data pulseaudio keyboard-configuration; do
        grep -qE "(^|[ ,|])$pacote( |,|$)" <<<"$recomenda" || falhar "the package should recommend $pacote: $recomenda"
    done
    # The exporter that a chain's monitoring reads the station through, never pulled in.
    local sugere
    sugere=$(dpkg-query -W -f='${Suggests}' vitrix)
    grep -qE "(^|[ ,|])prometheus-node-exporter( |,|$)" <<<"$sugere" ||
        falhar "the package should suggest prometheus-node-exporter: $sugere"
    local versao
    versao=$(dpkg-query -W -f='${Version}' vitrix)
    [[ "$versao" == "$(sed -nE 's/^project\(Vitrix VERSION ([0-9.]+) .*/\1/p' "$RAIZ/CMakeLists.txt")" ]] ||
        falhar "the package's version $versao should be the project's"
}

# The unit's exposure as systemd rates it, without a running systemd; 5.0 or below.
avaliar_seguranca()
{
    command -v systemd-analyze >/dev/null || { passo "no systemd-analyze: security not rated"; return 0; }
    systemd-analyze security --offline=yes /usr/lib/systemd/system/vitrix-quiosque.service \
        >"$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt" 2>&1 || true
    local nota
    nota=$(grep -oE 'Overall exposure level for [^:]*: [0-9.]+' "$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt" | grep -oE '[0-9.]+$')
    [[ -n "$nota" ]] || falhar "systemd-analyze security gave no score: $(tail -n 5 "$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt")"
    awk -v n="$nota" 'BEGIN { exit !(n <= 5.0) }' || falhar "systemd-analyze security rates the unit $nota, above 5.0"
    passo "systemd-analyze security --offline=yes: $nota"
}

# Purge leaves no link to the unit and the home goes; installing again makes the home again for the user
# that stayed.
purgar_e_reinstalar()
{
    passo "enabled, purged, installed again"
    systemctl enable vitrix-quiosque.service >"$E2E_TEMP/enable.log" 2>&1 ||
        deb-systemd-helper enable vitrix-quiosque.service >>"$E2E_TEMP/enable.log" 2>&1 ||
        falhar "the session could not be enabled: $(cat "$E2E_TEMP/enable.log")"
    [[ -L /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "enabling made no graphical.target.wants link: $(cat "$E2E_TEMP/enable.log")"
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vitrix >"$E2E_TEMP/purge.log" 2>&1 ||
        falhar "apt-get purge vitrix failed: $(cat "$E2E_TEMP/purge.log")"
    PACOTE_INSTALADO=""
    local restos
    restos=$(find /etc/systemd/system -name 'vitrix-quiosque.service' 2>/dev/null)
    [[ -z "$restos" ]] || falhar "purge left links to the unit: $restos"
    [[ ! -e /var/lib/vitrix ]] || falhar "purge left the kiosk user's home"
    getent passwd vitrix >/dev/null || falhar "purge should keep the system user vitrix"
    PACOTE_INSTALADO=1
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" \
        >"$E2E_TEMP/apt.log" 2>&1 || falhar "apt-get install again failed: $(cat "$E2E_TEMP/apt.log")"
    [[ "$(stat -c '%U %a' /var/lib/vitrix 2>&1)" == "vitrix 750" ]] ||
        falhar "installing again after purge should make the home /var/lib/vitrix, 0750: $(ls -ld /var/lib/vitrix 2>&1)"
    [[ ! -e /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "installing again enabled the session"
}

# Usage: iniciar_sessao <folder given as XDG_CONFIG_DIRS>. The kiosk session as the unit starts it (its
# supervisor, then the launch script), on the headless backend instead of the screen.
iniciar_sessao()
{
    TEMPO_REAL="$E2E_TEMP/runtime"
    rm -rf "$TEMPO_REAL"
    mkdir -p "$TEMPO_REAL"
    chown vitrix: "$TEMPO_REAL"
    chmod 700 "$TEMPO_REAL"
    SESSAO_LOG="$E2E_TEMP/sessao-$(date +%s%N).log"
    localidade_vitrix
    setpriv --reuid=vitrix --regid=vitrix --init-groups env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/var/lib/vitrix XDG_RUNTIME_DIR="$TEMPO_REAL" XDG_CONFIG_DIRS="$1" LC_ALL="$LOCALIDADE_VITRIX" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        ${AVISOS_SOQUETE:+NOTIFY_SOCKET="$AVISOS_SOQUETE" WATCHDOG_USEC=2000000} \
        /usr/libexec/vitrix/vitrix-sessao /usr/libexec/vitrix/vitrix-quiosque >"$SESSAO_LOG" 2>&1 &
    SESSAO_PID=$!
    export WAYLAND_DISPLAY="$TEMPO_REAL/wayland-1"
    local limite=$((SECONDS + 20)) janela
    until janela=$(janela_estacao) && [[ -n "$janela" ]]; do
        kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended at start: $(tail -n 20 "$SESSAO_LOG")"
        ((SECONDS < limite)) || falhar "no station window in sway within 20 s: $(sway_ipc -t get_tree 2>&1 | head -n 20)"
        sleep 0.2
    done
    ESTACAO_PID=$(grep -oE '"pid":[0-9]+' <<<"$janela" | tr -dc '0-9')
    passo "kiosk session started (pid $SESSAO_PID, station pid $ESTACAO_PID, XDG_CONFIG_DIRS=$1)"
}

# Each wtype brings its own keymap, and Qt drops the first key that comes with a new keymap: a Shift goes
# first. A store's scanner and keyboard share one keymap, so this is the test's concern only.
digitar()
{
    wtype -k Shift_L -s 60 "$@" || falhar "wtype $* failed"
}

exigir_ambiente
e2e_preparar pacote-quiosque "$3"
rm -f "$E2E_ARTEFATOS"/vitrix_*.deb
# The kiosk user reads the demo store and writes its own runtime folder in here.
chmod 755 "$E2E_TEMP"
trap encerrar EXIT
trap 'exit 130' INT TERM
unset DISPLAY

construir_e_instalar "$1"
verificar_instalacao

demo="$E2E_TEMP/demo"
criar_loja_demo "$2" "$demo"
definir_chave_ini "$demo/VELMOR/velmor.ini" Espera 60
chown -R vitrix: "$demo"
produto=$(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" | head -n1)
# An 8-digit code with a digit that repeats at once ("00"), as a scanner sends it.
curto=$(grep -E '^[0-9]*(00|11|22|33|44|55|66|77|88|99)[0-9]* .* [0-9]+\.[0-9]{2}$' "$demo/relatorio.txt" |
    grep -E '^[0-9]{8} ' | head -n1)
ausente=$(grep -E '^[0-9]{13} .*localizado' "$demo/relatorio.txt" | awk '{print $1}')
[[ -n "$produto" && -n "$curto" && -n "$ausente" ]] ||
    falhar "the demo report should list a GTIN-13, a GTIN-8 with a repeated digit and a missing code: $(cat "$demo/relatorio.txt")"

# systemd's notification socket, played by the test: the session passes it down to the station through sway.
AVISOS_SOQUETE="$E2E_TEMP/notify"
"$4" "$AVISOS_SOQUETE" >"$E2E_TEMP/avisos.log" 2>&1 &
AVISOS_PID=$!
iniciar_sessao "$demo"
esperar_texto aguardando 'Passeoproduto'
exigir_tela_cheia 1 "the station should be full screen from the start"

passo "scanning: a GTIN-13, then a GTIN-8 whose second digit is held down for 1.5 s"
codigo=${produto%% *}
digitar "$codigo" -k Return
codigo=${curto%% *}
# Held past the repeat delay, the key still types its digit once; the fast repeated digits all count.
digitar "${codigo:0:1}" -P "${codigo:1:1}" -s 1500 -p "${codigo:1:1}" "${codigo:2}" -k Return
preco1=${produto##* } preco2=${curto##* }
total=$((10#${preco1/./} + 10#${preco2/./}))
printf -v total_texto '%d[.,]%02d' $((total / 100)) $((total % 100))
esperar_texto lista "Total.*[^0-9]$total_texto" 10
tela="$E2E_ARTEFATOS/$E2E_NOME-lista.png"
texto=$(cat "${tela%.png}.txt")
for preco in "$preco1" "$preco2"; do
    texto_contem "$texto" "(^|[^0-9])${preco/./[.,]}" ||
        falhar "the list should show the price $preco ($tela); OCR read: $(tr '\n' ' ' <<<"$texto")"
done

passo "an unknown code"
digitar "$ausente" -k Return
esperar_texto mensagem "${ausente}.*localizado" 4 ocr_vermelho
read -r largura altura <<<"$(identify -format '%w %h' "$E2E_ARTEFATOS/$E2E_NOME-mensagem.png")"
vermelhos=$(pixels_vermelhos "$E2E_ARTEFATOS/$E2E_NOME-mensagem.png" "${largura}x$((altura / 2))+0+$((altura / 2))")
((vermelhos > 500)) || falhar "the message should be drawn in red in the lower half; found $vermelhos red pixels"

passo "Ctrl+K: the password prompt, then the file dialog, cancelled"
digitar -M ctrl -k k -m ctrl
esperar_texto senha 'Senha' 10 ocr_dialogo
vazia=$(pixels_escuros "$TELA_LIDA" "$(centro_da_tela "$TELA_LIDA")")
digitar gerente123
# What the prompt shows of the password is read once its ten characters are drawn, in dots or not.
esperar_tela senha-digitada 10 senha_digitada "$vazia"
texto_contem "$TEXTO_LIDO" 'gerente' && falhar "the password shows as typed in the prompt ($TELA_LIDA)"
digitar -k Return
# Qt's own open-file dialog, untranslated.
esperar_texto dialogo 'Filename|Filesoftype|LookIn' 15 ocr_ampliado
digitar -k Escape
esperar_texto depois-dialogo 'Passeoproduto|Total' 10
sleep 0.5
exigir_tela_cheia 1 "the station should be full screen again once the dialogs close"

passo "Escape twice"
digitar -k Escape
limite=$((SECONDS + 5))
until [[ "$(janela_estacao)" == *'"fullscreen_mode":0'* ]]; do
    ((SECONDS < limite)) || exigir_tela_cheia 0 "the first Escape should leave full screen"
    sleep 0.1
done
digitar -k Escape
passo "the station comes back on the waiting screen"
antiga=$ESTACAO_PID
limite=$((SECONDS + 10))
until janela=$(janela_estacao) && [[ -n "$janela" && "$(grep -oE '"pid":[0-9]+' <<<"$janela" | tr -dc '0-9')" != "$antiga" ]]; do
    kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended after Escape twice: $(tail -n 20 "$SESSAO_LOG")"
    ((SECONDS < limite)) || falhar "no new station window 10 s after Escape twice"
    sleep 0.2
done
ESTACAO_PID=$(grep -oE '"pid":[0-9]+' <<<"$janela" | tr -dc '0-9')
esperar_texto de-volta 'Passeoproduto' 10
exigir_tela_cheia 1 "the station that came back should be full screen"
grep -q 'the station ended with exit code 0; starting it again' "$SESSAO_LOG" ||
    falhar "the session's log should say the station ended and starts again: $(tail -n 20 "$SESSAO_LOG")"

# Usage: avisos <text>: how many notifications of that text the listener received.
avisos()
{
    grep -c " $1\$" "$E2E_TEMP/avisos.log" || true
}
# Usage: esperar_prontos <count> <seconds>: READY=1 from that many stations.
esperar_prontos()
{
    local limite=$((SECONDS + $2))
    until (($(avisos READY=1) >= $1)); do
        ((SECONDS < limite)) || falhar "expected $1 READY=1 within $2 s; received: $(cat "$E2E_TEMP/avisos.log")"
        sleep 0.2
    done
}
passo "watchdog: READY=1 from each station, pings from its event loop, none while it is stopped"
esperar_prontos 2 10
sleep 2.5
pings=$(avisos WATCHDOG=1)
((pings >= 2)) || falhar "the station should ping every second with WATCHDOG_USEC=2000000: $(cat "$E2E_TEMP/avisos.log")"
kill -STOP "$ESTACAO_PID"
sleep 3
antes=$pings
pings=$(avisos WATCHDOG=1)
((pings - antes <= 1)) || falhar "a stopped station still pinged the watchdog ($((pings - antes)) pings in 3 s)"
# Past WatchdogSec systemd kills the session and starts it again; here the stopped station is killed as
# systemd would kill it, and the session brings a new one up.
kill -KILL "$ESTACAO_PID"
esperar_prontos 3 15
cp "$E2E_TEMP/avisos.log" "$E2E_ARTEFATOS/$E2E_NOME-avisos.txt"
encerrar_sessao
AVISOS_SOQUETE=""

passo "a station that fails at start shows its box, says it in the journal, and starts again"
falha="$E2E_TEMP/falha"
mkdir -p "$falha/VELMOR"
# Port 1 of the loopback is closed: FreeTDS is refused at once, a fatal start-up error.
printf '%s\r\n' '[SQL Server]' 'Servidor=127.0.0.1,1' 'Banco=loja' 'Login=vitrix' 'Password=Segredo-Do-Teste' \
    'OSAuthent=0' >"$falha/VELMOR/velmor.ini"
chown -R vitrix: "$falha"
iniciar_sessao "$falha"
esperar_texto erro-fatal 'ApplicationError|conn?ect' 60 ocr_ampliado
digitar -k Return
limite=$((SECONDS + 15))
until (($(grep -c '^Application Error: ' "$SESSAO_LOG") >= 2)); do
    kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended: $(tail -n 20 "$SESSAO_LOG")"
    ((SECONDS < limite)) || falhar "the failing station should show its box again after its restart: $(tail -n 20 "$SESSAO_LOG")"
    sleep 0.2
done
! grep -q 'Segredo-Do-Teste' "$SESSAO_LOG" || falhar "the session's log shows the database password"
encerrar_sessao

passo "a velmor.ini the kiosk user cannot read: the box names it and the reason"
ilegivel="$E2E_TEMP/ilegivel"
mkdir -p "$ilegivel/VELMOR"
cp "$falha/VELMOR/velmor.ini" "$ilegivel/VELMOR/velmor.ini"
chown root:root "$ilegivel/VELMOR/velmor.ini"
chmod 0600 "$ilegivel/VELMOR/velmor.ini"
iniciar_sessao "$ilegivel"
limite=$((SECONDS + 20))
until grep -q "^Application Error: Unable to read $ilegivel/VELMOR/velmor.ini: Permission denied" "$SESSAO_LOG"; do
    ((SECONDS < limite)) || falhar "no box for the unreadable velmor.ini: $(tail -n 20 "$SESSAO_LOG")"
    sleep 0.2
done
encerrar_sessao

avaliar_seguranca
purgar_e_reinstalar
