# shellcheck shell=bash
# A whole PC for the end-to-end tests: a disk image booted in QEMU (software emulation, UEFI), with its
# screen read through QMP screenshots and OCR, its keyboard driven through QMP key events (a virtio
# keyboard, which keeps up with a scanner), its sound card recorded to a WAV file, and its power cut by
# killing QEMU. The image is never changed: each run works on a copy, under a qcow2 overlay.
# A test sources this file, calls pc_iniciar, then pc_preparar_disco and pc_ligar.
source "$(dirname "${BASH_SOURCE[0]}")/comum.sh"

PC_QMP=""
PC_PID=""
PC_BASE=""
PC_DISCO=""
PC_SOCKET=""
PC_WAV=""
PC_SERIAL=""
PC_BOOT=0
PC_OVMF_CODE=/usr/share/OVMF/OVMF_CODE.fd
PC_OVMF_VARS=/usr/share/OVMF/OVMF_VARS.fd
# To develop without a bootloader: E2E_PC_KERNEL, E2E_PC_INITRD and E2E_PC_APPEND boot the disk's root
# directly (-kernel, -initrd, -append).
PC_QEMU_EXTRA=()
if [[ -n "${E2E_PC_KERNEL:-}" ]]; then
    PC_QEMU_EXTRA=(-kernel "$E2E_PC_KERNEL" -initrd "$E2E_PC_INITRD" -append "${E2E_PC_APPEND:-}")
fi
# Partition types (GPT) of a FAT data partition and of Linux roots / file systems.
PC_TIPO_FAT=EBD0A0A2-B9E5-4433-87C0-68B6B72699C7
PC_TIPOS_LINUX=(4F68BCE3-E8CD-4DB1-96E7-FBCAF984B709 0FC63DAF-8483-4772-8E79-3D69D8477DE4)
export MTOOLS_SKIP_CHECK=1

# Usage: pc_iniciar <test name> <artifacts folder> <vitrix_qmp>. Skips (exit 77) when a tool is missing.
pc_iniciar()
{
    exigir_ferramentas qemu-system-x86_64 qemu-img mcopy mmd mdir sfdisk jq debugfs e2fsck tesseract convert
    [[ -r $PC_OVMF_CODE && -r $PC_OVMF_VARS ]] || { echo "SKIP: no UEFI firmware $PC_OVMF_CODE (package ovmf)" >&2; exit 77; }
    [[ -x $3 ]] || falhar "no QMP client $3"
    PC_QMP=$3
    e2e_preparar "$1" "$2"
    trap pc_encerrar EXIT
    trap 'exit 130' INT TERM
}

pc_encerrar()
{
    local codigo=$?
    trap - EXIT
    if pc_rodando; then
        [[ $codigo -eq 0 ]] || guardar_tela_da_falha
        kill -9 "$PC_PID" 2>/dev/null || true
        wait "$PC_PID" 2>/dev/null || true
    fi
    if [[ $codigo -ne 0 && -s "$PC_SERIAL" ]]; then
        echo "--- serial console of boot $PC_BOOT (last lines) ---" >&2
        tail -n 30 "$PC_SERIAL" >&2
    fi
    [[ -n "$E2E_TEMP" ]] && rm -rf "$E2E_TEMP"
    exit "$codigo"
}

pc_rodando()
{
    [[ -n "$PC_PID" ]] && kill -0 "$PC_PID" 2>/dev/null &&
        [[ "$(awk '{print $3}' "/proc/$PC_PID/stat" 2>/dev/null)" != Z ]]
}

# Usage: pc_copiar_imagem <image>: the test's own copy (sparse), which pc_preparar_disco puts an overlay on.
pc_copiar_imagem()
{
    [[ -r $1 ]] || falhar "no disk image $1"
    PC_BASE="$E2E_TEMP/base.img"
    cp --sparse=always "$1" "$PC_BASE"
}

# A fresh disk over the copy: what earlier boots wrote is forgotten.
pc_preparar_disco()
{
    PC_DISCO="$E2E_TEMP/disco-$(date +%s%N).qcow2"
    qemu-img create -q -f qcow2 -b "$PC_BASE" -F raw "$PC_DISCO" || falhar "qemu-img create failed"
    cp "$PC_OVMF_VARS" "$E2E_TEMP/ovmf-vars.fd"
}

# Usage: pc_particao <image> <name> <type...>: prints "offset size" in bytes of the partition whose GPT name
# or FAT label is <name> (case aside); failing that, of the only one of the given types.
pc_particao()
{
    local imagem=$1 nome=$2 tabela setor achada inicio tamanho tipo
    shift 2
    tabela=$(sfdisk -J "$imagem" 2>/dev/null) || falhar "sfdisk cannot read the partition table of $imagem"
    setor=$(jq -r '.partitiontable.sectorsize // 512' <<<"$tabela")
    achada=$(jq -r --arg n "$nome" '.partitiontable.partitions[] | select((.name // "") | ascii_downcase == ($n | ascii_downcase)) |
        "\(.start) \(.size)"' <<<"$tabela" | head -n1)
    if [[ -z "$achada" ]]; then
        while read -r inicio tamanho tipo; do
            if [[ " ${*^^} " == *" ${tipo^^} "* ]]; then
                # A FAT partition also answers to its volume label.
                if mlabel -s -i "$imagem@@$((inicio * setor))" :: 2>/dev/null | grep -qi " is $nome\$"; then
                    achada="$inicio $tamanho"
                    break
                fi
                [[ -n "$achada" ]] && achada="varias" || achada="$inicio $tamanho"
            fi
        done < <(jq -r '.partitiontable.partitions[] | "\(.start) \(.size) \(.type)"' <<<"$tabela")
    fi
    [[ -n "$achada" && "$achada" != varias ]] ||
        falhar "no single partition named $nome in $imagem: $(jq -c '[.partitiontable.partitions[] | {name, type}]' <<<"$tabela")"
    read -r inicio tamanho <<<"$achada"
    echo "$((inicio * setor)) $((tamanho * setor))"
}

# Usage: pc_gravar_fat <file or folder>... <folder on the FAT partition>: copied into the VITRIX partition of
# the test's copy of the image (before an overlay is put on it: QEMU reads the copy underneath).
pc_gravar_fat()
{
    local destino=${*: -1} deslocamento tamanho parte caminho=""
    read -r deslocamento tamanho <<<"$(pc_particao "$PC_BASE" VITRIX "$PC_TIPO_FAT")"
    local fat="$PC_BASE@@$deslocamento"
    IFS=/ read -ra partes <<<"${destino#/}"
    for parte in "${partes[@]}"; do
        [[ -n "$parte" ]] || continue
        caminho+="/$parte"
        mdir -i "$fat" "::$caminho" >/dev/null 2>&1 || mmd -i "$fat" "::$caminho" || falhar "mmd ::$caminho failed"
    done
    mcopy -s -o -i "$fat" "${@:1:$#-1}" "::$caminho/" || falhar "mcopy to ::$caminho failed"
}

# Usage: pc_ligar <label>: powers the PC on (its disk as the last power-off left it).
pc_ligar()
{
    PC_BOOT=$((PC_BOOT + 1))
    PC_SOCKET="$E2E_TEMP/qmp-$PC_BOOT.sock"
    PC_WAV="$E2E_TEMP/som-$PC_BOOT.wav"
    PC_SERIAL="$E2E_ARTEFATOS/$E2E_NOME-serial-$PC_BOOT-$1.txt"
    qemu-system-x86_64 -machine q35 -accel tcg,thread=multi -cpu max -smp 2 -m 2048 \
        -drive if=pflash,format=raw,readonly=on,file="$PC_OVMF_CODE" \
        -drive if=pflash,format=raw,file="$E2E_TEMP/ovmf-vars.fd" \
        -drive file="$PC_DISCO",format=qcow2,if=virtio,cache=writeback \
        -vga none -device virtio-gpu-pci -device virtio-keyboard-pci \
        -audiodev wav,id=a0,path="$PC_WAV" -device intel-hda -device hda-duplex,audiodev=a0 \
        -nic none -serial file:"$PC_SERIAL" -qmp unix:"$PC_SOCKET",server=on,wait=off -display none \
        "${PC_QEMU_EXTRA[@]}" >"$E2E_TEMP/qemu-$PC_BOOT.log" 2>&1 &
    PC_PID=$!
    local limite=$((SECONDS + 20))
    until [[ -S $PC_SOCKET ]]; do
        pc_rodando || falhar "QEMU ended at start: $(cat "$E2E_TEMP/qemu-$PC_BOOT.log")"
        ((SECONDS < limite)) || falhar "QEMU made no QMP socket within 20 s"
        sleep 0.1
    done
    passo "PC on (boot $PC_BOOT, QEMU pid $PC_PID)"
}

# The power cord pulled: what the guest had not written to its disk is lost.
pc_cortar_energia()
{
    kill -9 "$PC_PID" 2>/dev/null || true
    wait "$PC_PID" 2>/dev/null || true
    PC_PID=""
    passo "power cut"
}

# Usage: pc_desligar <seconds>: the power button (ACPI); fails if the PC is still on after the time.
pc_desligar()
{
    "$PC_QMP" "$PC_SOCKET" desligar || falhar "the power button could not be pressed"
    local limite=$((SECONDS + $1))
    while pc_rodando; do
        ((SECONDS < limite)) || falhar "the PC was still on $1 s after the power button"
        sleep 0.5
    done
    wait "$PC_PID" 2>/dev/null || true
    PC_PID=""
}

capturar()
{
    local arquivo="$E2E_ARTEFATOS/$E2E_NOME-$1.png"
    pc_rodando || falhar "the PC is off (QEMU ended): $(tail -n 5 "$E2E_TEMP/qemu-$PC_BOOT.log" 2>/dev/null)"
    rm -f "$arquivo"
    "$PC_QMP" "$PC_SOCKET" tela "$arquivo" || falhar "screenshot $arquivo failed"
    echo "$arquivo"
}

# Screen reads fail at once when the PC goes off (esperar_texto's hook).
antes_de_ler()
{
    pc_rodando || falhar "the PC went off while waiting for /$2/ ($1): $(tail -n 5 "$E2E_TEMP/qemu-$PC_BOOT.log")"
}

# Usage: pc_digitar <text> [ms down] [ms between]; "\n" is Enter.
pc_digitar()
{
    "$PC_QMP" "$PC_SOCKET" digitar "$@" || falhar "typing \"$1\" failed"
}

# Usage: pc_tecla <qcode> [ms held]
pc_tecla()
{
    "$PC_QMP" "$PC_SOCKET" tecla "$@" || falhar "key $1 failed"
}

# Usage: pc_combinacao <qcode>...
pc_combinacao()
{
    "$PC_QMP" "$PC_SOCKET" combinacao "$@" || falhar "keys $* failed"
}

# The sound recorded so far, in bytes: a point in time to count sound from. While QEMU runs the WAV file has
# no header yet, only its 44 bytes' room, then raw s16le stereo at 44,100 Hz.
pc_marca_som()
{
    local tamanho
    tamanho=$(stat -c %s "$PC_WAV" 2>/dev/null || echo 0)
    echo $((tamanho < 44 ? 44 : tamanho / 4 * 4))
}

# Usage: pc_som_desde <mark> <artifact label>: prints how many samples louder than a whisper were recorded
# after the mark, and keeps them (raw s16le stereo 44,100 Hz) among the artifacts.
pc_som_desde()
{
    local trecho="$E2E_ARTEFATOS/$E2E_NOME-$2.raw"
    tail -c +"$(($1 + 1))" "$PC_WAV" >"$trecho" 2>/dev/null || : >"$trecho"
    od -An -v -td2 -w2 "$trecho" | awk '$1 > 300 || $1 < -300 { n++ } END { print n + 0 }'
}

# Usage: pc_ler_da_raiz <path> <destination> [<path> <destination>]...: the files as the PC's root file
# system holds them now, with its journal replayed as the next boot would; a file it lacks leaves its
# destination empty. Only while the PC is off.
pc_ler_da_raiz()
{
    ! pc_rodando || falhar "the disk is read only while the PC is off"
    local bruto="$E2E_TEMP/leitura.raw" raiz="$E2E_TEMP/raiz.ext4" deslocamento tamanho
    qemu-img convert -f qcow2 -O raw "$PC_DISCO" "$bruto" || falhar "qemu-img convert failed"
    read -r deslocamento tamanho <<<"$(pc_particao "$bruto" raiz "${PC_TIPOS_LINUX[@]}")"
    dd if="$bruto" of="$raiz" bs=4M iflag=skip_bytes,count_bytes skip="$deslocamento" count="$tamanho" \
        conv=sparse status=none || falhar "the root partition could not be cut out"
    rm -f "$bruto"
    e2fsck -E journal_only -y "$raiz" >"$E2E_TEMP/e2fsck.log" 2>&1 ||
        [[ $? -le 1 ]] || falhar "e2fsck could not replay the journal: $(cat "$E2E_TEMP/e2fsck.log")"
    while (($# >= 2)); do
        debugfs -R "cat $1" "$raiz" >"$2" 2>"$E2E_TEMP/debugfs.log" || falhar "debugfs cat $1 failed"
        shift 2
    done
    # Whether the file system is whole once its journal is replayed, for the caller to report.
    # shellcheck disable=SC2034 # read by the test
    if e2fsck -fn "$raiz" >"$E2E_TEMP/e2fsck-n.log" 2>&1; then PC_RAIZ_INTEIRA=sim; else PC_RAIZ_INTEIRA=nao; fi
    rm -f "$raiz"
}
