# shellcheck shell=bash
# The kiosk as a store's PC runs it, for the tests that need a real systemd: a Debian 12 root booted with
# systemd as PID 1 (systemd-nspawn -b, lent this machine's tty0 and tty1), the package built from this build
# installed with apt-get, the demo store, and sway's headless backend (no screen, no input devices here).
# A test sources this file, calls conteiner_preparar, then the steps it needs:
#   conteiner_pacote <build folder>     the package, into $CONTEINER_DEB and the shared folder /troca
#   conteiner_raiz                      a fresh Debian root (cached in /var/cache/vitrix-testes)
#   iniciar_conteiner                   boots it (desligar_conteiner powers it off)
#   conteiner_instalar                  apt-get install of the package, with its recommendations
#   conteiner_loja_demo <vitrix_demo>   the demo store and its configuration; $PRODUTO, $AUSENTE
#   conteiner_sem_tela                  the unit's one change: no screen, no input; a null sound sink
# and reads the session with dentro, como_vitrix, propriedade, estacao, and wayland.sh's capturar (grim),
# digitar (wtype), janela_com_nome and sway_ipc, run in the container.
# Root only; skips (77) without the tools. The container lends this machine's tty1: one at a time (ctest's
# RESOURCE_LOCK pacote_vitrix within a run, a lock file across runs).
source "$(dirname "${BASH_SOURCE[0]}")/wayland.sh"

UNIDADE=vitrix-quiosque.service
NSPAWN_PID=""
LIDER=""
BOOT=0
RAIZ=""
TROCA=""
TEMPOS=""
CONTEINER_DEB=""
UID_VITRIX=""
PRODUTO=""
AUSENTE=""

# Usage: conteiner_preparar <test name> <artifacts folder> [tools the test needs beyond the container's]
conteiner_preparar()
{
    local nome=$1 artefatos=$2
    shift 2
    [[ $(id -u) -eq 0 ]] || { echo "SKIP: booting a container needs root" >&2; exit 77; }
    exigir_ferramentas debootstrap systemd-nspawn nsenter cpack dpkg-deb tesseract convert flock "$@"
    [[ -c /dev/tty0 && -c /dev/tty1 ]] || { echo "SKIP: no /dev/tty0 and /dev/tty1 to lend the container" >&2; exit 77; }
    e2e_preparar "$nome" "$artefatos"
    # tty1 is this machine's: a container test of another build or ctest run waits for it.
    exec {TRAVA_TTY}>/run/lock/vitrix-tty1.lock
    flock -w 1800 "$TRAVA_TTY" || falhar "another container test has held this machine's tty1 for 30 minutes"
    RAIZ="$E2E_TEMP/raiz"
    TROCA="$E2E_TEMP/troca"
    TEMPOS="$E2E_ARTEFATOS/$E2E_NOME-tempos.txt"
    mkdir -p "$TROCA"
    chmod 0777 "$TROCA"
    : >"$TEMPOS"
    trap encerrar EXIT
    trap 'exit 130' INT TERM
}

dentro()
{
    nsenter -t "$LIDER" -a "$@"
}

# Usage: como_vitrix <command>...: in the container, as the kiosk user, in its login session's runtime folder.
como_vitrix()
{
    dentro runuser -u vitrix -- env XDG_RUNTIME_DIR="/run/user/$UID_VITRIX" WAYLAND_DISPLAY=wayland-1 "$@"
}

propriedade()
{
    dentro systemctl show -P "$1" "$UNIDADE"
}

registrar_tempo()
{
    printf '%-58s %s\n' "$1" "$2" | tee -a "$TEMPOS"
}

iniciar_conteiner()
{
    BOOT=$((BOOT + 1))
    setsid systemd-nspawn -b -D "$RAIZ" -M kiosk --register=no --keep-unit --console=passive \
        --bind=/dev/tty0 --bind=/dev/tty1 --bind="$TROCA:/troca" >"$E2E_TEMP/nspawn-$BOOT.log" 2>&1 &
    NSPAWN_PID=$!
    LIDER=""
    local limite=$((SECONDS + 30)) filho
    until [[ -n "$LIDER" ]]; do
        kill -0 "$NSPAWN_PID" 2>/dev/null || falhar "systemd-nspawn ended: $(tail -n 20 "$E2E_TEMP/nspawn-$BOOT.log")"
        ((SECONDS < limite)) || falhar "no systemd in the container within 30 s"
        for filho in $(cat /proc/"$NSPAWN_PID"/task/*/children 2>/dev/null); do
            [[ "$(cat /proc/"$filho"/comm 2>/dev/null)" == systemd ]] && LIDER=$filho
        done
        sleep 0.1
    done
    # Until systemd has its bus, systemctl cannot even ask.
    local estado
    limite=$((SECONDS + 60))
    while estado=$(nsenter -t "$LIDER" -a systemctl is-system-running 2>&1) && [[ "$estado" == *'Failed to connect'* ]] ||
        [[ "$estado" == *'Failed to connect'* ]]; do
        ((SECONDS < limite)) || falhar "systemd in the container has no bus within 60 s: $(tail -n 20 "$E2E_TEMP/nspawn-$BOOT.log")"
        sleep 0.2
    done
    estado=$(timeout 90 nsenter -t "$LIDER" -a systemctl is-system-running --wait 2>&1) || true
    [[ "$estado" == running || "$estado" == degraded ]] ||
        falhar "the container did not boot: $estado; $(dentro systemctl --failed --no-pager 2>&1 | head -n 20)"
}

desligar_conteiner()
{
    [[ -n "$NSPAWN_PID" ]] || return 0
    if kill -0 "$NSPAWN_PID" 2>/dev/null; then
        nsenter -t "$LIDER" -a systemctl poweroff >/dev/null 2>&1 || true
        local limite=$((SECONDS + 60))
        while kill -0 "$NSPAWN_PID" 2>/dev/null && ((SECONDS < limite)); do sleep 0.2; done
        kill -KILL "$NSPAWN_PID" 2>/dev/null || true
    fi
    wait "$NSPAWN_PID" 2>/dev/null || true
    NSPAWN_PID=""
}

encerrar()
{
    local codigo=$?
    trap - EXIT
    if [[ -n "$NSPAWN_PID" ]] && kill -0 "$NSPAWN_PID" 2>/dev/null; then
        if [[ $codigo -ne 0 ]]; then
            guardar_tela_da_falha
            dentro journalctl -b --no-pager -u "$UNIDADE" -u 'session-*.scope' -u 'user@*.service' \
                >"$E2E_ARTEFATOS/$E2E_NOME-diario.txt" 2>&1 || true
            echo "--- the unit's journal (last lines; all in $E2E_ARTEFATOS/$E2E_NOME-diario.txt) ---" >&2
            tail -n 40 "$E2E_ARTEFATOS/$E2E_NOME-diario.txt" >&2
        fi
        desligar_conteiner
    fi
    [[ -n "$E2E_TEMP" ]] && rm -rf "$E2E_TEMP"
    exit "$codigo"
}

# The session's Wayland display and sway are in the container: wayland.sh's capturar, digitar and sway's
# windows reach them through the kiosk user there (grim writes to standard output, which comes back here).
wayland_cliente()
{
    como_vitrix "$@"
}

wayland_ativo()
{
    dentro test -S "/run/user/$UID_VITRIX/wayland-1"
}

sway_ipc()
{
    # shellcheck disable=SC2016
    como_vitrix sh -c 'SWAYSOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1) exec swaymsg "$@"' \
        swaymsg "$@"
}

# The station's process in the container: its id as this machine sees it, empty when none runs.
estacao()
{
    local pid
    for pid in $(pgrep -x vitrix); do
        # Only the container's: it shares the container PID 1's pid namespace.
        [[ "$(readlink /proc/"$pid"/ns/pid)" == "$(readlink /proc/"$LIDER"/ns/pid)" ]] && { echo "$pid"; return; }
    done
}

# Usage: esperar_nova_estacao <pid of the old one> <seconds>: prints the new station's pid once its
# waiting screen is up.
esperar_nova_estacao()
{
    local limite=$((SECONDS + $2)) nova=""
    until nova=$(estacao) && [[ -n "$nova" && "$nova" != "$1" ]]; do
        ((SECONDS < limite)) || falhar "no new station within $2 s"
        sleep 0.1
    done
    echo "$nova"
}

# Usage: conteiner_pacote <build folder>
conteiner_pacote()
{
    (cd "$1" && cpack -G DEB -B "$E2E_TEMP/pacote") >"$E2E_TEMP/cpack.log" 2>&1 ||
        falhar "cpack failed: $(tail -n 20 "$E2E_TEMP/cpack.log")"
    CONTEINER_DEB=$(ls "$E2E_TEMP"/pacote/vitrix_*_amd64.deb | head -n1)
    cp "$CONTEINER_DEB" "$TROCA/vitrix.deb"
}

conteiner_raiz()
{
    bash "$(dirname "${BASH_SOURCE[0]}")/raiz-systemd.sh" "$CONTEINER_DEB" "$RAIZ" || falhar "no Debian root could be made"
}

# With its recommendations, as docs/QUIOSQUE.md installs it: speech, PipeWire and its session manager.
conteiner_instalar()
{
    dentro env DEBIAN_FRONTEND=noninteractive apt-get install -y -q /troca/vitrix.deb \
        >"$E2E_TEMP/apt.log" 2>&1 || falhar "apt-get install failed: $(tail -n 30 "$E2E_TEMP/apt.log")"
    UID_VITRIX=$(dentro id -u vitrix)
}

# Usage: conteiner_loja_demo <vitrix_demo>: the demo store, its database where the kiosk user reads it, the
# configuration as docs/QUIOSQUE.md installs it; velmor.ini stays in $E2E_TEMP/demo/VELMOR for a test to
# change before it is copied (Espera 600, Voz=1, the health file in the node exporter's folder).
conteiner_loja_demo()
{
    criar_loja_demo "$1" "$E2E_TEMP/demo"
    definir_chave_ini "$E2E_TEMP/demo/VELMOR/velmor.ini" Espera 600
    printf 'Voz=1\r\nPastaMetricas=/var/lib/prometheus/node-exporter\r\n' >>"$E2E_TEMP/demo/VELMOR/velmor.ini"
    sed -i 's|^Database=[^\r]*|Database=/srv/loja/loja.db|' "$E2E_TEMP/demo/VELMOR/conexoes.ini"
    mkdir -p "$RAIZ/srv/loja"
    cp "$E2E_TEMP/demo/loja.db" "$RAIZ/srv/loja/"
    conteiner_configuracao
    PRODUTO=$(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$E2E_TEMP/demo/relatorio.txt" | head -n1)
    AUSENTE=$(grep -E '^[0-9]{13} .*localizado' "$E2E_TEMP/demo/relatorio.txt" | awk '{print $1}')
}

# The configuration in $E2E_TEMP/demo/VELMOR copied into the container's /etc/xdg/VELMOR.
conteiner_configuracao()
{
    dentro install -d -o root -g vitrix -m 0750 /etc/xdg/VELMOR
    cp "$E2E_TEMP/demo/VELMOR/velmor.ini" "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$TROCA/"
    dentro install -o root -g vitrix -m 0640 /troca/velmor.ini /troca/conexoes.ini /etc/xdg/VELMOR/
}

# The only change to the unit: no screen and no input devices here. The sound server gets a null sink
# whose monitor a test can record.
conteiner_sem_tela()
{
    mkdir -p "$RAIZ/etc/systemd/system/$UNIDADE.d" "$RAIZ/etc/pipewire/pipewire.conf.d"
    printf '[Service]\nEnvironment=WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1\n' \
        >"$RAIZ/etc/systemd/system/$UNIDADE.d/sem-tela.conf"
    cat >"$RAIZ/etc/pipewire/pipewire.conf.d/pia-nula.conf" <<'FIM'
context.objects = [
    { factory = adapter
      args = { factory.name = support.null-audio-sink node.name = pia-nula media.class = Audio/Sink
               object.linger = true audio.position = [ FL FR ] priority.session = 2000 } }
]
FIM
    dentro systemctl daemon-reload
}
