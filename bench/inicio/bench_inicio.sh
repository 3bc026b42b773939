#!/usr/bin/env bash
# The station's start against a bare full-screen Qt window (vitrix_janela_nua), in the same run, under X
# (Xvfb) and under Wayland (sway's headless backend), on the demo store with its logo: from the program's
# start to its first frame and to the frame that completed the waiting screen (its last before it goes
# idle), and its peak resident memory (VmHWM) and shared libraries mapped once idle. The station runs with
# speech off (Voz=0 Bip=0) and, for information, on (Voz=1 Bip=1). Prints tables; asserts nothing.
# Frame times come from vitrix_relogio_quadros, preloaded into each program, the same measure on both
# platforms: when Qt Widgets hands each frame to the window system, and when the display server has taken
# it (the screen is complete only then; a program that draws a second frame waits for the server to finish
# the first, which the hand-over time of a one-frame window leaves out). One warm-up round is not counted.
# Needs root (sway runs as the user nobody; it refuses root), Xvfb, sway and setpriv.
# Usage: bench_inicio.sh <build folder> [rounds]
set -euo pipefail
source "$(dirname "$0")/../../tools/xvfb.sh"

build=$(realpath "$1")
rodadas=${2:-7}
estacao=$build/vitrix
nua=$build/bench/inicio/vitrix_janela_nua
relogio=$build/bench/inicio/libvitrix_relogio_quadros.so
demo_exe=$build/tools/vitrix_demo
for arquivo in "$estacao" "$nua" "$relogio" "$demo_exe"; do
    [[ -e "$arquivo" ]] || { echo "$arquivo is missing: build the benchmarks first" >&2; exit 1; }
done
[[ $(id -u) -eq 0 ]] || { echo "Run as root: sway runs as the user nobody." >&2; exit 1; }
for ferramenta in Xvfb sway setpriv; do
    command -v "$ferramenta" >/dev/null || { echo "$ferramenta is not installed" >&2; exit 1; }
done

temp=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-bench-inicio.XXXXXX")
chmod 755 "$temp"
XVFB_PID="" sway_pid="" programa_pid=""
encerrar()
{
    if [[ -n "$programa_pid" ]]; then kill "$programa_pid" 2>/dev/null || true; fi
    if [[ -n "$sway_pid" ]]; then kill "$sway_pid" 2>/dev/null || true; fi
    if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    wait 2>/dev/null || true
    rm -rf "$temp"
}
trap encerrar EXIT
# A pipe nobody writes to: reading it with a time-out is a short pause without a new process, so the
# polling takes no processor from the start it times.
mkfifo "$temp/pausa"
exec {pausa}<>"$temp/pausa"
pausar() { read -r -t "$1" -u "$pausa" || true; }

if locale -a 2>/dev/null | grep -qiE '^pt_BR\.utf-?8$'; then localidade=pt_BR.UTF-8; else localidade=C.UTF-8; fi
"$demo_exe" "$temp/demo" >/dev/null 2>&1
for loja in mudo fala; do
    cp -r "$temp/demo" "$temp/$loja"
done
printf 'Voz=0\r\nBip=0\r\n' >>"$temp/mudo/VELMOR/velmor.ini"
printf 'Voz=1\r\nBip=1\r\n' >>"$temp/fala/VELMOR/velmor.ini"
mkdir -m 700 "$temp/cliente" "$temp/home"

iniciar_x()
{
    iniciar_xvfb 1280x800 "$temp" || exit 1
    tela_x=$XVFB_TELA
}

iniciar_sway()
{
    local runtime="$temp/sway"
    mkdir -m 700 "$runtime" && chown nobody: "$runtime"
    printf 'xwayland disable\nswaynag_command -\ndefault_border none\noutput HEADLESS-1 mode 1280x800\n' \
        >"$temp/sway.conf"
    setpriv --reuid=nobody --regid=nogroup --clear-groups env -i PATH=/usr/bin:/bin HOME=/nonexistent \
        XDG_RUNTIME_DIR="$runtime" WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
        sway -c "$temp/sway.conf" >"$temp/sway.log" 2>&1 &
    sway_pid=$!
    until [[ -S "$runtime/wayland-1" ]]; do pausar 0.05; done
    tela_wayland="$runtime/wayland-1"
}

# Usage: medir <x|wayland> <program> [args]; prints "<ms to the first frame> <ms to the last frame handed
# over> <ms to the last frame taken by the server> <peak RSS kB> <shared libraries mapped>". The program is
# idle once nothing has been noted for a second.
medir()
{
    local plataforma=$1 quadros="$temp/quadros" inicio linhas=-1 ambiente
    shift
    if [[ $plataforma == x ]]; then
        ambiente=(DISPLAY="$tela_x" QT_QPA_PLATFORM=xcb)
    else
        # As the kiosk session runs it: no graphics buffer integration, so no EGL nor Mesa.
        ambiente=(WAYLAND_DISPLAY="$tela_wayland" QT_QPA_PLATFORM=wayland
            QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=nenhuma)
    fi
    : >"$quadros"
    inicio=${EPOCHREALTIME/[.,]/}
    env -i PATH=/usr/bin:/bin HOME="$temp/home" XDG_RUNTIME_DIR="$temp/cliente" LC_ALL="$localidade" \
        VITRIX_RELOGIO_QUADROS="$quadros" LD_PRELOAD="$relogio" "${ambiente[@]}" "$@" >"$temp/programa.log" 2>&1 &
    programa_pid=$!
    local limite=$((SECONDS + 20))
    until [[ -s "$quadros" ]]; do
        ((SECONDS < limite)) || { echo "no frame from $* in 20 s: $(tail -n3 "$temp/programa.log")" >&2; exit 1; }
        pausar 0.01
    done
    while (($(wc -l <"$quadros") != linhas)); do
        linhas=$(wc -l <"$quadros")
        pausar 1
    done
    local rss libs
    rss=$(awk '/^VmHWM:/ { print $2 }' "/proc/$programa_pid/status")
    libs=$(awk '$6 ~ /\.so/ && $6 !~ /vitrix_relogio_quadros/ { print $6 }' "/proc/$programa_pid/maps" | sort -u | wc -l)
    kill "$programa_pid"
    wait "$programa_pid" 2>/dev/null || true
    programa_pid=""
    awk -v inicio="$inicio" -v rss="$rss" -v libs="$libs" '
        $1 == "E" { if (!primeiro) primeiro = $2; entregue = $2 }
        $1 == "S" { servidor = $2 }
        END { printf "%d %d %d %d %d\n", (primeiro - inicio) / 1000, (entregue - inicio) / 1000,
            (servidor - inicio) / 1000, rss, libs }' "$quadros"
}

iniciar_x
iniciar_sway
declare -A medidas=()
casos=("bare window|$nua" "station, speech off|env XDG_CONFIG_DIRS=$temp/mudo $estacao"
    "station, speech on|env XDG_CONFIG_DIRS=$temp/fala $estacao")
for ((r = 0; r <= rodadas; r++)); do
    for plataforma in x wayland; do
        for caso in "${casos[@]}"; do
            nome=${caso%%|*}
            # shellcheck disable=SC2086 # the command and its environment, split on purpose
            resultado=$(medir "$plataforma" ${caso#*|})
            ((r == 0)) || medidas["$plataforma|$nome"]+="$resultado"$'\n'
        done
    done
done

# Usage: coluna <platform|case> <field 1-5>; prints "median min max" of that field over the rounds.
coluna()
{
    printf '%s' "${medidas[$1]}" | awk -v c="$2" 'NF { print $c }' | sort -n |
        awk '{ v[NR] = $1 } END { printf "%d %d %d\n", v[int((NR + 1) / 2)], v[1], v[NR] }'
}

razao() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }

echo "Start to first frame and to the waiting screen complete, ms: median (min-max) of $rodadas rounds"
echo "(waiting screen: its last frame handed to the window system, and taken by the display server)"
printf '%-9s %-22s %16s %16s %7s %16s %7s\n' platform program "first frame" "handed over" "vs bare" \
    "taken by server" "vs bare"
for plataforma in x wayland; do
    read -r base_entregue _ _ <<<"$(coluna "$plataforma|bare window" 2)"
    read -r base_servidor _ _ <<<"$(coluna "$plataforma|bare window" 3)"
    for caso in "${casos[@]}"; do
        nome=${caso%%|*}
        read -r q1 q1min q1max <<<"$(coluna "$plataforma|$nome" 1)"
        read -r q2 q2min q2max <<<"$(coluna "$plataforma|$nome" 2)"
        read -r q3 q3min q3max <<<"$(coluna "$plataforma|$nome" 3)"
        printf '%-9s %-22s %4d (%4d-%4d) %4d (%4d-%4d) %6.2fx %4d (%4d-%4d) %6.2fx\n' "$plataforma" "$nome" \
            "$q1" "$q1min" "$q1max" "$q2" "$q2min" "$q2max" "$(razao "$q2" "$base_entregue")" \
            "$q3" "$q3min" "$q3max" "$(razao "$q3" "$base_servidor")"
    done
done
echo
echo "Peak resident memory (VmHWM) once idle, MB: median (min-max); shared libraries mapped"
printf '%-9s %-24s %20s %6s\n' platform program "peak RSS" libs
for plataforma in x wayland; do
    for caso in "${casos[@]}"; do
        nome=${caso%%|*}
        read -r m mmin mmax <<<"$(coluna "$plataforma|$nome" 4)"
        read -r libs _ _ <<<"$(coluna "$plataforma|$nome" 5)"
        awk -v m="$m" -v a="$mmin" -v b="$mmax" -v p="$plataforma" -v n="$nome" -v l="$libs" \
            'BEGIN { printf "%-9s %-24s %6.1f (%4.1f-%4.1f) %6d\n", p, n, m / 1024, a / 1024, b / 1024, l }'
    done
done
echo
echo "Targets: the station with speech off within 2x the bare window's waiting screen, taken by the server;"
echo "its peak RSS within 40 MB."
