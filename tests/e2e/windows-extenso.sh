#!/usr/bin/env bash
# The Windows build's number words against the Linux build's: vitrix_tabela_extenso of each sums up every
# amount from 0,00 to 10.000,00 and amounts of every magnitude up to the largest the station shows, a block
# at a time; every block must match. On a difference, the first differing amounts of the first such block.
# Skips (77) without Wine or the Linux build.
# Usage: windows-extenso.sh <vitrix_tabela_extenso.exe> <Linux vitrix_tabela_extenso> <artifacts folder>
source "$(dirname "$0")/wine.sh"
exigir_wine
exigir_programa_linux "$2" vitrix_tabela_extenso
mkdir -p "$3"
linux="$3/extenso-linux.txt"
windows="$3/extenso-windows.txt"
"$2" >"$linux"
"$EMULADOR_WINE" "$1" | tr -d '\r' >"$windows"
blocos=$(wc -l <"$linux")
((blocos > 100)) || { echo "FAIL: the Linux table has $blocos blocks" >&2; exit 1; }
if ! cmp -s "$linux" "$windows"; then
    bloco=$(diff "$linux" "$windows" | sed -nE 's/^< ([0-9]+) .*/\1/p' | head -n1)
    echo "FAIL: the Windows words differ from the Linux words (block ${bloco:-?}; $(wc -l <"$windows") of $blocos blocks)" >&2
    if [[ -n "$bloco" ]]; then
        diff <("$2" "$bloco") <("$EMULADOR_WINE" "$1" "$bloco" | tr -d '\r') | head -n 20 >&2 || true
    fi
    exit 1
fi
echo "$blocos blocks of amounts, the same words on Linux and on Windows"
