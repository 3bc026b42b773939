#!/usr/bin/env bash
# The chain's apt repository of the station's packages, kept with Debian's reprepro and signed with the
# chain's key: one suite per ring (canario, estavel, or the chain's own list), a version promoted from ring
# to ring as the very .deb the first ring got (reprepro copysrc), never built again.
#
# Layout of <pasta>:   conf/ db/    reprepro's configuration and database: keep and back up, never serve
#                      gnupg/       the signing key when this tool made it (0700): back up, never serve
#                      publico/     dists/ pool/ chave.gpg: the one part a web server serves
# The stations trust publico/chave.gpg (the public key, a binary keyring for apt's Signed-By).
# With --chave the key stays in the caller's GnuPG (GNUPGHOME, else ~/.gnupg); with gnupg/ present the tool
# signs with that one. Running reprepro by hand: GNUPGHOME=<pasta>/gnupg reprepro -b <pasta> ...
#
# Usage: tools/repositorio.sh criar <pasta> [--chave <key id or fingerprint>] [--aneis canario,estavel]
#        tools/repositorio.sh publicar <pasta> <anel> <pacote.deb>...
#        tools/repositorio.sh promover <pasta> <de> <para> [versao]
#        tools/repositorio.sh listar <pasta>
# (docs/ATUALIZACAO.md)
set -euo pipefail

raiz=$(cd "$(dirname "$0")/.." && pwd)
arquiteturas=(amd64 arm64)
pacote=vitrix

falhar() { echo "repositorio.sh: $*" >&2; exit 1; }
uso() { sed -n '/^# Usage:/,/^# (/s/^# //p' "$0" >&2; exit 2; }

# Only the repository's own key folder gets its agent stopped at the end: the caller's GnuPG is theirs.
usar_chave_da_pasta()
{
    if [[ -d "$pasta/gnupg" ]]; then
        export GNUPGHOME=$pasta/gnupg
        trap 'gpgconf --kill gpg-agent >/dev/null 2>&1 || true' EXIT
    fi
}

abrir()
{
    pasta=${1:-}
    [[ -n "$pasta" ]] || uso
    [[ -f "$pasta/conf/distributions" ]] ||
        falhar "$pasta is not a repository (make one with: tools/repositorio.sh criar $pasta)"
    pasta=$(cd "$pasta" && pwd)
    mapfile -t aneis < <(sed -n 's/^Codename: *//p' "$pasta/conf/distributions")
    usar_chave_da_pasta
}

exigir_anel()
{
    local anel
    for anel in "${aneis[@]}"; do
        [[ "$anel" == "$1" ]] && return 0
    done
    falhar "no ring $1 in $pasta (rings: ${aneis[*]})"
}

# The version of a package a ring holds for one architecture, empty when none.
versao_em()
{
    # shellcheck disable=SC2016 # reprepro's own field syntax
    reprepro -b "$pasta" -A "$2" --list-format '${version}\n' list "$1" "${3:-$pacote}"
}

# The fingerprints of the primary secret keys that match (all of them with no argument).
impressoes_secretas()
{
    gpg --batch --quiet --no-auto-check-trustdb --with-colons --list-secret-keys -- "$@" |
        awk -F: '$1 == "sec" { primaria = 1; next } $1 == "fpr" && primaria { print $10; primaria = 0 }'
}

criar()
{
    pasta=${1:-}
    [[ -n "$pasta" && "$pasta" != -* ]] || uso
    shift
    local chave="" lista=canario,estavel
    while [[ $# -gt 0 ]]; do
        case "$1" in
            --chave) [[ $# -ge 2 ]] || uso; chave=$2; shift 2 ;;
            --aneis) [[ $# -ge 2 ]] || uso; lista=$2; shift 2 ;;
            *) uso ;;
        esac
    done
    IFS=, read -r -a aneis <<<"$lista"
    [[ ${#aneis[@]} -gt 0 ]] || falhar "no rings given"
    local anel
    for anel in "${aneis[@]}"; do
        # A suite's name is a folder under dists/ and a word in each station's sources.
        [[ "$anel" =~ ^[a-z0-9][a-z0-9.+-]*$ ]] || falhar "a ring's name is lowercase letters and digits: $anel"
    done
    [[ $(printf '%s\n' "${aneis[@]}" | sort | uniq -d) == "" ]] || falhar "a ring is named twice: $lista"
    [[ ! -e "$pasta/conf/distributions" ]] || falhar "$pasta already holds a repository"
    mkdir -p "$pasta"
    pasta=$(cd "$pasta" && pwd)

    local impressao
    if [[ -n "$chave" ]]; then
        [[ ! -e "$pasta/gnupg" ]] || falhar "$pasta/gnupg exists: its key would sign instead of $chave"
        mapfile -t impressoes < <(impressoes_secretas "$chave" 2>/dev/null)
        [[ ${#impressoes[@]} -gt 0 ]] ||
            falhar "no secret key $chave in ${GNUPGHOME:-$HOME/.gnupg} (set GNUPGHOME to the key's folder)"
        [[ ${#impressoes[@]} -eq 1 ]] || falhar "$chave names ${#impressoes[@]} keys: give its fingerprint"
        impressao=${impressoes[0]}
    else
        # No passphrase: publishing runs unattended. The folder's mode keeps it from other users and web
        # servers; its safety is the machine's and the backup's (docs/ATUALIZACAO.md).
        [[ -d "$pasta/gnupg" ]] || mkdir -m 0700 "$pasta/gnupg"
        usar_chave_da_pasta
        # A key left by an earlier criar that failed after making it is taken again.
        impressao=$(impressoes_secretas 2>/dev/null | head -n1)
        if [[ -z "$impressao" ]]; then
            gpg --batch --quiet --pinentry-mode loopback --passphrase '' \
                --quick-generate-key "Vitrix repository ($(uname -n), $(date -u +%Y-%m-%d))" ed25519 sign never
            impressao=$(impressoes_secretas | head -n1)
        fi
        [[ -n "$impressao" ]] || falhar "gpg made no key in $pasta/gnupg"
    fi

    mkdir -p "$pasta/conf" "$pasta/publico"
    {
        for anel in "${aneis[@]}"; do
            printf 'Origin: Vitrix\nLabel: Vitrix\nCodename: %s\nSuite: %s\n' "$anel" "$anel"
            printf 'Description: Vitrix stations, ring %s\n' "$anel"
            printf 'Architectures: %s\nComponents: main\nSignWith: %s\n\n' "${arquiteturas[*]}" "$impressao"
        done
    } >"$pasta/conf/distributions"
    # What is served lives apart from reprepro's database and configuration.
    printf 'outdir +b/publico\n' >"$pasta/conf/options"
    gpg --batch --export --export-options export-minimal "$impressao" >"$pasta/publico/chave.gpg.novo"
    [[ -s "$pasta/publico/chave.gpg.novo" ]] || falhar "gpg exported no public key for $impressao"
    mv "$pasta/publico/chave.gpg.novo" "$pasta/publico/chave.gpg"
    # Every ring's signed, empty index at once: stations may point at a ring before it holds anything.
    reprepro -b "$pasta" export

    echo "Repository $pasta, rings: ${aneis[*]}"
    echo "Signing key $impressao in ${GNUPGHOME:-$HOME/.gnupg}"
    echo "Serve $pasta/publico (stations' key: $pasta/publico/chave.gpg)"
}

publicar()
{
    abrir "${1:-}"
    [[ $# -ge 3 ]] || uso
    local anel=$2
    exigir_anel "$anel"
    shift 2
    local deb nome versao arquitetura fonte no_pool tem
    local -a debs=()
    for deb in "$@"; do
        [[ -f "$deb" ]] || falhar "no package file $deb"
        dpkg-deb --field "$deb" Package Version Architecture >/dev/null || falhar "not a Debian package: $deb"
        nome=$(dpkg-deb --field "$deb" Package)
        versao=$(dpkg-deb --field "$deb" Version)
        arquitetura=$(dpkg-deb --field "$deb" Architecture)
        # One version is one file for every ring: a build made again under a published version is refused
        # (reprepro would too, in checksums), so that a promotion always moves what the first ring tested.
        fonte=$(dpkg-deb --field "$deb" Source | cut -d' ' -f1)
        fonte=${fonte:-$nome}
        [[ "$fonte" == lib* ]] && no_pool=${fonte:0:4} || no_pool=${fonte:0:1}
        no_pool=$pasta/publico/pool/main/$no_pool/$fonte/${nome}_${versao#*:}_$arquitetura.deb
        if [[ -f "$no_pool" ]] && ! cmp -s "$deb" "$no_pool"; then
            falhar "$nome $versao ($arquitetura) was published before with other contents:" \
                "a new build needs a new version"
        fi
        debs+=("$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")")
    done
    reprepro -b "$pasta" includedeb "$anel" "${debs[@]}"
    # reprepro skips, with only a warning, a version older than the ring's: said here as the failure it is.
    for deb in "${debs[@]}"; do
        nome=$(dpkg-deb --field "$deb" Package)
        versao=$(dpkg-deb --field "$deb" Version)
        arquitetura=$(dpkg-deb --field "$deb" Architecture)
        [[ "$arquitetura" != all ]] || arquitetura=${arquiteturas[0]}
        tem=$(versao_em "$anel" "$arquitetura" "$nome")
        [[ "$tem" == "$versao" ]] ||
            falhar "$anel holds $nome ${tem:-(none)} for $arquitetura, not $versao: a ring never goes back a version"
        echo "Published $nome $versao ($arquitetura) in $anel"
    done
}

promover()
{
    abrir "${1:-}"
    [[ $# -ge 3 && $# -le 4 ]] || uso
    local de=$2 para=$3 pedida=${4:-}
    exigir_anel "$de"
    exigir_anel "$para"
    [[ "$de" != "$para" ]] || falhar "promoting from $de to itself"
    local arquitetura vde vpara
    local -a movidas=() versoes=()
    local -A origem=()
    local alguma=""
    for arquitetura in "${arquiteturas[@]}"; do
        origem[$arquitetura]=$(versao_em "$de" "$arquitetura")
        alguma+=${origem[$arquitetura]}
    done
    [[ -n "$alguma" ]] || falhar "$de holds no $pacote: nothing to promote to $para"
    for arquitetura in "${arquiteturas[@]}"; do
        vde=${origem[$arquitetura]}
        [[ -n "$vde" && ( -z "$pedida" || "$vde" == "$pedida" ) ]] || continue
        vpara=$(versao_em "$para" "$arquitetura")
        # A ring going back a version would leave its stations on the newer one anyway: apt never downgrades.
        if [[ -n "$vpara" ]] && dpkg --compare-versions "$vpara" gt "$vde"; then
            falhar "$para holds $pacote $vpara for $arquitetura, newer than $de's $vde: not promoted"
        fi
        movidas+=("$arquitetura")
        [[ " ${versoes[*]} " == *" $vde "* ]] || versoes+=("$vde")
    done
    [[ ${#movidas[@]} -gt 0 ]] ||
        falhar "$de does not hold $pacote $pedida (it holds $(for a in "${arquiteturas[@]}"; do
            printf '%s for %s, ' "${origem[$a]:-none}" "$a"; done | sed 's/, $//'))"
    reprepro -b "$pasta" copysrc "$para" "$de" "$pacote" "${versoes[@]}"
    for arquitetura in "${movidas[@]}"; do
        vpara=$(versao_em "$para" "$arquitetura")
        [[ "$vpara" == "${origem[$arquitetura]}" ]] ||
            falhar "$para holds $pacote ${vpara:-(none)} for $arquitetura after the copy, not ${origem[$arquitetura]}"
        echo "Promoted $pacote ${origem[$arquitetura]} ($arquitetura) from $de to $para"
    done
    for arquitetura in "${arquiteturas[@]}"; do
        [[ -n "${origem[$arquitetura]}" ]] || echo "$de holds no $pacote for $arquitetura: $para keeps its own"
    done
}

listar()
{
    abrir "${1:-}"
    local anel arquitetura versao
    for anel in "${aneis[@]}"; do
        for arquitetura in "${arquiteturas[@]}"; do
            versao=$(versao_em "$anel" "$arquitetura")
            printf '%-12s %-6s %s\n' "$anel" "$arquitetura" "${versao:--}"
        done
    done
}

comando=${1:-}
[[ -n "$comando" ]] || uso
shift
case "$comando" in
    criar | publicar | promover | listar) ;;
    *) uso ;;
esac
bash "$raiz/tools/instalar-dependencias.sh" --pacotes reprepro gnupg
"$comando" "$@"
