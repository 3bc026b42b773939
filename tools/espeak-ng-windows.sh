#!/usr/bin/env bash
# Rebuilds espeak-ng 1.51 for 64-bit Windows with mingw-w64 from the source kept in
# ../shared/espeak-ng-windows/ (the recipe of its LEIAME.md), into build-qt-windows/espeak-ng-1.51-mingw64:
# include/espeak-ng/, lib/libespeak-ng.a, COPYING, where tools/windows.sh otherwise unpacks the
# ready-made build. About 20 s on two cores. A clone made elsewhere than beside ../shared names that
# folder in VITRIX_PASTA_COMPARTILHADA.
# Usage: tools/espeak-ng-windows.sh
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
fonte=${VITRIX_PASTA_COMPARTILHADA:-$raiz/../shared}/espeak-ng-windows/espeak-ng-1.51-fonte-sem-dictsource.tar.xz
[[ -f "$fonte" ]] || { echo "No espeak-ng source in $fonte" >&2; exit 1; }

bash "$raiz/tools/instalar-dependencias.sh" --pacotes autoconf automake libtool make g++-mingw-w64-x86-64-posix \
    gcc-mingw-w64-x86-64-posix

trabalho=$(mktemp -d "${TMPDIR:-/tmp}/vitrix-espeak.XXXXXX")
trap 'rm -rf "$trabalho"' EXIT
tar -xJf "$fonte" -C "$trabalho"
cd "$trabalho/espeak-ng-1.51"
# dictsource/ only compiles dictionaries; the data comes from Debian's espeak-ng-data.
mkdir -p dictsource
./autogen.sh >/dev/null
./configure -q --host=x86_64-w64-mingw32 --with-pcaudiolib=no --with-sonic=no --with-speechplayer=no \
    --with-mbrola=no --with-async=no --with-klatt=yes --enable-static --disable-shared
make -s -j"$(nproc)" src/libespeak-ng.la

destino=$raiz/build-qt-windows/espeak-ng-1.51-mingw64
rm -rf "$destino"
mkdir -p "$destino/include/espeak-ng" "$destino/lib"
cp src/include/espeak-ng/*.h "$destino/include/espeak-ng/"
x86_64-w64-mingw32-strip --strip-debug -o "$destino/lib/libespeak-ng.a" src/.libs/libespeak-ng.a
cp COPYING "$destino/"
echo "espeak-ng for Windows in $destino"
