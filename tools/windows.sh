#!/usr/bin/env bash
# The Windows x86-64 build, cross-compiled with mingw-w64 against the Qt for Windows: vitrix.exe, its
# tests and the installer, in build-windows/.
# Usage: tools/windows.sh [--testes [ctest arguments]]
#   --testes  also runs the Windows tests under Wine, on an Xvfb display of their own.
# The Qt is the one in build-qt-windows/qt6-win64 (tools/qt-windows.sh builds it there from Debian's source);
# where there is none, it is unpacked from VITRIX_QT_WINDOWS_TAR (default ../shared/qt-windows/).
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
testes=false
if [[ "${1:-}" == "--testes" ]]; then
    testes=true
    shift
fi

# The shared folder beside the project's checkout; a clone made elsewhere on this machine finds it at /work.
nome_qt=qt-windows/qt6.4.2-mingw64-win64.tar.xz
pacote_qt=${VITRIX_QT_WINDOWS_TAR:-}
for candidato in "$raiz/../shared/$nome_qt" "/work/shared/$nome_qt"; do
    [[ -n "$pacote_qt" ]] && break
    [[ -f "$candidato" ]] && pacote_qt=$candidato
done
qt=$raiz/build-qt-windows/qt6-win64
if [[ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]]; then
    # Exit code 77: nothing to build against, which CI reports as a skipped stage.
    if [[ ! -f "$pacote_qt" ]]; then
        echo "No Qt for Windows in ../shared/$nome_qt (set VITRIX_QT_WINDOWS_TAR), nor one built by" \
            "tools/qt-windows.sh (about an hour) in build-qt-windows/qt6-win64" >&2
        exit 77
    fi
    mkdir -p "$raiz/build-qt-windows"
    tar -xJf "$pacote_qt" -C "$raiz/build-qt-windows"
fi

bash "$raiz/tools/instalar-dependencias.sh" --windows
cd "$raiz"
cmake --preset windows
cmake --build build-windows -j"$(nproc)"
cmake --build build-windows --target instalador

$testes || exit 0

# Each Windows test program shows its windows on this display; the window tests expect an 800x800 screen
# as Qt's offscreen platform has on Linux.
for tela in $(seq 70 99); do
    [[ -e /tmp/.X11-unix/X$tela || -e /tmp/.X$tela-lock ]] || break
done
# -noreset: a reset when the last client leaves would drop a test program that is just connecting.
Xvfb ":$tela" -screen 0 800x800x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do
    [[ -e /tmp/.X11-unix/X$tela ]] && break
    sleep 0.1
done
cd build-windows
DISPLAY=":$tela" ctest --output-on-failure --timeout 300 "$@"
