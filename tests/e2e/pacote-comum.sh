# shellcheck shell=bash
# The package tests' common part: the Debian package built from this build and installed system-wide with
# apt-get, and the kiosk session run from it (its supervisor, then its compositor script, as the package's
# user vitrix) on sway's headless backend. Whatever ends a test, the session goes and the package is purged.
# Root only: a test skips (77) without root, without its tools, or when a vitrix package is already
# installed (a real kiosk is never touched). Sourced by pacote-instalacao.sh, pacote-quiosque.sh and
# pacote-falhas.sh, which ctest runs one at a time (RESOURCE_LOCK pacote_vitrix).
#   pacote_iniciar <test name> <artifacts folder> <tool>...  the checks above, the test's folders, the trap
#   construir_pacote <build folder>     cpack's .deb of the build, in DEB
#   instalar_pacote                     apt-get install of DEB
#   iniciar_sessao <XDG_CONFIG_DIRS>    the kiosk session as its unit starts it; sets SESSAO_PID, ESTACAO_PID
#   encerrar_sessao                     ends the session and the station it runs
#   pid_da_janela <janela_estacao's JSON>  the station's pid in it
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"

PACOTE_INSTALADO=""
USUARIO_CRIADO=""
SESSAO_PID=""
SESSAO_LOG=""
ESTACAO_PID=""
DEB=""
AVISOS_PID=""
# systemd's notification socket, when the test plays it: the session passes it down to the station.
AVISOS_SOQUETE=""

pacote_iniciar()
{
    local nome=$1 artefatos=$2
    shift 2
    [[ $(id -u) -eq 0 ]] || pular "installing the package needs root"
    exigir_ferramentas "$@"
    if dpkg-query -W -f='${Status}' vitrix 2>/dev/null | grep -q 'install ok installed'; then
        pular "a vitrix package is already installed on this machine; the test leaves it alone"
    fi
    e2e_preparar "$nome" "$artefatos"
    # The kiosk user reads the test's stores and writes its own runtime folder in here.
    chmod 755 "$E2E_TEMP"
    trap pacote_encerrar EXIT
    trap 'exit 130' INT TERM
    unset DISPLAY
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
        # sway, the restart loop and whatever station it runs now, the deepest first.
        for pid in $(descendentes "$SESSAO_PID"); do
            kill "$pid" 2>/dev/null || true
        done
        kill "$SESSAO_PID" 2>/dev/null || true
        wait "$SESSAO_PID" 2>/dev/null || true
    fi
    SESSAO_PID="" ESTACAO_PID=""
}

pacote_encerrar()
{
    local codigo=$?
    trap - EXIT
    if [[ $codigo -ne 0 ]] && wayland_ativo; then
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

construir_pacote()
{
    passo "building the package"
    mkdir -p "$E2E_TEMP/pacote"
    (cd "$1" && cpack -G DEB -B "$E2E_TEMP/pacote") >"$E2E_TEMP/cpack.log" 2>&1 ||
        falhar "cpack failed: $(cat "$E2E_TEMP/cpack.log")"
    DEB=$(ls "$E2E_TEMP"/pacote/vitrix_*_amd64.deb 2>/dev/null | head -n1)
    [[ -n "$DEB" ]] || falhar "cpack made no vitrix_*_amd64.deb: $(cat "$E2E_TEMP/cpack.log")"
}

instalar_pacote()
{
    passo "apt-get install $(basename "$DEB")"
    getent passwd vitrix >/dev/null || USUARIO_CRIADO=1
    PACOTE_INSTALADO=1
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" \
        >"$E2E_TEMP/apt.log" 2>&1 || falhar "apt-get install failed: $(cat "$E2E_TEMP/apt.log")"
}

pid_da_janela()
{
    grep -oE '"pid":[0-9]+' <<<"$1" | tr -dc '0-9'
}

# Usage: iniciar_sessao <folder given as XDG_CONFIG_DIRS>. The kiosk session as the unit starts it (its
# supervisor, then its compositor script), on the headless backend instead of the screen.
iniciar_sessao()
{
    WAYLAND_PASTA="$E2E_TEMP/runtime"
    rm -rf "$WAYLAND_PASTA"
    mkdir -p "$WAYLAND_PASTA"
    chown vitrix: "$WAYLAND_PASTA"
    chmod 700 "$WAYLAND_PASTA"
    SESSAO_LOG="$E2E_TEMP/sessao-$(date +%s%N).log"
    localidade_vitrix
    setpriv --reuid=vitrix --regid=vitrix --init-groups env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/var/lib/vitrix XDG_RUNTIME_DIR="$WAYLAND_PASTA" XDG_CONFIG_DIRS="$1" LC_ALL="$LOCALIDADE_VITRIX" \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        ${AVISOS_SOQUETE:+NOTIFY_SOCKET="$AVISOS_SOQUETE" WATCHDOG_USEC=2000000} \
        /usr/libexec/vitrix/vitrix-sessao /usr/libexec/vitrix/vitrix-compositor >"$SESSAO_LOG" 2>&1 &
    SESSAO_PID=$!
    export WAYLAND_DISPLAY="$WAYLAND_PASTA/wayland-1"
    local limite=$((SECONDS + 20)) janela
    until janela=$(janela_estacao) && [[ -n "$janela" ]]; do
        kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended at start: $(tail -n 20 "$SESSAO_LOG")"
        ((SECONDS < limite)) || falhar "no station window in sway within 20 s: $(sway_ipc -t get_tree 2>&1 | head -n 20)"
        sleep 0.2
    done
    ESTACAO_PID=$(pid_da_janela "$janela")
    passo "kiosk session started (pid $SESSAO_PID, station pid $ESTACAO_PID, XDG_CONFIG_DIRS=$1)"
}
