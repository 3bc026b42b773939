#!/usr/bin/env bash
# Runs a Windows program of the cross-build under Wine: ctest's cross-compiling emulator.
# The Wine prefix is build-windows/wine unless WINEPREFIX names one; Qt's and mingw's DLLs are found
# through WINEPATH. A QtTest program asked for "-o <file>,txt" has its results printed after it ends,
# since under Wine its standard output is not a console and QtTest would write to the debugger.
set -uo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
qt=${VITRIX_QT_WINDOWS:-$raiz/build-qt-windows/qt6-win64}
export WINEPREFIX=${WINEPREFIX:-$raiz/build-windows/wine}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# mingw's own DLLs (libstdc++, libgcc) lie beside its libgcc, in a folder named after the compiler's version.
gcc_mingw=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
export WINEPATH="Z:${qt//\//\\}\\bin;Z:${gcc_mingw//\//\\};Z:\\usr\\x86_64-w64-mingw32\\lib"
export QT_PLUGIN_PATH="Z:${qt//\//\\}\\plugins"

[[ -d "$WINEPREFIX" ]] || { mkdir -p "$WINEPREFIX" && wineboot -i >/dev/null 2>&1; }

saida=
argumentos=("$@")
for ((i = 0; i < ${#argumentos[@]} - 1; i++)); do
    if [[ "${argumentos[i]}" == -o && "${argumentos[i + 1]}" == *,txt ]]; then
        saida=${argumentos[i + 1]%,txt}
        rm -f "$saida"
    fi
done

wine "$@"
codigo=$?
[[ -n "$saida" && -f "$saida" ]] && cat "$saida"
exit $codigo
