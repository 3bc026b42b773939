#!/usr/bin/env bash
# The chain's apt repository, made and fed by tools/repositorio.sh, read back by apt itself as a station
# would: over HTTP (a loopback server on the published folder only), each ring's Release checked against
# the exported chave.gpg through Signed-By. apt runs on a private configuration and state in the temporary
# folder; this machine's own apt is never touched. Skips (77) when a tool is missing.
# Usage: repositorio.sh <tools/repositorio.sh>
set -euo pipefail
ferramenta=$1

for comando in reprepro gpg gpgconf apt-get apt-cache dpkg-deb python3; do
    if ! command -v "$comando" >/dev/null; then
        echo "SKIP: $comando is not installed (tools/instalar-dependencias.sh --testes)" >&2
        exit 77
    fi
done

falhas=0
falhar() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
abortar() { echo "FAIL: $*" >&2; exit 1; }

t=$(mktemp -d)
servidor=""
encerrar()
{
    [[ -z "$servidor" ]] || { kill "$servidor" 2>/dev/null || true; wait "$servidor" 2>/dev/null || true; }
    local casa
    for casa in "$t/repo/gnupg" "$t/outra-chave"; do
        [[ ! -d "$casa" ]] || GNUPGHOME=$casa gpgconf --kill all 2>/dev/null || true
    done
    rm -rf "$t"
}
trap encerrar EXIT

# Tiny packages named vitrix, a file in each telling its version and architecture, with the Section and
# Priority that pacote.sh's packages carry (reprepro wants both); "refeito" is a 1.2 built again, differing.
fazer_deb()
{
    local versao=$1 arquitetura=$2 conteudo=$3 saida=$4 arvore
    arvore=$(mktemp -d "$t/arvore.XXXX")
    mkdir -p "$arvore/DEBIAN" "$arvore/usr/share/doc/vitrix"
    printf 'Package: vitrix\nVersion: %s\nArchitecture: %s\nSection: misc\nPriority: optional\n' \
        "$versao" "$arquitetura" >"$arvore/DEBIAN/control"
    printf 'Maintainer: Vitrix developers <vitrix@vitrix.invalid>\nDescription: stand-in station\n' \
        >>"$arvore/DEBIAN/control"
    echo "$conteudo" >"$arvore/usr/share/doc/vitrix/versao"
    dpkg-deb --root-owner-group --build "$arvore" "$saida" >/dev/null
}
mkdir -p "$t/debs"
for versao in 1.1 1.2; do
    for arquitetura in amd64 arm64; do
        fazer_deb "$versao" "$arquitetura" "$versao $arquitetura" "$t/debs/vitrix_${versao}_$arquitetura.deb"
    done
done
fazer_deb 1.2 amd64 "1.2 amd64 refeito" "$t/debs/refeito.deb"

# The tool's own output is kept, shown only when something fails.
rodar() { bash "$ferramenta" "$@" >"$t/saida" 2>&1; }
deve_rodar() { rodar "$@" || { cat "$t/saida" >&2; abortar "repositorio.sh $* failed"; }; }

# A chain's three rings; the key made by the tool.
deve_rodar criar "$t/repo" --aneis canario,piloto,estavel
publico=$t/repo/publico
deve_rodar publicar "$t/repo" canario "$t/debs/vitrix_1.2_amd64.deb" "$t/debs/vitrix_1.2_arm64.deb"
deve_rodar publicar "$t/repo" estavel "$t/debs/vitrix_1.1_amd64.deb" "$t/debs/vitrix_1.1_arm64.deb"
# What a web server may hand anyone: the indices, the packages and the public key, nothing of the signing key.
[[ "$(cd "$publico" && echo *)" == "chave.gpg dists pool" ]] ||
    falhar "the published folder holds $(cd "$publico" && echo *), not only chave.gpg dists pool"
[[ "$(stat -c %a "$t/repo/gnupg")" == 700 ]] || falhar "the key's folder is $(stat -c %a "$t/repo/gnupg"), not 700"
pacotes_chave=$(gpg --homedir "$t/repo/gnupg" --batch --list-packets "$publico/chave.gpg" 2>/dev/null)
grep -q '^:public key packet:' <<<"$pacotes_chave" || falhar "chave.gpg holds no public key"
! grep -q 'secret' <<<"$pacotes_chave" || falhar "chave.gpg holds the secret key"

# Only the published folders are served: the tool's repository and one signed with another key.
mkdir -p "$t/servido" "$t/outra-chave"
ln -s "$publico" "$t/servido/repo"
python3 -u -m http.server --bind 127.0.0.1 --directory "$t/servido" 0 >"$t/servidor.log" 2>&1 &
servidor=$!
porta=""
for _ in $(seq 300); do
    porta=$(sed -n 's/^Serving HTTP on .* port \([0-9]*\).*/\1/p' "$t/servidor.log")
    [[ -z "$porta" ]] || break
    kill -0 "$servidor" 2>/dev/null || abortar "the HTTP server ended: $(cat "$t/servidor.log")"
    sleep 0.1
done
[[ -n "$porta" ]] || abortar "the HTTP server never said its port"

# apt as a station of one ring: the sources, lists and cache are new each time, so a refused update cannot
# leave an earlier good list behind. A proxy from the environment must not see the loopback server.
cat >"$t/apt.conf" <<EOF
Dir::Etc "$t/apt/etc/";
Dir::State "$t/apt/estado/";
Dir::State::status "$t/apt/estado/status";
Dir::Cache "$t/apt/cache/";
Dir::Log "$t/apt/log/";
APT::Architecture "$(dpkg --print-architecture)";
APT::Architectures { "amd64"; "arm64"; };
Acquire::Languages "none";
Acquire::http::Proxy "DIRECT";
Acquire::Retries "0";
EOF
if [[ $(id -u) -eq 0 ]]; then
    # The temporary folder is root's alone, which apt's download user could not enter.
    echo 'APT::Sandbox::User "root";' >>"$t/apt.conf"
fi
export APT_CONFIG=$t/apt.conf
estacao()
{
    local caminho=$1 anel=$2 chave=$3
    rm -rf "$t/apt"
    mkdir -p "$t/apt/etc/sources.list.d" "$t/apt/etc/apt.conf.d" "$t/apt/etc/preferences.d" \
        "$t/apt/estado/lists/partial" "$t/apt/cache/archives/partial" "$t/apt/log"
    touch "$t/apt/estado/status"
    printf 'Types: deb\nURIs: http://127.0.0.1:%s/%s/\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
        "$porta" "$caminho" "$anel" "$chave" >"$t/apt/etc/sources.list.d/vitrix.sources"
    apt-get update -q >"$t/apt.log" 2>&1
}
# The version the ring offers for one architecture, the candidate apt would install.
oferecida()
{
    apt-cache show --no-all-versions "vitrix:$1" 2>/dev/null | sed -n 's/^Version: //p'
}
conferir_anel()
{
    local anel=$1 esperada=$2 arquitetura versao
    if ! estacao repo "$anel" "$publico/chave.gpg"; then
        cat "$t/apt.log" >&2
        falhar "apt refused the ring $anel signed with the repository's key"
        return
    fi
    for arquitetura in amd64 arm64; do
        versao=$(oferecida "$arquitetura")
        [[ "$versao" == "$esperada" ]] ||
            falhar "$anel offers vitrix ${versao:-nothing} for $arquitetura, not $esperada"
    done
}

conferir_anel canario 1.2
conferir_anel estavel 1.1

# What must fail, with what the tool says, and leave every ring as it was.
antes=$(bash "$ferramenta" listar "$t/repo")
casos=(
    "piloto holds no vitrix|promover $t/repo piloto estavel"
    "canario does not hold vitrix 1.1|promover $t/repo canario estavel 1.1"
    "newer than estavel's 1.1|promover $t/repo estavel canario"
    "no ring teste|promover $t/repo canario teste"
    "never goes back a version|publicar $t/repo canario $t/debs/vitrix_1.1_amd64.deb"
    "published before with other contents|publicar $t/repo estavel $t/debs/refeito.deb"
)
for caso in "${casos[@]}"; do
    mensagem=${caso%%|*}
    read -r -a argumentos <<<"${caso#*|}"
    if rodar "${argumentos[@]}"; then
        falhar "repositorio.sh ${argumentos[*]} succeeded"
    elif ! grep -qF "$mensagem" "$t/saida"; then
        cat "$t/saida" >&2
        falhar "repositorio.sh ${argumentos[*]} did not say \"$mensagem\""
    fi
done
depois=$(bash "$ferramenta" listar "$t/repo")
[[ "$depois" == "$antes" ]] || falhar "refused commands changed the rings: $antes -> $depois"

# The ring holds the promoted version until promoted itself: canario -> piloto -> estavel.
deve_rodar promover "$t/repo" canario piloto
grep -qx 'Promoted vitrix 1.2 (arm64) from canario to piloto' "$t/saida" ||
    falhar "the promotion did not say that 1.2 moved: $(cat "$t/saida")"
conferir_anel estavel 1.1
deve_rodar promover "$t/repo" piloto estavel 1.2
conferir_anel estavel 1.2
esperada="canario      amd64  1.2
canario      arm64  1.2
piloto       amd64  1.2
piloto       arm64  1.2
estavel      amd64  1.2
estavel      arm64  1.2"
deve_rodar listar "$t/repo"
[[ "$(cat "$t/saida")" == "$esperada" ]] || falhar "listar said:
$(cat "$t/saida")"

# What a station of the last ring downloads is the very .deb the first ring got.
mkdir -p "$t/baixados"
(cd "$t/baixados" && apt-get download -q vitrix:amd64 vitrix:arm64 >"$t/apt.log" 2>&1) ||
    { cat "$t/apt.log" >&2; falhar "apt could not download vitrix from estavel"; }
for arquitetura in amd64 arm64; do
    cmp -s "$t/baixados/vitrix_1.2_$arquitetura.deb" "$t/debs/vitrix_1.2_$arquitetura.deb" ||
        falhar "estavel's vitrix 1.2 for $arquitetura is not the package published in canario"
done

# A repository signed with a key of the chain's own GnuPG (--chave): apt takes it with its own chave.gpg
# and refuses it with the first repository's.
export GNUPGHOME=$t/outra-chave
chmod 700 "$GNUPGHOME"
gpg --batch --quiet --pinentry-mode loopback --passphrase '' --quick-generate-key "Outra chave" ed25519 sign never \
    2>/dev/null
impressao=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
deve_rodar criar "$t/outro" --chave "$impressao"
unset GNUPGHOME
[[ ! -e "$t/outro/gnupg" ]] || falhar "criar --chave made a key folder of its own"
ln -s "$t/outro/publico" "$t/servido/outro"
GNUPGHOME=$t/outra-chave deve_rodar publicar "$t/outro" canario "$t/debs/vitrix_1.2_amd64.deb"
if ! estacao outro canario "$t/outro/publico/chave.gpg"; then
    cat "$t/apt.log" >&2
    falhar "apt refused the repository made with --chave, with its own key"
fi
if estacao outro canario "$publico/chave.gpg"; then
    falhar "apt took a repository signed with another key"
elif ! grep -q 'NO_PUBKEY' "$t/apt.log"; then
    cat "$t/apt.log" >&2
    falhar "apt refused the other key's repository without naming the unknown key"
fi
[[ -z "$(oferecida amd64)" ]] || falhar "apt offers vitrix from a repository signed with another key"

[[ $falhas -eq 0 ]] || { echo "$falhas check(s) failed" >&2; exit 1; }
echo "PASS"
