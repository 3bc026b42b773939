#!/usr/bin/env bash
# A Debian 12 root for the test under a real systemd: debootstrap from the archive apt already uses, with
# systemd, dbus, the Brazilian locale, the test's own tools inside (grim, wtype, pactl/parec) and the
# dependencies and recommendations of the given package with theirs (as a store installs it), but not the
# package. Built once and kept in /var/cache/vitrix-testes (the bare system apart, so that new dependencies
# cost only their install); each run gets a fresh copy.
# Usage: raiz-systemd.sh <package .deb> <destination folder, made anew>
set -euo pipefail

deb=$1
destino=$2
cache=${VITRIX_CACHE_RAIZ:-/var/cache/vitrix-testes}
base=$cache/raiz-bookworm
ferramentas=(grim wtype pulseaudio-utils procps locales)

rodar_dentro()
{
    local raiz=$1
    shift
    # Not booted: one command in the root, with its own /proc and /dev.
    systemd-nspawn -q -D "$raiz" --register=no --keep-unit -E DEBIAN_FRONTEND=noninteractive "$@"
}

criar_base()
{
    local novo="$base.novo" espelho
    rm -rf "$novo"
    espelho=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [[ -n "$espelho" ]] || espelho=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list)
    debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus,libpam-systemd,apt bookworm "$novo" \
        "$espelho" >"$cache/debootstrap.log" 2>&1 || { tail -n 30 "$cache/debootstrap.log" >&2; return 1; }
    # The same archive and suites as this machine, security updates included, so that the package's
    # dependencies resolve to the versions it was built against.
    rm -f "$novo/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/*.sources "$novo/etc/apt/sources.list.d/" 2>/dev/null ||
        cp /etc/apt/sources.list "$novo/etc/apt/sources.list"
    echo 'Acquire::Check-Valid-Until "false";' >"$novo/etc/apt/apt.conf.d/99vitrix-testes"
    echo kiosk >"$novo/etc/hostname"
    rm -f "$novo/etc/machine-id"
    systemd-machine-id-setup --root="$novo" >/dev/null
    echo 'pt_BR.UTF-8 UTF-8' >"$novo/etc/locale.gen"
    echo 'LANG=pt_BR.UTF-8' >"$novo/etc/default/locale"
    rodar_dentro "$novo" sh -c "apt-get update -q && apt-get install -y -q --no-install-recommends ${ferramentas[*]} \
        && locale-gen && apt-get clean" >"$cache/base.log" 2>&1 || { tail -n 30 "$cache/base.log" >&2; return 1; }
    mv "$novo" "$base"
}

# The package's Depends and Recommends, the first of each set of alternatives, without versions.
dependencias()
{
    dpkg-deb -f "$deb" Depends Recommends | sed -E 's/^[A-Za-z]+: //' | tr ',' '\n' |
        sed -E 's/\|.*//; s/\(.*\)//; s/[[:space:]]//g' | grep -v '^$' | sort -u
}

mkdir -p "$cache"
exec 9>"$cache/.trava"
flock 9
[[ -d "$base" ]] || criar_base

pacotes=$(dependencias | tr '\n' ' ')
# The layer is named after what it holds and how it was installed.
receita="com recomendações: $pacotes"
camada="$cache/raiz-$(sha1sum <<<"$receita" | cut -c1-12)"
if [[ ! -d "$camada" ]]; then
    # Older layers go: their dependencies are not this package's any more.
    find "$cache" -maxdepth 1 -name 'raiz-*' ! -name 'raiz-bookworm' -exec rm -rf {} +
    cp -a "$base" "$camada.novo"
    rodar_dentro "$camada.novo" sh -c "apt-get update -q && apt-get install -y -q $pacotes \
        && apt-get clean" >"$cache/camada.log" 2>&1 || { tail -n 30 "$cache/camada.log" >&2; exit 1; }
    mv "$camada.novo" "$camada"
fi
rm -rf "$destino"
cp -a "$camada" "$destino"
