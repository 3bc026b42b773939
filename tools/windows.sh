#!/usr/bin/env bash
# The Windows x86-64 build, cross-compiled with mingw-w64 against the Qt for Windows: vitrix.exe, its
# tests and the installer, in build-windows/.
# Usage: tools/windows.sh [--testes [ctest arguments]]
#   --testes  also runs the Windows tests under Wine, on an Xvfb display of their own.
# The Qt is the one in build-qt-windows/qt6-win64 (tools/qt-windows.sh builds it there from Debian's source);
# where there is none, it is unpacked from VITRIX_QT_WINDOWS_TAR (default ../shared/qt-windows/). The
# project's shared folder is ../shared beside the checkout; a clone made elsewhere names it in
# VITRIX_PASTA_COMPARTILHADA.
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
testes=false
if [[ "${1:-}" == "--testes" ]]; then
    testes=true
    shift
fi

compartilhada=$(realpath -m "${VITRIX_PASTA_COMPARTILHADA:-$raiz/../shared}")
nome_qt=qt-windows/qt6.4.2-mingw64-win64.tar.xz
pacote_qt=${VITRIX_QT_WINDOWS_TAR:-$compartilhada/$nome_qt}
qt=$raiz/build-qt-windows/qt6-win64
if [[ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]]; then
    # Exit code 77: nothing to build against, which CI reports as a skipped stage.
    if [[ ! -f "$pacote_qt" ]]; then
        echo "No Qt for Windows in $pacote_qt (set VITRIX_QT_WINDOWS_TAR), nor one built by" \
            "tools/qt-windows.sh (about an hour) in build-qt-windows/qt6-win64" >&2
        exit 77
    fi
    mkdir -p "$raiz/build-qt-windows"
    tar -xJf "$pacote_qt" -C "$raiz/build-qt-windows"
fi

# espeak-ng built for Windows, with its source, beside the Qt (../shared/espeak-ng-windows/LEIAME.md).
nome_espeak=espeak-ng-windows/espeak-ng-1.51-mingw64.tar.xz
if [[ ! -f "$raiz/build-qt-windows/espeak-ng-1.51-mingw64/lib/libespeak-ng.a" ]]; then
    pacote_espeak=$compartilhada/$nome_espeak
    if [[ ! -f "$pacote_espeak" ]]; then
        echo "No espeak-ng for Windows in $pacote_espeak" >&2
        exit 77
    fi
    mkdir -p "$raiz/build-qt-windows"
    tar -xJf "$pacote_espeak" -C "$raiz/build-qt-windows"
fi

bash "$raiz/tools/instalar-dependencias.sh" --windows
cd "$raiz"
cmake --preset windows -DVITRIX_PASTA_COMPARTILHADA="$compartilhada"
cmake --build --preset windows -j"$(nproc)"

$testes || exit 0

# Each Windows test program shows its windows on this display; the window tests expect an 800x800 screen
# as Qt's offscreen platform has on Linux.
source "$raiz/tools/xvfb.sh"
pasta_x=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-windows-x.XXXXXX")
XVFB_PID=""
trap 'if [[ -n "$XVFB_PID" ]]; then kill "$XVFB_PID" 2>/dev/null || true; fi; rm -rf "$pasta_x"' EXIT
iniciar_xvfb 800x800 "$pasta_x"
DISPLAY=$XVFB_TELA ctest --preset windows "$@"
