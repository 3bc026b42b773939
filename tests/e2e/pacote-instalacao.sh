#!/usr/bin/env bash
# The package as a store installs it: the Debian package built from this build, checked by lintian and for
# what it depends on, installed with apt-get; then what it installed (files, the kiosk user, the unit, not
# enabled), what it recommends and suggests, its version, the unit's exposure as systemd rates it, and
# purge and a second install. Root only; skips (77) without root, without the tools, or when a vitrix
# package is already installed.
# Usage: pacote-instalacao.sh <build folder> <artifacts folder>
source "$(dirname "$0")/pacote-comum.sh"
RAIZ=$(cd "$(dirname "$0")/../.." && pwd)

verificar_pacote()
{
    cp "$DEB" "$E2E_ARTEFATOS/"
    lintian --fail-on error "$DEB" >"$E2E_ARTEFATOS/$E2E_NOME-lintian.txt" 2>&1 ||
        falhar "lintian reports errors on $(basename "$DEB"): $(cat "$E2E_ARTEFATOS/$E2E_NOME-lintian.txt")"
    # The libraries the binary links come from the binary itself; the plug-ins and the compositor are named.
    local depende
    depende=$(dpkg-deb -f "$DEB" Depends)
    for pacote in libqt6widgets6 libqt6sql6-odbc tdsodbc qt6-wayland sway adduser; do
        grep -qE "(^|, )$pacote( |,|$)" <<<"$depende" || falhar "the package should depend on $pacote: $depende"
    done
}

verificar_instalacao()
{
    local arquivo
    # The speech module among them: the station loads it from there when Voz or Bip is on.
    for arquivo in /usr/bin/vitrix /usr/libexec/vitrix/vitrix-compositor /usr/libexec/vitrix/vitrix-repetidor \
        /usr/libexec/vitrix/vitrix-sessao /usr/share/vitrix/quiosque.sway \
        /usr/lib/systemd/system/vitrix-quiosque.service /usr/share/doc/vitrix/copyright \
        /usr/share/doc/vitrix/changelog.gz /usr/share/doc/vitrix/velmor.ini /usr/lib/vitrix/libvitrix_voz.so \
        /usr/share/doc/vitrix/MONITORAMENTO.md /usr/share/doc/vitrix/alertas-vitrix.yml \
        /usr/share/doc/vitrix/README.md /usr/share/doc/vitrix/QUIOSQUE.md /usr/share/doc/vitrix/CONFIGURACAO.md; do
        [[ -f "$arquivo" ]] || falhar "the package installed no $arquivo"
    done
    # The configuration is the retail suite's: the package never brings one the station would load.
    ! dpkg -L vitrix | grep -v '^/usr/share/doc/' | grep -q 'velmor\.ini' ||
        falhar "the package ships a velmor.ini outside its documentation: $(dpkg -L vitrix | grep velmor)"
    local conta
    IFS=: read -r _ _ _ _ _ _ conta <<<"$(getent passwd vitrix)"
    [[ "$conta" == /usr/sbin/nologin ]] || falhar "the user vitrix should have no login shell, it has \"$conta\""
    id -nG vitrix | grep -qw video || falhar "the user vitrix should be in the group video: $(id -nG vitrix)"
    if getent group input >/dev/null; then
        id -nG vitrix | grep -qw input || falhar "the user vitrix should be in the group input: $(id -nG vitrix)"
    fi
    if command -v systemd-analyze >/dev/null; then
        SYSTEMD_LOG_LEVEL=err systemd-analyze verify /usr/lib/systemd/system/vitrix-quiosque.service \
            >"$E2E_TEMP/unidade.log" 2>&1 || falhar "the unit does not verify: $(cat "$E2E_TEMP/unidade.log")"
    fi
    [[ ! -e /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "installing the package enabled the kiosk session; it should only be installed"
    [[ "$(stat -c '%U %a' /var/lib/vitrix 2>&1)" == "vitrix 750" ]] ||
        falhar "the kiosk user's home /var/lib/vitrix should be its own, 0750: $(ls -ld /var/lib/vitrix 2>&1)"
    [[ -f /etc/vitrix/quiosque.d/exemplo.conf ]] || falhar "the package should ship /etc/vitrix/quiosque.d/exemplo.conf"
    ! grep -qvE '^[[:space:]]*(#|$)' /etc/vitrix/quiosque.d/exemplo.conf ||
        falhar "the example in quiosque.d should change nothing: $(grep -vE '^[[:space:]]*(#|$)' /etc/vitrix/quiosque.d/exemplo.conf)"
    grep -qx 'swaynag_command -' /usr/share/vitrix/quiosque.sway || falhar "the kiosk's sway should bring up no swaynag"
    local recomenda
    recomenda=$(dpkg-query -W -f='${Recommends}' vitrix)
    for pacote in libespeak-ng1 espeak-ng-data pulseaudio keyboard-configuration; do
        grep -qE "(^|[ ,|])$pacote( |,|$)" <<<"$recomenda" || falhar "the package should recommend $pacote: $recomenda"
    done
    # The exporter that a chain's monitoring reads the station through, never pulled in.
    local sugere
    sugere=$(dpkg-query -W -f='${Suggests}' vitrix)
    grep -qE "(^|[ ,|])prometheus-node-exporter( |,|$)" <<<"$sugere" ||
        falhar "the package should suggest prometheus-node-exporter: $sugere"
    local versao
    versao=$(dpkg-query -W -f='${Version}' vitrix)
    [[ "$versao" == "$(sed -nE 's/^project\(Vitrix VERSION ([0-9.]+) .*/\1/p' "$RAIZ/CMakeLists.txt")" ]] ||
        falhar "the package's version $versao should be the project's"
}

# The unit's exposure as systemd rates it, without a running systemd; 5.0 or below.
avaliar_seguranca()
{
    command -v systemd-analyze >/dev/null || { passo "no systemd-analyze: security not rated"; return 0; }
    systemd-analyze security --offline=yes /usr/lib/systemd/system/vitrix-quiosque.service \
        >"$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt" 2>&1 || true
    local nota
    nota=$(grep -oE 'Overall exposure level for [^:]*: [0-9.]+' "$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt" | grep -oE '[0-9.]+$')
    [[ -n "$nota" ]] || falhar "systemd-analyze security gave no score: $(tail -n 5 "$E2E_ARTEFATOS/$E2E_NOME-seguranca.txt")"
    awk -v n="$nota" 'BEGIN { exit !(n <= 5.0) }' || falhar "systemd-analyze security rates the unit $nota, above 5.0"
    passo "systemd-analyze security --offline=yes: $nota"
}

# Purge leaves no link to the unit and the home goes; installing again makes the home again for the user
# that stayed.
purgar_e_reinstalar()
{
    passo "enabled, purged, installed again"
    systemctl enable vitrix-quiosque.service >"$E2E_TEMP/enable.log" 2>&1 ||
        deb-systemd-helper enable vitrix-quiosque.service >>"$E2E_TEMP/enable.log" 2>&1 ||
        falhar "the session could not be enabled: $(cat "$E2E_TEMP/enable.log")"
    [[ -L /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "enabling made no graphical.target.wants link: $(cat "$E2E_TEMP/enable.log")"
    env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vitrix >"$E2E_TEMP/purge.log" 2>&1 ||
        falhar "apt-get purge vitrix failed: $(cat "$E2E_TEMP/purge.log")"
    PACOTE_INSTALADO=""
    local restos
    restos=$(find /etc/systemd/system -name 'vitrix-quiosque.service' 2>/dev/null)
    [[ -z "$restos" ]] || falhar "purge left links to the unit: $restos"
    [[ ! -e /var/lib/vitrix ]] || falhar "purge left the kiosk user's home"
    getent passwd vitrix >/dev/null || falhar "purge should keep the system user vitrix"
    PACOTE_INSTALADO=1
    env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$DEB" \
        >"$E2E_TEMP/apt.log" 2>&1 || falhar "apt-get install again failed: $(cat "$E2E_TEMP/apt.log")"
    [[ "$(stat -c '%U %a' /var/lib/vitrix 2>&1)" == "vitrix 750" ]] ||
        falhar "installing again after purge should make the home /var/lib/vitrix, 0750: $(ls -ld /var/lib/vitrix 2>&1)"
    [[ ! -e /etc/systemd/system/graphical.target.wants/vitrix-quiosque.service ]] ||
        falhar "installing again enabled the session"
}

pacote_iniciar pacote-instalacao "$2" apt-get dpkg-query cpack dpkg-shlibdeps lintian
rm -f "$E2E_ARTEFATOS"/vitrix_*.deb
construir_pacote "$1"
verificar_pacote
instalar_pacote
verificar_instalacao
avaliar_seguranca
purgar_e_reinstalar
