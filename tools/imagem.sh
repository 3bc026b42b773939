#!/usr/bin/env bash
# Builds build-imagem/vitrix-pc-amd64.img: a raw disk image of a kiosk PC, written with dd to a PC's disk or
# a USB stick, from Debian's archive only. GPT; GRUB for UEFI (Debian's signed shim and GRUB, so Secure Boot
# works too) and for legacy BIOS (GRUB's i386-pc core in a BIOS boot partition); Debian 12 with
# linux-image-amd64, the package installed with apt (Depends and Recommends), pt_BR.UTF-8, the Brazilian
# ABNT2 keyboard and the kiosk session enabled; no store configuration and no password. The configuration
# comes at boot from the FAT partition labelled VITRIX (pacote/imagem/vitrix-configuracao).
#
# Partitions, in disk order:            1 VITRIX  FAT16, 32 MiB, the technician's configuration
#                                       2 EFI     FAT32, 64 MiB, shim and GRUB
#                                       3 BIOS    1 MiB, GRUB's i386-pc core
#                                       4 raiz    ext4, Debian; grows to fill the disk at the first boot
# Nothing is mounted: mkfs.ext4 -d, mkfs.vfat and mtools, sfdisk, dd at the partitions' offsets.
#
# Cached in /var/cache/vitrix-imagem (VITRIX_CACHE_IMAGEM): the bare system with the kernel, and on it a
# layer with the package's Depends and Recommends (and the kiosk's tools) installed, named after that list
# of packages; a later build only installs the package into a copy of that layer.
# Usage (as root): tools/imagem.sh [package .deb]   (default: the newest build-pacote/vitrix_*_amd64.deb,
#                  built with tools/pacote.sh when there is none)
set -euo pipefail

raiz_projeto=$(cd "$(dirname "$0")/.." && pwd)
fontes=$raiz_projeto/pacote/imagem
saida=$raiz_projeto/build-imagem
imagem=$saida/vitrix-pc-amd64.img
cache=${VITRIX_CACHE_IMAGEM:-/var/cache/vitrix-imagem}
suite=bookworm
inicio=$SECONDS

# The system's own packages beside the station's: the kernel and its initramfs, the locale and keyboard
# (console-setup sets the text console's too, for maintenance), DHCP on the wired network with name
# resolution and clock, and a few tools for a technician at the console.
pacotes_base=(linux-image-amd64 initramfs-tools busybox firmware-linux-free udev kmod locales console-setup
    keyboard-configuration systemd-resolved systemd-timesyncd e2fsprogs iproute2 procps less nano
    ca-certificates)
# What the kiosk session's own scripts call, named here too so that the image has them whatever the
# package recommends: the screen off in the closed hours (swayidle, vitrix-repouso) and its screenshot over
# SSH (grim, vitrix-tela).
pacotes_quiosque=(swayidle grim)
# Bump when the way the base is made changes: the cached base is then made anew.
receita_base="2 $suite minbase ${pacotes_base[*]}"

# Partitions, in MiB from the disk's start.
mib=1048576
vitrix_inicio=1 vitrix_mib=32
efi_inicio=33 efi_mib=64
bios_inicio=97 bios_mib=1
raiz_inicio=98

passo() { printf '[%4ds] %s\n' $((SECONDS - inicio)) "$*"; }
falhar() { echo "imagem.sh: $*" >&2; exit 1; }

[[ $EUID -eq 0 ]] || falhar "run as root (debootstrap and systemd-nspawn need it)"
[[ "$(dpkg --print-architecture)" == amd64 ]] || falhar "builds on amd64 only"

# Only what is missing, from Debian's archive.
instalar_ferramentas()
{
    local -A pacote_de=([debootstrap]=debootstrap [systemd-nspawn]=systemd-container [sfdisk]=fdisk
        [mkfs.vfat]=dosfstools [mcopy]=mtools [mkfs.ext4]=e2fsprogs [grub-mkimage]=grub-common
        [dpkg-deb]=dpkg [flock]=util-linux)
    local -a faltam=()
    local comando
    for comando in "${!pacote_de[@]}"; do
        command -v "$comando" >/dev/null || faltam+=("${pacote_de[$comando]}")
    done
    [[ ${#faltam[@]} -gt 0 ]] || return 0
    passo "installing ${faltam[*]}"
    bash "$raiz_projeto/tools/instalar-dependencias.sh" --pacotes "${faltam[@]}" >/dev/null
}

pacote=${1:-}
if [[ -z "$pacote" ]]; then
    pacote=$(ls -t "$raiz_projeto"/build-pacote/vitrix_*_amd64.deb 2>/dev/null | head -n1 || true)
    if [[ -z "$pacote" ]]; then
        bash "$raiz_projeto/tools/pacote.sh"
        pacote=$(ls -t "$raiz_projeto"/build-pacote/vitrix_*_amd64.deb | head -n1)
    fi
fi
[[ -f "$pacote" ]] || falhar "no package: $pacote"
pacote=$(readlink -f "$pacote")
instalar_ferramentas
passo "package $pacote"

mkdir -p "$cache" "$saida"
exec 9>"$cache/.trava"
flock 9

rodar_dentro()
{
    local arvore=$1
    shift
    # Not booted: one command in the tree, with its own /proc and /dev, and this machine's name servers
    # (the tree's own resolv.conf points at systemd-resolved, which does not run there; it is put back
    # below). The archive here may be a dated snapshot, hence no check of the Release files' age; that
    # stays out of the image. --timezone=off: by default nspawn links the tree's /etc/localtime to this
    # machine's zone.
    systemd-nspawn -q -D "$arvore" --register=no --keep-unit --resolv-conf=replace-host --timezone=off \
        -E DEBIAN_FRONTEND=noninteractive \
        -E APT_OPCOES="-o Acquire::Check-Valid-Until=false -q" "$@"
}

espelho()
{
    local url
    url=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
    [[ -n "$url" ]] || url=$(awk '/^deb / { print $2; exit }' /etc/apt/sources.list)
    echo "$url"
}

criar_base()
{
    local destino=$1 novo="$1.novo"
    rm -rf "$novo"
    passo "debootstrap $suite (log: $cache/debootstrap.log)"
    debootstrap --variant=minbase --include=systemd,systemd-sysv,dbus,libpam-systemd,apt "$suite" "$novo" \
        "$(espelho)" >"$cache/debootstrap.log" 2>&1 || { tail -n 30 "$cache/debootstrap.log" >&2; return 1; }
    # The archive and suites of this machine, security updates included: the versions the package was
    # built against.
    rm -f "$novo/etc/apt/sources.list"
    cp /etc/apt/sources.list.d/*.sources "$novo/etc/apt/sources.list.d/" 2>/dev/null ||
        cp /etc/apt/sources.list "$novo/etc/apt/sources.list"
    echo vitrix >"$novo/etc/hostname"
    printf '127.0.0.1\tlocalhost\n127.0.1.1\tvitrix\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$novo/etc/hosts"
    echo 'pt_BR.UTF-8 UTF-8' >"$novo/etc/locale.gen"
    echo 'LANG=pt_BR.UTF-8' >"$novo/etc/default/locale"
    escrever_fuso "$novo"
    escrever_teclado "$novo"
    # No module list from this build machine: the initramfs holds every storage driver, for any PC.
    mkdir -p "$novo/etc/initramfs-tools/conf.d"
    echo 'RESUME=none' >"$novo/etc/initramfs-tools/conf.d/resume"
    passo "system packages (log: $cache/base.log)"
    rodar_dentro "$novo" sh -c 'debconf-set-selections /var/tmp/teclado.debconf && apt-get $APT_OPCOES update &&
        apt-get $APT_OPCOES install -y --no-install-recommends '"${pacotes_base[*]}"' && locale-gen &&
        apt-get clean && rm -f /var/tmp/teclado.debconf' >"$cache/base.log" 2>&1 ||
        { tail -n 30 "$cache/base.log" >&2; return 1; }
    mv "$novo" "$destino"
}

# The store's time zone: the closed hours (FECHADO) are in local time. The link is what the system and
# tzdata's own upgrades read; /etc/timezone for the tools that still look there.
escrever_fuso()
{
    ln -sfn /usr/share/zoneinfo/America/Sao_Paulo "$1/etc/localtime"
    echo America/Sao_Paulo >"$1/etc/timezone"
}

# Brazilian ABNT2, for the session (sway reads this file) and the text console; debconf is told too, so
# that a later dpkg-reconfigure offers the same.
escrever_teclado()
{
    local arvore=$1
    mkdir -p "$arvore/etc/default"
    cat >"$arvore/etc/default/keyboard" <<'FIM'
XKBMODEL="abnt2"
XKBLAYOUT="br"
XKBVARIANT=""
XKBOPTIONS=""
BACKSPACE="guess"
FIM
    cat >"$arvore/var/tmp/teclado.debconf" <<'FIM'
keyboard-configuration keyboard-configuration/modelcode string abnt2
keyboard-configuration keyboard-configuration/layoutcode string br
keyboard-configuration keyboard-configuration/variantcode string
keyboard-configuration keyboard-configuration/optionscode string
keyboard-configuration keyboard-configuration/xkb-keymap select br
FIM
}

# The package's Depends and Recommends, the first of each set of alternatives, without versions; the
# station's own package (vitrix) is not among them.
dependencias()
{
    dpkg-deb -f "$pacote" Depends Recommends | sed -E 's/^[A-Za-z]+: //' | tr ',' '\n' |
        sed -E 's/\|.*//; s/\(.*\)//; s/[[:space:]]//g' | grep -v '^$' | sort -u
}

# Debian's signed shim, its MokManager and GRUB for UEFI, GRUB's i386-pc modules for BIOS: unpacked, never installed here
# (installed, they would offer to manage this machine's own boot). Cached by version.
carregador()
{
    local pacote_carregador versao pasta temporario
    for pacote_carregador in shim-signed shim-helpers-amd64-signed grub-efi-amd64-signed grub-pc-bin; do
        if [[ "$pacote_carregador" == grub-pc-bin ]]; then
            # The same version as the grub-mkimage that builds the core from its modules.
            versao=$(dpkg-query -W -f='${Version}' grub-common)
        else
            versao=$(apt-cache show --no-all-versions "$pacote_carregador" 2>/dev/null | awk '/^Version:/ { print $2; exit }')
            if [[ -z "$versao" ]]; then
                apt-get update -q >/dev/null
                versao=$(apt-cache show --no-all-versions "$pacote_carregador" | awk '/^Version:/ { print $2; exit }')
            fi
        fi
        pasta="$cache/carregador/$pacote_carregador"
        if [[ "$(cat "$pasta/.versao" 2>/dev/null)" != "$versao" ]]; then
            passo "fetching $pacote_carregador $versao"
            temporario=$(mktemp -d)
            (cd "$temporario" && apt-get download -q "$pacote_carregador=$versao" >/dev/null 2>&1)
            rm -rf "$pasta"
            mkdir -p "$pasta"
            dpkg-deb -x "$temporario"/*.deb "$pasta"
            rm -rf "$temporario"
            echo "$versao" >"$pasta/.versao"
        fi
    done
}

# --- The tree ---------------------------------------------------------------------------------------------

base="$cache/base-$(sha1sum <<<"$receita_base" | cut -c1-12)"
if [[ ! -d "$base" ]]; then
    find "$cache" -maxdepth 1 -name 'base-*' -exec rm -rf {} +
    criar_base "$base"
fi

pacotes=$( (dependencias; printf '%s\n' "${pacotes_quiosque[@]}") | sort -u | tr '\n' ' ')
camada="$cache/camada-$(sha1sum <<<"$receita_base com recomendações: $pacotes" | cut -c1-12)"
if [[ ! -d "$camada" ]]; then
    # Older layers go: their dependencies are not this package's any more.
    find "$cache" -maxdepth 1 -name 'camada-*' -exec rm -rf {} +
    passo "the package's dependencies (log: $cache/camada.log): $pacotes"
    rm -rf "$camada.novo"
    cp -a "$base" "$camada.novo"
    rodar_dentro "$camada.novo" sh -c "apt-get \$APT_OPCOES update && apt-get \$APT_OPCOES install -y $pacotes \
        && apt-get clean" >"$cache/camada.log" 2>&1 || { tail -n 30 "$cache/camada.log" >&2; exit 1; }
    mv "$camada.novo" "$camada"
fi
carregador

trabalho="$saida/trabalho"
arvore="$trabalho/raiz"
rm -rf "$trabalho"
mkdir -p "$trabalho"
passo "copying the cached layer $(basename "$camada")"
cp -a "$camada" "$arvore"

passo "installing the package (log: $saida/pacote.log)"
# /var/tmp: systemd-nspawn puts an empty /tmp of its own over the tree's.
cp "$pacote" "$arvore/var/tmp/vitrix.deb"
escrever_teclado "$arvore"
# The layer's package lists first; fresh ones only if the package needs a version they lack.
rodar_dentro "$arvore" sh -c 'debconf-set-selections /var/tmp/teclado.debconf &&
    { apt-get $APT_OPCOES install -y /var/tmp/vitrix.deb ||
    { apt-get $APT_OPCOES update && apt-get $APT_OPCOES install -y /var/tmp/vitrix.deb; }; }' >"$saida/pacote.log" 2>&1 ||
    { tail -n 30 "$saida/pacote.log" >&2; exit 1; }
rm -f "$arvore/var/tmp/vitrix.deb"

passo "the image's own files"
install -D -m 0755 "$fontes/vitrix-configuracao" "$arvore/usr/local/libexec/vitrix-configuracao"
install -D -m 0644 "$fontes/vitrix-configuracao.service" "$arvore/usr/local/lib/systemd/system/vitrix-configuracao.service"
install -D -m 0644 "$fontes/80-vitrix-cabo.network" "$arvore/etc/systemd/network/80-vitrix-cabo.network"
install -D -m 0644 "$fontes/50-raiz.conf" "$arvore/etc/repart.d/50-raiz.conf"
install -D -m 0644 "$fontes/80-vitrix.preset" "$arvore/etc/systemd/system-preset/80-vitrix.preset"
escrever_teclado "$arvore"
# Again on this tree: a base cached before nspawn was kept off the time zone has this machine's.
escrever_fuso "$arvore"
# The first boot wizard would wait at the console for a locale, a time zone and a root password: the
# image has the first two and leaves the third to the technician.
ln -sf /dev/null "$arvore/etc/systemd/system/systemd-firstboot.service"
# What systemd would enable at a first boot, done now so that the image is what was tested.
systemctl --root="$arvore" preset-all --preset-mode=enable-only >"$saida/preset.log" 2>&1
systemctl --root="$arvore" enable vitrix-quiosque.service vitrix-configuracao.service systemd-networkd.service \
    systemd-resolved.service >>"$saida/preset.log" 2>&1
ln -sfn ../run/systemd/resolve/stub-resolv.conf "$arvore/etc/resolv.conf"
# Each PC makes its own machine id at its first boot: the DHCP client's identity and the journal's come
# from it, and two kiosks in one store must not share them.
echo uninitialized >"$arvore/etc/machine-id"
ln -sf /etc/machine-id "$arvore/var/lib/dbus/machine-id"
# No root password (debootstrap leaves root locked): the technician sets one (VITRIX/senha-root).
usermod --root "$arvore" -p '*' root
# What the build left behind: package lists (a store runs apt-get update), logs, caches.
rm -rf "$arvore"/var/lib/apt/lists/* "$arvore"/var/cache/apt/*.bin "$arvore"/var/cache/debconf/*-old \
    "$arvore"/var/lib/systemd/random-seed "$arvore"/var/lib/systemd/credential.secret "$arvore"/tmp/* \
    "$arvore"/var/tmp/* "$arvore"/root/.bash_history
find "$arvore/var/log" -type f -delete
[[ -e "$arvore/vmlinuz" && -e "$arvore/initrd.img" ]] || falhar "no /vmlinuz or /initrd.img in the tree"

uuid_raiz=$(cat /proc/sys/kernel/random/uuid)
linha_kernel="root=UUID=$uuid_raiz ro console=tty1 console=ttyS0,115200 quiet systemd.show_status=yes"
cat >"$arvore/etc/fstab" <<FIM
# x-systemd.growfs: the file system fills its partition once systemd-repart has grown it (/etc/repart.d).
UUID=$uuid_raiz / ext4 defaults,errors=remount-ro,x-systemd.growfs 0 1
FIM
# Static and shared by both boot paths: /vmlinuz and /initrd.img are links that Debian moves to each new
# kernel, so a kernel update needs no update-grub (GRUB is not installed in the image).
mkdir -p "$arvore/boot/grub"
cat >"$arvore/boot/grub/grub.cfg" <<FIM
# Written by tools/imagem.sh. The menu shows while Esc is pressed during the 2 seconds.
if serial --unit=0 --speed=115200; then
    terminal_input --append serial
    terminal_output --append serial
fi
set default=0
set timeout_style=hidden
set timeout=2
menuentry 'Vitrix' {
    linux /vmlinuz $linha_kernel
    initrd /initrd.img
}
if [ -e /vmlinuz.old ]; then
    menuentry 'Vitrix (previous kernel)' {
        linux /vmlinuz.old $linha_kernel
        initrd /initrd.img.old
    }
fi
FIM

# --- The disk ---------------------------------------------------------------------------------------------

arvore_mib=$(du -sm "$arvore" | cut -f1)
# Room for the first boot's journal and an update or two; the partition grows on the PC anyway.
raiz_mib=$((arvore_mib + arvore_mib / 5 + 256))
total_mib=$((raiz_inicio + raiz_mib + 1))
passo "disk of $total_mib MiB (tree $arvore_mib MiB, root partition $raiz_mib MiB)"
rm -f "$imagem" "$imagem.novo"
truncate -s $((total_mib * mib)) "$imagem.novo"
setor() { echo $(($1 * mib / 512)); }
sfdisk -q "$imagem.novo" <<FIM
label: gpt
unit: sectors
start=$(setor $vitrix_inicio), size=$(setor $vitrix_mib), type=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7, name="VITRIX"
start=$(setor $efi_inicio), size=$(setor $efi_mib), type=C12A7328-F81F-11D2-BA4B-00A0C93EC93B, name="EFI"
start=$(setor $bios_inicio), size=$(setor $bios_mib), type=21686148-6449-6E6F-744E-656564454649, name="BIOS"
start=$(setor $raiz_inicio), size=$(setor $raiz_mib), type=4F68BCE3-E8CD-4DB1-96E7-FBCAF984B709, name="raiz"
FIM

passo "root file system (ext4 from the tree)"
# GRUB 2.06 reads neither metadata_csum_seed nor orphan_file; nodiscard keeps mke2fs off the other partitions.
mkfs.ext4 -q -F -L raiz -U "$uuid_raiz" -O ^metadata_csum_seed,^orphan_file -m 1 \
    -E "offset=$((raiz_inicio * mib)),nodiscard,root_owner=0:0" -d "$arvore" "$imagem.novo" "${raiz_mib}M"

passo "FAT partitions"
fat="$trabalho/vitrix.fat"
mkfs.vfat -n VITRIX -C "$fat" $((vitrix_mib * 1024)) >/dev/null
mmd -i "$fat" ::/VELMOR ::/quiosque.d
mcopy -i "$fat" "$fontes/LEIA-ME.txt" ::/LEIA-ME.txt
dd if="$fat" of="$imagem.novo" bs=1M seek=$vitrix_inicio conv=notrunc,sparse status=none

esp="$trabalho/efi.fat"
mkfs.vfat -F 32 -s 1 -n EFI -C "$esp" $((efi_mib * 1024)) >/dev/null
mmd -i "$esp" ::/EFI ::/EFI/BOOT
# shim as the removable-media path, which every UEFI firmware tries with no boot entry of its own; no
# fallback (fbx64.efi), so nothing writes boot entries into the PC's NVRAM.
mcopy -i "$esp" "$cache/carregador/shim-signed/usr/lib/shim/shimx64.efi.signed" ::/EFI/BOOT/BOOTX64.EFI
mcopy -i "$esp" "$cache/carregador/shim-helpers-amd64-signed/usr/lib/shim/mmx64.efi.signed" ::/EFI/BOOT/mmx64.efi
mcopy -i "$esp" "$cache/carregador/grub-efi-amd64-signed/usr/lib/grub/x86_64-efi-signed/grubx64.efi.signed" \
    ::/EFI/BOOT/grubx64.efi
cat >"$trabalho/grub-efi.cfg" <<FIM
search --no-floppy --fs-uuid --set=root $uuid_raiz
set prefix=(\$root)/boot/grub
configfile \$prefix/grub.cfg
FIM
mcopy -i "$esp" "$trabalho/grub-efi.cfg" ::/EFI/BOOT/grub.cfg
dd if="$esp" of="$imagem.novo" bs=1M seek=$efi_inicio conv=notrunc,sparse status=none

passo "GRUB for BIOS"
# Little-endian integer into the image at a byte offset.
escrever_le()
{
    local valor=$1 bytes=$2 arquivo=$3 deslocamento=$4 i texto=""
    for ((i = 0; i < bytes; i++)); do
        texto+=$(printf '\\x%02x' $(((valor >> (8 * i)) & 255)))
    done
    printf "$texto" | dd of="$arquivo" bs=1 seek="$deslocamento" conv=notrunc status=none
}
modulos_pc="$cache/carregador/grub-pc-bin/usr/lib/grub/i386-pc"
cat >"$trabalho/grub-pc.cfg" <<FIM
search --no-floppy --fs-uuid --set=root $uuid_raiz
set prefix=(\$root)/boot/grub
FIM
# Every module the menu uses is in the core: nothing is read from the root file system but grub.cfg.
grub-mkimage -O i386-pc -d "$modulos_pc" -o "$trabalho/core.img" -c "$trabalho/grub-pc.cfg" -p /boot/grub \
    biosdisk part_gpt ext2 search search_fs_uuid normal configfile linux echo test serial terminal
setores_core=$((($(stat -c %s "$trabalho/core.img") + 511) / 512))
((setores_core <= bios_mib * 2048)) || falhar "GRUB's core ($setores_core sectors) does not fit the BIOS boot partition"
inicio_core=$(setor $bios_inicio)
# As grub-install does on a GPT disk: the core's first sector loads the rest from the sectors after it...
escrever_le $((inicio_core + 1)) 8 "$trabalho/core.img" $((0x1f4))
escrever_le $((setores_core - 1)) 2 "$trabalho/core.img" $((0x1fc))
escrever_le $((0x820)) 2 "$trabalho/core.img" $((0x1fe))
dd if="$trabalho/core.img" of="$imagem.novo" bs=512 seek="$inicio_core" conv=notrunc status=none
# ...and the MBR's code (its first 440 bytes, before the protective partition table) loads that sector.
dd if="$modulos_pc/boot.img" of="$imagem.novo" bs=440 count=1 conv=notrunc status=none
escrever_le "$inicio_core" 8 "$imagem.novo" $((0x5c))
# A hard disk: no check of the BIOS's drive number, which some BIOSes pass wrong.
printf '\x90\x90' | dd of="$imagem.novo" bs=1 seek=$((0x66)) conv=notrunc status=none

mv "$imagem.novo" "$imagem"
rm -rf "$trabalho"
passo "done: $imagem ($(du -m --apparent-size "$imagem" | cut -f1) MiB, $(du -m "$imagem" | cut -f1) MiB allocated)"
sfdisk -l "$imagem"
