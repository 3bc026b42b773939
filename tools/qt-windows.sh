#!/usr/bin/env bash
# Builds the Qt for Windows that tools/windows.sh builds against, from Debian's own source packages, where
# no ready one is at hand: qtbase 6.4.2 (Core, Gui, Widgets, Sql with SQLite and ODBC, Network, Test, the
# Windows platform plugin, styles, GIF and ICO) cross-compiled with mingw-w64, SQLite linked into its driver.
# About an hour on two cores. The result goes where tools/windows.sh looks first: build-qt-windows/qt6-win64.
# Usage: tools/qt-windows.sh [destination folder]
set -euo pipefail
raiz=$(cd "$(dirname "$0")/.." && pwd)
destino=$(realpath -m "${1:-$raiz/build-qt-windows/qt6-win64}")
obra=$raiz/build-qt-windows/obra

como_root() { if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi; }

# Source packages come from the same archive as the machine's binary ones.
habilitar_fontes() {
    grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && return
    grep -qs '^deb-src' /etc/apt/sources.list && return
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
        como_root tee /etc/apt/sources.list.d/vitrix-fontes.sources >/dev/null
    como_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
}

instalar_ferramentas() {
    bash "$raiz/tools/instalar-dependencias.sh" --windows
    # dpkg-source unpacks the sources; SQLite's amalgamation is generated with tcl.
    bash "$raiz/tools/instalar-dependencias.sh" --pacotes dpkg-dev tcl
}

baixar_fontes() {
    mkdir -p "$obra/fontes"
    cd "$obra/fontes"
    [[ -d qtbase ]] && [[ -d sqlite ]] && return
    apt-get source --download-only qt6-base sqlite3
    # Upstream as released: Debian's patches are for its Linux build.
    rm -rf qtbase sqlite
    dpkg-source --skip-patches -x qt6-base_*.dsc qtbase
    dpkg-source --skip-patches -x sqlite3_*.dsc sqlite
}

# Debian's qtbase has no bundled SQLite: a static library from the amalgamation, for the SQLite driver.
construir_sqlite() {
    [[ -f "$obra/sqlite/lib/libsqlite3.a" ]] && return
    mkdir -p "$obra/sqlite/lib" "$obra/sqlite/include" "$obra/sqlite-host"
    cd "$obra/sqlite-host"
    "$obra/fontes/sqlite/configure" --disable-tcl >/dev/null
    make -s sqlite3.c
    x86_64-w64-mingw32-gcc-posix -O2 -c sqlite3.c -o sqlite3.o -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
        -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_JSON1 \
        -DSQLITE_ENABLE_RTREE -DSQLITE_OMIT_COMPLETE
    x86_64-w64-mingw32-ar rcs "$obra/sqlite/lib/libsqlite3.a" sqlite3.o
    cp sqlite3.h sqlite3ext.h "$obra/sqlite/include/"
}

# With Direct2D off, 6.4.2's Windows plugin still asks for the DirectWrite font database that needs it.
remendar_qtbase() {
    local arquivo=$obra/fontes/qtbase/src/plugins/platforms/windows/qwindowsintegration.cpp
    grep -q 'QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)' "$arquivo" ||
        sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$arquivo"
}

construir_qtbase() {
    mkdir -p "$destino/lib/cmake/Qt6"
    cp "$raiz/cmake/mingw-w64-x86_64.cmake" "$destino/lib/cmake/Qt6/"
    cmake -G Ninja -S "$obra/fontes/qtbase" -B "$obra/qtbase" \
        -DCMAKE_TOOLCHAIN_FILE="$destino/lib/cmake/Qt6/mingw-w64-x86_64.cmake" -DCMAKE_INSTALL_PREFIX="$destino" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DFEATURE_pkg_config=OFF \
        -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_printsupport=OFF -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_testlib=ON \
        -DFEATURE_network=ON -DFEATURE_openssl=OFF -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
        -DFEATURE_sql_odbc=ON -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF \
        -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF \
        -DFEATURE_jpeg=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF \
        -DSQLite3_INCLUDE_DIR="$obra/sqlite/include" -DSQLite3_LIBRARY="$obra/sqlite/lib/libsqlite3.a"
    cmake --build "$obra/qtbase" -j"$(nproc)"
    cmake --install "$obra/qtbase"
    # Qt's toolchain file names ours by the build's path; by its own folder instead, so the Qt can move.
    sed -i 's|^set(__qt_initially_configured_toolchain_file .*|set(__qt_initially_configured_toolchain_file "${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake")|' \
        "$destino/lib/cmake/Qt6/qt.toolchain.cmake"
    find "$destino" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
}

inicio=$(date +%s)
instalar_ferramentas
habilitar_fontes
baixar_fontes
construir_sqlite
remendar_qtbase
construir_qtbase
echo "Qt for Windows in $destino after $(( ($(date +%s) - inicio) / 60 )) min"
