#!/usr/bin/env bash
# Installs the Debian 12 packages the station needs, only those missing.
# Usage: tools/instalar-dependencias.sh [--testes | --windows | --arm64 | --pacotes <package>...]
# (--testes adds the test tools, the PostgreSQL server, the Wayland compositor and tools the
# installed-package test drives, PulseAudio for the speech test, clang with libFuzzer for the fuzz
# targets, debootstrap and systemd-nspawn for the kiosk's test under a real systemd, and Prometheus's node
# exporter, curl and promtool (package prometheus) for the health file's tests, sqlite3 for the screens'
# test's store, QEMU, OVMF and mtools for the disk image booted as a PC, and reprepro, gpg and Python's HTTP
# server for the apt repository's test; --windows: only what the Windows cross-build and its tests under Wine
# need; --arm64: only what the arm64 cross-build, its package and its tests under qemu need, the arm64
# libraries through multiarch)
set -euo pipefail

pacotes=(build-essential cmake qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6sql6-odbc
    qt6-image-formats-plugins qt6-qpa-plugins unixodbc unixodbc-dev tdsodbc fonts-dejavu-core libsqlite3-dev
    libicu-dev libfontconfig-dev qt6-multimedia-dev libqt6multimedia6 libespeak-ng-dev libespeak-ng1
    espeak-ng-data)
# The Windows cross-build and its tests under Wine: the cross-compiler, Qt's host tools, NSIS, Wine, and the
# tools of the end-to-end test, the voice data the installer ships, and PulseAudio for the speech test.
windows=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools qt6-base-dev qt6-base-dev-tools
    cmake ninja-build nsis wine wine64 xvfb xdotool x11-utils imagemagick tesseract-ocr unixodbc tdsodbc procps
    espeak-ng-data pulseaudio pulseaudio-utils locales)
# The arm64 cross-build through multiarch: for this machine the cross compiler, Qt's host tools, qemu, what
# builds and checks the package, and the end-to-end tests' tools (the screens' store, the health file's
# exporter); for arm64 what the station links and loads,
# the ODBC drivers the tests reach their servers through, and the PostgreSQL server those tests start.
arm64=(g++-aarch64-linux-gnu qemu-user cmake qt6-base-dev qt6-base-dev-tools dpkg-dev file lintian xvfb xdotool
    x11-utils x11-xserver-utils imagemagick tesseract-ocr fonts-dejavu-core postgresql-15 locales sqlite3 curl
    prometheus-node-exporter qt6-base-dev:arm64
    libqt6sql6-sqlite:arm64 libqt6sql6-odbc:arm64 unixodbc-dev:arm64 tdsodbc:arm64 odbc-postgresql:arm64
    libsqlite3-dev:arm64 libicu-dev:arm64 libfontconfig-dev:arm64 qt6-multimedia-dev:arm64
    libqt6multimedia6:arm64 libespeak-ng-dev:arm64 libespeak-ng1:arm64 espeak-ng-data:arm64)
if [[ "${1:-}" == "--windows" ]]; then
    pacotes=("${windows[@]}")
elif [[ "${1:-}" == "--arm64" ]]; then
    pacotes=("${arm64[@]}")
elif [[ "${1:-}" == "--testes" ]]; then
    pacotes+=(odbc-postgresql postgresql-15 xvfb xdotool x11-utils imagemagick xauth tesseract-ocr
        sway wtype grim qt6-wayland libwayland-dev libxcb1-dev lintian clang libclang-rt-14-dev locales
        x11-xserver-utils pulseaudio pulseaudio-utils debootstrap systemd-container procps sqlite3
        prometheus-node-exporter curl prometheus qemu-system-x86 qemu-utils ovmf mtools dosfstools fdisk jq
        tesseract-ocr-por grub-common reprepro gnupg python3)
fi
# --pacotes name...: only the packages named, for the scripts that need a few tools of their own (the Qt and
# espeak-ng builds for Windows, the disk image, the apt repository, CI's compiler cache).
if [[ "${1:-}" == "--pacotes" ]]; then
    pacotes=("${@:2}")
fi

como_root=()
if [[ $(id -u) -ne 0 ]]; then
    como_root=(sudo)
fi
# Multiarch: apt fetches arm64's lists only once dpkg knows the architecture. apt then keeps each library's
# arm64 and amd64 copies at one version, upgrading the amd64 one where the archive has a newer one.
if [[ "${1:-}" == "--arm64" ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${como_root[@]}" dpkg --add-architecture arm64
fi

faltando=()
for pacote in "${pacotes[@]}"; do
    dpkg-query -W -f='${Status}' "$pacote" 2>/dev/null | grep -q "install ok installed" || faltando+=("$pacote")
done
if [[ ${#faltando[@]} -gt 0 ]]; then
    if [[ ${#como_root[@]} -gt 0 ]] && ! command -v sudo >/dev/null; then
        echo "Run as root or install sudo: missing ${faltando[*]}" >&2
        exit 1
    fi
    "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${como_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${faltando[@]}"
fi

# The tests run in the store's locale, which a new Debian machine does not have. Named in
# /etc/locale.gen, so that the locales package's own regeneration (at a C library upgrade) keeps it.
if [[ "${1:-}" == --testes || "${1:-}" == --arm64 || "${1:-}" == --windows ]] && ! locale -a 2>/dev/null | grep -qix 'pt_BR\.utf-\?8'; then
    if ! grep -qx 'pt_BR.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'pt_BR.UTF-8 UTF-8' | "${como_root[@]}" tee -a /etc/locale.gen >/dev/null
    fi
    "${como_root[@]}" locale-gen
fi
