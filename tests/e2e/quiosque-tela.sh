#!/usr/bin/env bash
# The kiosk's screen as IT handles it from afar, on the package as a store's PC runs it (a Debian 12 machine
# booted with systemd, conteiner.sh): vitrix-tela run as root saves what the screen shows as a PNG (every
# screenshot of this test is one, read back by OCR), to a file or standard output, leaving no image in the
# kiosk user's places, and says so when no session runs. In the store's closed hours (FECHADO in
# /etc/vitrix/atualizacao.conf) the session turns the screen off once no key comes and on again at a key,
# that scan read whole; outside them it leaves it on, and it turns off one left idle when they begin.
# sway's headless backend in Debian 12 (wlroots 0.15) cannot power its output off ("Failed to commit
# output"), so the screen's state is read where the session says what it asked of sway: the journal.
# The times go to <artifacts>/quiosque-tela-tempos.txt. Root only; skips (77) without the tools.
# Usage: quiosque-tela.sh <build folder> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/conteiner.sh"

conteiner_preparar quiosque-tela "$3"

# As IT over SSH: root's login environment, in a folder of its own.
como_root()
{
    dentro env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=pt_BR.UTF-8 \
        sh -c 'cd /troca && exec "$@"' sh "$@"
}

capturar()
{
    local arquivo="$E2E_ARTEFATOS/$E2E_NOME-$1.png"
    como_root vitrix-tela tela.png >/dev/null 2>"$E2E_TEMP/vitrix-tela.err" ||
        falhar "vitrix-tela failed: $(cat "$E2E_TEMP/vitrix-tela.err")"
    cp "$TROCA/tela.png" "$arquivo"
    echo "$arquivo"
}

# Usage: repouso <regex>: how many times this boot's session said "vitrix-repouso: <regex>".
repouso()
{
    dentro journalctl -b -t vitrix-quiosque --no-pager -o cat | grep -cE "^vitrix-repouso: $1" || true
}

# Usage: esperar_repouso <regex> <times> <seconds> <when>
esperar_repouso()
{
    local limite=$((SECONDS + $3))
    until (($(repouso "$1") >= $2)); do
        ((SECONDS < limite)) || falhar "$4, the session should have said \"$1\" $2 times within $3 s: $(dentro journalctl -b \
            -t vitrix-quiosque --no-pager -o cat | grep '^vitrix-repouso' | tr '\n' ';')"
        sleep 0.25
    done
}
APAGADA='closed hours .*screen off until a key'
TECLA='a key: screen on'
ABERTA='outside closed hours .*screen on'

# Usage: fechado <ranges>: the store's closed hours, the rest of the file as it was.
fechado()
{
    dentro sh -c "touch /etc/vitrix/atualizacao.conf && sed -i '/^FECHADO=/d' /etc/vitrix/atualizacao.conf &&
        echo 'FECHADO=\"$1\"' >>/etc/vitrix/atualizacao.conf"
}

# Usage: hora <offset for date -d>: the container's time of day so far from now, HH:MM.
hora()
{
    dentro date -d "$1" +%H:%M
}

# The PNG images where the kiosk user can write (the session's own files change there all the time):
# vitrix-tela must leave none.
imagens_do_quiosque()
{
    dentro find "/run/user/$UID_VITRIX" /var/lib/vitrix /tmp /var/tmp /dev/shm -xdev -type f \
        -exec sh -c 'for f; do [ "$(head -c 4 "$f" | od -An -tx1 | tr -d " ")" = 89504e47 ] && echo "$f"; done' sh {} + \
        2>/dev/null | sort || true
}

passo "building the package, a Debian 12 root, booting it, installing the package with its recommendations"
conteiner_pacote "$1"
inicio=$SECONDS
conteiner_raiz
registrar_tempo "Debian 12 root ready (cache or debootstrap)" "$((SECONDS - inicio)) s"
iniciar_conteiner
conteiner_instalar
conteiner_loja_demo "$2"
conteiner_sem_tela
mapfile -t produtos < <(grep -E '^[0-9]{13} .* [0-9]+\.[0-9]{2}$' "$E2E_TEMP/demo/relatorio.txt" | head -n 2)
((${#produtos[@]} == 2)) || falhar "the demo store should have two products with prices: ${produtos[*]}"

passo "vitrix-tela: the waiting screen, as root over SSH would take it"
dentro timeout 150 systemctl start "$UNIDADE" || falhar "systemctl start did not end with the unit active: $(propriedade ActiveState)"
inicio=$(date +%s%N)
esperar_texto aguardando 'Passeoproduto' 20
registrar_tempo "start to the waiting screen read through vitrix-tela" "$((($(date +%s%N) - inicio) / 1000000)) ms"
antes=$(imagens_do_quiosque)
nome=$(como_root vitrix-tela 2>"$E2E_TEMP/vitrix-tela.err") || falhar "vitrix-tela without a file failed: $(cat "$E2E_TEMP/vitrix-tela.err")"
[[ "$nome" =~ ^vitrix-tela-[0-9]{8}-[0-9]{6}\.png$ && -f "$TROCA/$nome" ]] ||
    falhar "vitrix-tela without a file should save a timestamped PNG in the current folder and name it, it said \"$nome\": $(ls "$TROCA")"
[[ "$(dentro stat -c '%U' "/troca/$nome")" == root ]] || falhar "root's screenshot should be root's: $(dentro stat -c '%U' "/troca/$nome")"
como_root vitrix-tela - >"$E2E_TEMP/saida.png" 2>"$E2E_TEMP/vitrix-tela.err" || falhar "vitrix-tela - failed: $(cat "$E2E_TEMP/vitrix-tela.err")"
for imagem in "$TROCA/$nome" "$E2E_TEMP/saida.png"; do
    cp "$imagem" "$E2E_ARTEFATOS/$E2E_NOME-$(basename "$imagem")"
    [[ "$(identify -format '%m %w' "$imagem" 2>&1)" =~ ^PNG\ [1-9][0-9]{2,} ]] ||
        falhar "$imagem should be a screen-sized PNG: $(identify "$imagem" 2>&1)"
    texto_contem "$(ocr "$imagem")" 'Passeoproduto' || falhar "OCR did not read the waiting screen in $imagem: $(cat "${imagem%.png}.txt")"
done
depois=$(imagens_do_quiosque)
[[ "$antes" == "$depois" ]] || falhar "vitrix-tela left images where the kiosk user writes: $(diff <(echo "$antes") <(echo "$depois"))"

passo "closed hours now, 12 s without a key: the screen off"
fechado "$(hora '-1 hour')-$(hora '+1 hour')"
mkdir -p "$RAIZ/etc/systemd/system/$UNIDADE.d"
printf '[Service]\nEnvironment=VITRIX_REPOUSO_OCIOSO=12 VITRIX_REPOUSO_INTERVALO=1\n' \
    >"$RAIZ/etc/systemd/system/$UNIDADE.d/repouso.conf"
dentro systemctl daemon-reload
inicio=$(date +%s%N)
dentro timeout 150 systemctl restart "$UNIDADE" || falhar "systemctl restart did not end with the unit active: $(propriedade ActiveState)"
esperar_repouso "$APAGADA" 1 40 "in closed hours after 12 s without a key"
registrar_tempo "restart to the screen off (12 s without a key)" "$((($(date +%s%N) - inicio) / 1000000)) ms"

passo "a scan in closed hours: the screen on, the scan read whole, off again 12 s later"
codigo=${produtos[0]%% *} preco=${produtos[0]##* }
inicio=$(date +%s%N)
digitar "$codigo" -k Return
esperar_repouso "$TECLA" 1 5 "at a key"
registrar_tempo "the scan's keys to the screen on" "$((($(date +%s%N) - inicio) / 1000000)) ms"
esperar_texto acordada "(^|[^0-9])${preco/./[.,]}" 10
esperar_repouso "$APAGADA" 2 30 "12 s after the scan, still in closed hours"

passo "outside closed hours: the screen on again, and left on without a key"
fechado "$(hora '+2 hours')-$(hora '+3 hours')"
esperar_repouso "$ABERTA" 1 10 "once the closed hours are over"
digitar -k Shift_L
# Past the idle time once more, its check repeated every second.
limite=$((SECONDS + 20))
while ((SECONDS < limite)); do
    (($(repouso "$APAGADA") == 2)) || falhar "outside closed hours the screen went off after a while without a key"
    sleep 1
done
esperar_texto aberta "(^|[^0-9])${preco/./[.,]}" 10

passo "closing time on an idle screen: off with no key, on at the next scan"
inicio=$(date +%s%N)
fechado "$(hora '-1 minute')-$(hora '+1 hour')"
esperar_repouso "$APAGADA" 3 10 "when the closed hours begin on an idle screen"
registrar_tempo "closed hours begun to the screen off (checked every 1 s)" "$((($(date +%s%N) - inicio) / 1000000)) ms"
codigo=${produtos[1]%% *} preco=${produtos[1]##* }
digitar "$codigo" -k Return
esperar_repouso "$TECLA" 2 5 "at a key"
esperar_texto acordada-de-novo "(^|[^0-9])${preco/./[.,]}" 10

passo "no session: vitrix-tela says so"
dentro systemctl stop "$UNIDADE"
! como_root vitrix-tela parada.png >/dev/null 2>"$E2E_TEMP/vitrix-tela.err" || falhar "vitrix-tela should fail without a kiosk session"
grep -q 'no kiosk session runs' "$E2E_TEMP/vitrix-tela.err" ||
    falhar "vitrix-tela should say no kiosk session runs: $(cat "$E2E_TEMP/vitrix-tela.err")"
[[ ! -e "$TROCA/parada.png" ]] || falhar "a failed vitrix-tela should leave no file"
echo "--- times ---"
cat "$TEMPOS"
