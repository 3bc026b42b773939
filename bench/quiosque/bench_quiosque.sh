#!/usr/bin/env bash
# The installed kiosk session on the demo store: from the compositor's start to the waiting screen painted,
# and the station's peak resident memory under Wayland (the kiosk session on sway's headless backend) and
# under X (Xvfb, same screen size), after the same scans. Prints a table.
# The time is read from the station's record of its requests to the compositor, not from screenshots: a
# screenshot takes a tenth of a second here, and polling with them slows the start it measures.
# Needs root (the session runs as the user vitrix) and the package installed: apt-get install ./build-pacote/vitrix_*.deb
# Usage: bench_quiosque.sh <vitrix_demo> [rounds]
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"

demo_exe=$(realpath "$1")
rodadas=${2:-5}
[[ $(id -u) -eq 0 ]] || { echo "Run as root: the kiosk session runs as the user vitrix." >&2; exit 1; }
[[ -x /usr/libexec/vitrix/vitrix-compositor ]] ||
    { echo "Install the package first: apt-get install ./build-pacote/vitrix_*.deb" >&2; exit 1; }
for ferramenta in sway swaymsg wtype Xvfb xdotool; do
    command -v "$ferramenta" >/dev/null || { echo "$ferramenta is not installed" >&2; exit 1; }
done

temp=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-bench-quiosque.XXXXXX")
chmod 755 "$temp"
sessao_pid="" XVFB_PID="" estacao_pid=""
encerrar()
{
    [[ -n "$estacao_pid" ]] && kill "$estacao_pid" 2>/dev/null
    if [[ -n "$sessao_pid" ]]; then
        for pid in $(pgrep -P "$sessao_pid" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
        kill "$sessao_pid" 2>/dev/null || true
    fi
    [[ -n "$XVFB_PID" ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$temp"
}
trap encerrar EXIT
# A pipe nobody writes to: reading it with a time-out is a short pause without a new process.
mkfifo "$temp/pausa"
exec {pausa}<>"$temp/pausa"

"$demo_exe" "$temp/demo" >"$temp/relatorio.txt" 2>/dev/null
sed -i 's/^Espera=[^\r]*/Espera=60/' "$temp/demo/VELMOR/velmor.ini"
chown -R vitrix: "$temp/demo"
mapfile -t codigos < <(grep -E '^[0-9]{8,13} .* [0-9]+\.[0-9]{2}$' "$temp/relatorio.txt" | head -n3 | awk '{print $1}')
ausente=$(grep -E '^[0-9]{13} .*localizado' "$temp/relatorio.txt" | awk '{print $1}')
export LC_ALL=C.UTF-8

pico_rss_kb()
{
    awk '/^VmHWM:/ {print $2}' "/proc/$1/status"
}

# The station's main window in sway's tree gives its pid.
pid_estacao_sway()
{
    SWAYSOCK=$(ls "$temp"/runtime/sway-ipc.*.sock 2>/dev/null | head -n1) swaymsg -t get_tree -r 2>/dev/null |
        tr -d ' \n' | grep -oE '"pid":[0-9]+,"app_id":"vitrix"' | head -n1 | tr -dc '0-9'
}

# The station's own record of what it sends to the compositor (WAYLAND_DEBUG=client) stamps each request
# with the wall clock in milliseconds, kept to 32 bits of microseconds. Usage: relogio_wayland <µs since
# the epoch>; prints that instant on the record's clock.
relogio_wayland()
{
    awk -v us="$1" 'BEGIN { printf "%.3f\n", (us % 4294967296) / 1000 }'
}

# Usage: desde <ms on the record's clock> <ms on the record's clock>; the milliseconds from the first to the
# second, across the clock's wrap.
desde()
{
    awk -v a="$1" -v b="$2" 'BEGIN { d = b - a; if (d < 0) d += 4294967.296; printf "%d\n", d + 0.5 }'
}

# Usage: rodada_wayland; prints "<ms to the compositor's socket> <ms to the station's first request>
# <ms to its first frame> <ms to the frame that completed the waiting screen> <peak RSS kB>".
# The waiting screen is complete with the station's last frame before the first scan: nothing changes on
# it until a key comes. Times are from the compositor's start to the station's commit of the frame; the
# compositor shows it at its next refresh (60 Hz on the headless output).
rodada_wayland()
{
    local runtime="$temp/runtime" inicio_us soquete="" limite
    rm -rf "$runtime" && mkdir -p "$runtime" && chown vitrix: "$runtime" && chmod 700 "$runtime"
    export WAYLAND_DISPLAY="$runtime/wayland-1"
    inicio_us=${EPOCHREALTIME/[.,]/}
    setpriv --reuid=vitrix --regid=vitrix --init-groups env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin \
        HOME=/var/lib/vitrix XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_DIRS="$temp/demo" LC_ALL=C.UTF-8 \
        WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman WAYLAND_DEBUG=client \
        /usr/libexec/vitrix/vitrix-compositor >"$temp/sessao.log" 2>&1 &
    sessao_pid=$!
    # Polled without starting a process each time: the polling must not slow the start it times.
    limite=$((SECONDS + 20))
    until [[ -S "$runtime/wayland-1" ]] || ((SECONDS > limite)); do read -r -t 0.005 -u "$pausa" || true; done
    soquete=$(((${EPOCHREALTIME/[.,]/} - inicio_us) / 1000))
    sleep 2
    until estacao_pid=$(pid_estacao_sway) && [[ -n "$estacao_pid" ]] || ((SECONDS > limite)); do sleep 0.1; done
    local inicio primeiro_pedido quadros
    inicio=$(relogio_wayland "$inicio_us")
    primeiro_pedido=$(grep -m1 -oE '^\[[0-9.]+\] +-> wl_display@1\.get_registry' "$temp/sessao.log" | tr -dc '0-9.')
    # When each frame was handed over: the time of each buffer attached to the station's window.
    quadros=$(grep -E '^\[[0-9.]+\] +-> wl_surface@[0-9]+\.attach\(wl_buffer' "$temp/sessao.log" | cut -d']' -f1 |
        tr -d '[')
    # One virtual keyboard for all the scans, as a scanner stays plugged in: a keyboard that comes and goes
    # takes the focus away from the station between codes.
    local teclas=(-k Shift_L -s 60)
    for codigo in "${codigos[@]}" "$ausente"; do teclas+=("$codigo" -k Return -s 300); done
    wtype "${teclas[@]}"
    sleep 1
    local rss
    rss=$(pico_rss_kb "$estacao_pid")
    # The session starts the station again after any end, Escape twice included: it is ended here, and
    # the station with it.
    kill "$sessao_pid" 2>/dev/null || true
    wait "$sessao_pid" || true
    sessao_pid="" estacao_pid=""
    echo "$soquete $(desde "$inicio" "$primeiro_pedido") $(desde "$inicio" "$(head -n1 <<<"$quadros")")" \
        "$(desde "$inicio" "$(tail -n1 <<<"$quadros")") $rss"
}

# Usage: rodada_x; prints the station's peak RSS in kB under Xvfb after the same scans.
rodada_x()
{
    local janela="" limite
    iniciar_xvfb 1280x720 "$temp" || exit 1
    export DISPLAY=$XVFB_TELA
    (cd "$temp" && exec setpriv --reuid=vitrix --regid=vitrix --init-groups env -i PATH=/usr/bin:/bin \
        HOME=/var/lib/vitrix DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$temp/runtime" XDG_CONFIG_DIRS="$temp/demo" \
        LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb /usr/bin/vitrix) >/dev/null 2>&1 &
    estacao_pid=$!
    limite=$((SECONDS + 20))
    while [[ -z "$janela" ]] && ((SECONDS < limite)); do
        janela=$(xdotool search --onlyvisible --name '^Vitrix de preço$' 2>/dev/null | head -n1 || true)
        sleep 0.1
    done
    sleep 2
    xdotool windowfocus --sync "$janela"
    for codigo in "${codigos[@]}" "$ausente"; do
        xdotool type --delay 2 "$codigo"
        xdotool key Return
        sleep 0.3
    done
    sleep 1
    pico_rss_kb "$estacao_pid"
    xdotool key Escape
    sleep 0.5
    xdotool key Escape
    wait "$estacao_pid" || true
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    estacao_pid="" XVFB_PID=""
    unset DISPLAY
}

printf '%-6s %8s %14s %13s %16s %13s %10s\n' round "socket" "first request" "first frame" "waiting screen" \
    "RSS Wayland" "RSS X"
soma_w=0 soma_x=0
declare -a pintados=()
for ((r = 1; r <= rodadas; r++)); do
    read -r soquete pedido quadro pintado rss_w <<<"$(rodada_wayland)"
    mkdir -p "$temp/runtime" && chown vitrix: "$temp/runtime"
    rss_x=$(rodada_x)
    printf '%-6s %5s ms %11s ms %10s ms %13s ms %10s kB %7s kB\n' "$r" "$soquete" "$pedido" "$quadro" "$pintado" \
        "$rss_w" "$rss_x"
    pintados+=("$pintado")
    soma_w=$((soma_w + rss_w)) soma_x=$((soma_x + rss_x))
done
mediana=$(printf '%s\n' "${pintados[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
media_w=$((soma_w / rodadas)) media_x=$((soma_x / rodadas))
echo
printf 'waiting screen, median of %d: %s ms from the compositor'"'"'s start (target under 300 ms)\n' "$rodadas" "$mediana"
awk -v w="$media_w" -v x="$media_x" 'BEGIN {
    printf "peak RSS, mean: Wayland %d kB, X %d kB, Wayland/X = %.3f (target within 10 %%)\n", w, x, w / x }'
