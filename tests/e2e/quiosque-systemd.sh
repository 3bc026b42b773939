#!/usr/bin/env bash
# The kiosk as a store's PC runs it: a Debian 12 machine booted with systemd as PID 1 (systemd-nspawn -b,
# lent this machine's tty0 and tty1), the package built from this build installed with apt-get, a SQLite
# store, and no change to the unit but sway's headless backend (no screen, no input devices here). Checked:
# readiness, a spoken scan on the session's sound server (a null sink), the waiting screen and a price
# (grim + OCR, wtype), no restart over 130 s, the watchdog, a crash and Escape twice each brought back, the
# sandbox's writable places, the health file without and then with the node exporter's folder, a stop
# that leaves nothing, the session up at boot, and purge. The times go
# to <artifacts>/quiosque-systemd-tempos.txt. Root only; skips (77) without the tools.
# Usage: quiosque-systemd.sh <build folder> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/conteiner.sh"

conteiner_preparar quiosque-systemd "$3"

passo "building the package"
conteiner_pacote "$1"

passo "a Debian 12 root (kept between runs in /var/cache/vitrix-testes)"
inicio=$SECONDS
conteiner_raiz
registrar_tempo "Debian 12 root ready (cache or debootstrap)" "$((SECONDS - inicio)) s"

passo "booting it, installing the package"
inicio=$SECONDS
iniciar_conteiner
registrar_tempo "boot to running" "$((SECONDS - inicio)) s"
conteiner_instalar
[[ "$(dentro stat -c '%U %a' /var/lib/vitrix)" == "vitrix 750" ]] ||
    falhar "a first installation should make /var/lib/vitrix the kiosk user's, 0750: $(dentro ls -ld /var/lib/vitrix)"
conteiner_loja_demo "$2"
produto=$PRODUTO
ausente=$AUSENTE
conteiner_sem_tela

passo "systemctl start: active once the station's waiting screen is up"
inicio=$(date +%s%N)
dentro timeout 150 systemctl start "$UNIDADE" || falhar "systemctl start did not end with the unit active: $(propriedade ActiveState)"
ativo=$(date +%s%N)
ativo_s=$SECONDS
registrar_tempo "systemctl start to active (READY=1)" "$(((ativo - inicio) / 1000000)) ms"
[[ "$(propriedade ActiveState)" == active ]] || falhar "the unit should be active: $(propriedade ActiveState)"
sessao_pid=$(propriedade MainPID)
[[ "$(dentro cat /proc/"$sessao_pid"/comm)" == vitrix-sessao ]] ||
    falhar "the unit's main process should be the session's supervisor, is $(dentro cat /proc/"$sessao_pid"/comm)"
dentro loginctl show-user vitrix >/dev/null 2>&1 || falhar "the kiosk user has no login session"
esperar_texto aguardando 'Passeoproduto' 20

passo "a scan: its price on the screen, its sentence on the session's sound server"
dentro pkill -x parec 2>/dev/null || true
como_vitrix parec -d pia-nula.monitor --format=s16le --rate=22050 --channels=1 --raw /troca/som.raw \
    >"$E2E_TEMP/parec.log" 2>&1 &
gravador=$!
sleep 1
codigo=${produto%% *} preco=${produto##* }
digitar "$codigo" -k Return
esperar_texto preco "(^|[^0-9])${preco/./[.,]}" 10
sleep 5
dentro pkill -INT -x parec || true
wait "$gravador" 2>/dev/null || true
# Samples louder than a whisper, at 22050 a second: speech lasts well over a second.
ouvidas=$(od -An -v -td2 -w2 "$TROCA/som.raw" 2>/dev/null | awk '$1 > 300 || $1 < -300 { n++ } END { print n + 0 }')
cp "$TROCA/som.raw" "$E2E_ARTEFATOS/$E2E_NOME-som.raw" 2>/dev/null || true
registrar_tempo "speech heard on the null sink" "$((ouvidas * 1000 / 22050)) ms of sound"
((ouvidas > 22050 / 2)) || falhar "the scan's sentence was not heard on the session's sound server: $(cat "$E2E_TEMP/parec.log")"
digitar "$ausente" -k Return
esperar_texto mensagem "${ausente}.*localizado" 6 ocr_vermelho

passo "the sandbox: written only where docs/QUIOSQUE.md says"
# As root in the station's mount namespace: only the mounts say no.
pid_dentro=$(awk '/^NSpid:/ { print $NF }' /proc/"$(estacao)"/status)
for lugar in "/run/user/$UID_VITRIX" /var/lib/vitrix /etc/xdg/VELMOR /tmp /var/tmp /dev/shm; do
    dentro nsenter -t "$pid_dentro" -m sh -c "touch '$lugar/.escrita' && rm '$lugar/.escrita'" 2>/dev/null ||
        falhar "the session should be able to write $lugar"
done
for lugar in /run /run/lock /run/systemd /etc /usr /var /var/lib /srv /opt; do
    ! dentro nsenter -t "$pid_dentro" -m sh -c "touch '$lugar/.escrita'" 2>/dev/null ||
        falhar "inside the sandbox $lugar is writable"
done
# /home and /root are empty file systems of the sandbox's own (root's home has its files outside).
[[ -z "$(dentro nsenter -t "$pid_dentro" -m ls -A /home /root | grep -v ':$' | grep .)" ]] ||
    falhar "inside the sandbox /home and /root should be empty: $(dentro nsenter -t "$pid_dentro" -m ls -A /home /root)"
seguranca=$(dentro systemd-analyze security "$UNIDADE" 2>&1 | grep -oE 'Overall exposure level for [^:]*: [0-9.]+' |
    grep -oE '[0-9.]+$')
registrar_tempo "systemd-analyze security (live)" "$seguranca"
awk -v n="$seguranca" 'BEGIN { exit !(n != "" && n <= 3.0) }' || falhar "systemd-analyze security rates the unit ${seguranca:-?}, above 3.0"

passo "no node exporter on the machine: the session runs all the same, the station says once it cannot write"
# The unit's sandbox names the exporter's folder, which does not exist yet.
avisos=$(dentro journalctl -b -t vitrix-quiosque --no-pager |
    grep -c 'The health file /var/lib/prometheus/node-exporter/vitrix.prom cannot be written' || true)
[[ "$avisos" == 1 ]] || falhar "the unwritable health file should be said once in the journal, it was $avisos times"

passo "no restart over 130 s"
while ((SECONDS - ativo_s < 130)); do sleep 2; done
[[ "$(propriedade ActiveState) $(propriedade NRestarts) $(propriedade MainPID)" == "active 0 $sessao_pid" ]] ||
    falhar "130 s after start the unit should be active, never restarted, same session: $(propriedade ActiveState), $(propriedade NRestarts) restarts, main pid $(propriedade MainPID)"
registrar_tempo "130 s after start: active, restarts" "$(propriedade NRestarts)"

passo "a crash: the session starts the station again"
antiga=$(estacao)
inicio=$(date +%s%N)
kill -SEGV "$antiga"
nova=$(esperar_nova_estacao "$antiga" 15)
esperar_texto depois-da-falha 'Passeoproduto' 15
registrar_tempo "crash (SIGSEGV) to the waiting screen again" "$((($(date +%s%N) - inicio) / 1000000)) ms"

passo "Escape twice: back on the waiting screen"
antiga=$nova
inicio=$(date +%s%N)
digitar -k Escape
sleep 0.5
digitar -k Escape
nova=$(esperar_nova_estacao "$antiga" 15)
esperar_texto depois-do-esc 'Passeoproduto' 15
registrar_tempo "Escape twice to the waiting screen again" "$((($(date +%s%N) - inicio) / 1000000)) ms"
[[ "$(propriedade NRestarts)" == 0 ]] || falhar "a station's end inside the session should not restart the unit"

passo "a stopped station: the watchdog kills the session, and it comes back"
inicio=$(date +%s%N)
kill -STOP "$nova"
limite=$((SECONDS + 100))
until [[ "$(propriedade NRestarts)" == 1 && "$(propriedade ActiveState)" == active ]]; do
    ((SECONDS < limite)) || falhar "the watchdog did not restart the session within 100 s: $(propriedade ActiveState), $(propriedade NRestarts) restarts"
    sleep 0.5
done
esperar_nova_estacao "$nova" 20 >/dev/null
esperar_texto depois-do-vigia 'Passeoproduto' 20
registrar_tempo "stopped station to the waiting screen again (watchdog 60 s)" "$((($(date +%s%N) - inicio) / 1000000)) ms"
dentro journalctl -b -u "$UNIDADE" --no-pager | grep -q 'Watchdog timeout' ||
    falhar "the journal should say the watchdog ended the session"
[[ ! -e /proc/$nova ]] || falhar "the stopped station is still there after the watchdog: $(cat /proc/"$nova"/status 2>&1 | head -n 8 | tr '\n' ' ')"

passo "systemctl stop: no process of the session is left"
inicio=$(date +%s%N)
dentro systemctl stop "$UNIDADE"
registrar_tempo "systemctl stop" "$((($(date +%s%N) - inicio) / 1000000)) ms"
sleep 1
restos=$(dentro ps -u vitrix -o pid=,comm= | grep -vE ' (systemd|\(sd-pam\)|pipewire|pipewire-pulse|wireplumber|dbus-daemon)$' || true)
[[ -z "$restos" ]] || falhar "processes of the session are left after the stop: $restos"
[[ -z "$(estacao)" ]] || falhar "a station is left after the stop"

passo "enabled, the machine rebooted: the session is up, getty on tty1 is not"
dentro systemctl enable "$UNIDADE" >/dev/null 2>&1
# The exporter's textfile folder as its package makes it, opened to the kiosk user as docs/MONITORAMENTO.md
# says: the health file is written there from the session's next start.
dentro install -d -m 0755 /var/lib/prometheus/node-exporter
dentro dpkg-statoverride --update --add root vitrix 0775 /var/lib/prometheus/node-exporter
desligar_conteiner
inicio=$(date +%s%N)
iniciar_conteiner
limite=$((SECONDS + 60))
until [[ "$(propriedade ActiveState)" == active ]]; do
    ((SECONDS < limite)) || falhar "the enabled session was not active 60 s after boot: $(propriedade ActiveState)"
    sleep 0.2
done
registrar_tempo "boot to the session active (enabled)" "$((($(date +%s%N) - inicio) / 1000000)) ms"
esperar_texto depois-do-boot 'Passeoproduto' 20
[[ "$(dentro systemctl is-active getty@tty1.service)" != active ]] || falhar "getty@tty1 runs beside the session"
saude="$RAIZ/var/lib/prometheus/node-exporter/vitrix.prom"
limite=$((SECONDS + 15))
until grep -qx 'vitrix_banco_respondeu 1' "$saude" 2>/dev/null; do
    ((SECONDS < limite)) || falhar "the session wrote no health file in /var/lib/prometheus/node-exporter within 15 s"
    sleep 0.5
done
# Readable by the exporter's own user whatever the unit's umask.
# Its owner by the container's names: this machine may give the kiosk user's uid another name.
[[ "$(dentro stat -c '%U %a' /var/lib/prometheus/node-exporter/vitrix.prom)" == "vitrix 644" ]] ||
    falhar "the health file should be the kiosk user's, 0644: $(dentro stat -c '%U %a' /var/lib/prometheus/node-exporter/vitrix.prom)"
cp "$saude" "$E2E_ARTEFATOS/$E2E_NOME-vitrix.prom"

passo "a velmor.ini the kiosk user cannot read: the box, the reason in the journal, the start still pending"
dentro chmod 0600 /etc/xdg/VELMOR/velmor.ini
dentro systemctl restart --no-block "$UNIDADE"
limite=$((SECONDS + 20))
# The session's lines are the login session scope's, found by their name as docs/QUIOSQUE.md says.
until dentro journalctl -b -t vitrix-quiosque --no-pager |
    grep -q 'Application Error: Unable to read /etc/xdg/VELMOR/velmor.ini: Permission denied'; do
    ((SECONDS < limite)) || falhar "no box for the unreadable velmor.ini in the journal within 20 s"
    sleep 0.5
done
esperar_texto ilegivel 'velmor' 10
# Not ready, so the unit waits for its start time-out (120 s) and then starts the session again.
[[ "$(propriedade ActiveState)" == activating ]] ||
    falhar "with the station's box up the unit should still be starting, is $(propriedade ActiveState)"
dentro chmod 0640 /etc/xdg/VELMOR/velmor.ini

passo "purge"
dentro env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q vitrix >"$E2E_TEMP/purge.log" 2>&1 ||
    falhar "apt-get purge failed: $(tail -n 20 "$E2E_TEMP/purge.log")"
[[ -z "$(estacao)" ]] || falhar "a station is left after purge"
[[ -z "$(dentro find /etc/systemd/system -name "$UNIDADE" 2>/dev/null)" ]] || falhar "purge left links to the unit"
! dentro test -e /var/lib/vitrix || falhar "purge left /var/lib/vitrix"
dentro getent passwd vitrix >/dev/null || falhar "purge should keep the user vitrix"
echo "--- times ---"
cat "$TEMPOS"
