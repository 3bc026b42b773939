#!/usr/bin/env bash
# The station's updates from its ring, on a Debian 12 machine booted with systemd as PID 1: the package
# built from this build installed as v1, a signed repository made here with tools/repositorio.sh (rings
# canario and estavel, read by the container as a file:/ source), v2 and v3 repacked from v1 (v3's station
# never gets ready). Checked: the ring decides (v2 only in canario leaves a station on estavel as it is);
# v2 is downloaded but not installed while a list is on the screen, then installed once the station has
# stood OCIOSO seconds on its waiting screen, the session restarted on it, its check taken up again by the
# next run after a stop, the health file saying so; v3 is installed, never reaches its waiting screen, and
# within PRAZO v2 is back and held, said in the journal and the health file; the example alerts fire on
# those very health files (promtool); unheld and moved to canario, the station stays on canario's version.
# The times go to <artifacts>/quiosque-atualizacao-tempos.txt: one update's and one rollback's timeline.
# Root only; skips (77) without the tools.
# Usage: quiosque-atualizacao.sh <build folder> <vitrix_demo> <artifacts folder>
source "$(dirname "$0")/conteiner.sh"

projeto=$(cd "$(dirname "$0")/../.." && pwd)
ATUALIZADOR=vitrix-atualizacao.service
# Short times for the test; ESTAVEL is over the unit's 60 s watchdog, as the updater wants.
OCIOSO=20
PRAZO=60
ESTAVEL=70
ESPERA=40

conteiner_preparar quiosque-atualizacao "$3" reprepro gpg promtool

# The updater's journal goes with a failure's report.
falhar()
{
    if [[ -n "$LIDER" ]]; then
        dentro journalctl -b --no-pager -u "$ATUALIZADOR" >"$E2E_ARTEFATOS/$E2E_NOME-atualizador.txt" 2>&1 || true
        echo "--- the updater's journal (all in $E2E_ARTEFATOS/$E2E_NOME-atualizador.txt) ---" >&2
        tail -n 30 "$E2E_ARTEFATOS/$E2E_NOME-atualizador.txt" >&2
    fi
    echo "FAILED ($E2E_NOME): $*" >&2
    exit 1
}

agora()
{
    date +%s.%N
}

# Usage: segundos_entre <epoch> <epoch>: the second minus the first, to a tenth.
segundos_entre()
{
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f s", b - a }'
}

# Usage: linha_do_diario <extended regex> <since, epoch s>: the epoch of the updater's first line since then
# that matches; empty when none.
linha_do_diario()
{
    dentro journalctl --no-pager -o short-unix -t vitrix-atualizacao --since "@${2%.*}" 2>/dev/null |
        grep -E -m1 -- "$1" | awk '{ print $1 }' || true
}

# Usage: esperar_diario <extended regex> <since, epoch s> <seconds>: prints the line's epoch.
esperar_diario()
{
    local limite=$((SECONDS + $3)) instante
    until instante=$(linha_do_diario "$1" "$2") && [[ -n "$instante" ]]; do
        ((SECONDS < limite)) || falhar "the updater did not say /$1/ within $3 s"
        sleep 1
    done
    echo "$instante"
}

versao_dentro()
{
    dentro dpkg-query -W -f="\${Version}" vitrix
}

saude_atualizacao()
{
    cat "$RAIZ/var/lib/prometheus/node-exporter/vitrix-atualizacao.prom" 2>/dev/null || true
}

# Usage: exigir_saude <label> <exact line>...: each line in the updater's health file.
exigir_saude()
{
    local rotulo=$1 linha conteudo
    shift
    conteudo=$(saude_atualizacao)
    for linha in "$@"; do
        grep -qxF -- "$linha" <<<"$conteudo" ||
            falhar "$rotulo: the health file should have '$linha'; it has: $(grep -v '^#' <<<"$conteudo" | tr '\n' ';')"
    done
}

configurar_atualizacao()
{
    printf 'REPOSITORIO=file:/troca/repositorio/publico\nANEL=%s\nOCIOSO=%s\nPRAZO=%s\nESTAVEL=%s\n' \
        "$1" "$OCIOSO" "$PRAZO" "$ESTAVEL" >"$TROCA/atualizacao.conf"
    dentro install -m 0644 /troca/atualizacao.conf /etc/vitrix/atualizacao.conf
}

# Usage: reempacotar <version> [quebrada]: v1 with another version; "quebrada", a station that never gets
# ready (no window, no notification). Prints the new .deb.
reempacotar()
{
    local versao=$1 pasta="$E2E_TEMP/reempacotar-$1" deb="$E2E_TEMP/vitrix_$1_amd64.deb"
    dpkg-deb -R "$CONTEINER_DEB" "$pasta"
    sed -i "s/^Version: .*/Version: $versao/" "$pasta/DEBIAN/control"
    if [[ "${2:-}" == quebrada ]]; then
        printf '#!/bin/sh\n# Never ready: no window, no notification.\nexec sleep infinity\n' >"$pasta/usr/bin/vitrix"
        sed -i "s|^[0-9a-f]*  usr/bin/vitrix\$|$(cd "$pasta" && md5sum usr/bin/vitrix)|" "$pasta/DEBIAN/md5sums"
    fi
    dpkg-deb -b "$pasta" "$deb" >/dev/null
    echo "$deb"
}

passo "the package v1, and v2 and v3 repacked from it"
conteiner_pacote "$1"
v1=$(dpkg-deb -f "$CONTEINER_DEB" Version)
v2="$v1+2"
v3="$v1+3"
# The versions as they appear in the journal's lines (1.1+2: the + is no regex's).
r1=${v1//+/\\+} r2=${v2//+/\\+} r3=${v3//+/\\+}
r1=${r1//./\\.} r2=${r2//./\\.} r3=${r3//./\\.}
deb2=$(reempacotar "$v2")
deb3=$(reempacotar "$v3" quebrada)

passo "a signed repository with the rings canario and estavel"
repositorio="$TROCA/repositorio"
bash "$projeto/tools/repositorio.sh" criar "$repositorio" --aneis canario,estavel >"$E2E_TEMP/repositorio.log" 2>&1 ||
    falhar "tools/repositorio.sh criar failed: $(tail -n 20 "$E2E_TEMP/repositorio.log")"
publicar()
{
    bash "$projeto/tools/repositorio.sh" "$@" >>"$E2E_TEMP/repositorio.log" 2>&1 ||
        falhar "tools/repositorio.sh $* failed: $(tail -n 20 "$E2E_TEMP/repositorio.log")"
}

passo "a Debian 12 root, booted, v1 installed from its file, its session up"
inicio=$SECONDS
conteiner_raiz
iniciar_conteiner
registrar_tempo "Debian 12 root ready and booted" "$((SECONDS - inicio)) s"
conteiner_instalar
[[ "$(versao_dentro)" == "$v1" ]] || falhar "v1 should be installed, is $(versao_dentro)"
# The timer is on from the installation; the test starts the updater itself instead.
[[ "$(dentro systemctl is-enabled vitrix-atualizacao.timer) $(dentro systemctl is-active vitrix-atualizacao.timer)" == "enabled active" ]] ||
    falhar "the package should enable and start vitrix-atualizacao.timer: $(dentro systemctl is-enabled vitrix-atualizacao.timer) $(dentro systemctl is-active vitrix-atualizacao.timer)"
dentro systemctl stop vitrix-atualizacao.timer
dentro apt-config dump Unattended-Upgrade::Package-Blacklist | grep -qF '"^vitrix$"' ||
    falhar "unattended-upgrades should be kept off vitrix: $(dentro apt-config dump Unattended-Upgrade::Package-Blacklist)"
# The example settings change nothing: no repository, no updates.
dentro systemctl start "$ATUALIZADOR" || falhar "the updater should end well with updates off"
[[ -n "$(linha_do_diario 'updates are off' 0)" ]] || falhar "the updater should say the updates are off"
conteiner_loja_demo "$2"
definir_chave_ini "$E2E_TEMP/demo/VELMOR/velmor.ini" Espera "$ESPERA"
conteiner_configuracao
conteiner_sem_tela
dentro install -d -m 0755 /var/lib/prometheus/node-exporter
dentro dpkg-statoverride --update --add root vitrix 0775 /var/lib/prometheus/node-exporter
dentro install -m 0644 /troca/repositorio/publico/chave.gpg /etc/vitrix/chave-repositorio.gpg
configurar_atualizacao estavel
dentro timeout 150 systemctl start "$UNIDADE" || falhar "the session did not start: $(propriedade ActiveState)"
esperar_texto v1 'Passeoproduto' 20
[[ "$(propriedade StatusText)" =~ ^espera\ desde\ [0-9]+$ ]] ||
    falhar "the station should say it is on its waiting screen: StatusText '$(propriedade StatusText)'"

passo "v2 only in canario: the station on estavel stays on v1"
publicar publicar "$repositorio" canario "$deb2"
inicio=$(agora)
dentro systemctl start "$ATUALIZADOR" || falhar "the updater failed with estavel empty"
[[ -n "$(linha_do_diario 'ring estavel has no vitrix package' "$inicio")" ]] ||
    falhar "the updater should say estavel has no vitrix"
[[ "$(versao_dentro)" == "$v1" ]] || falhar "with v2 only in canario, estavel's station should stay on v1: $(versao_dentro)"
dentro grep -qx 'Suites: estavel' /etc/apt/sources.list.d/vitrix.sources ||
    falhar "the apt source should name the ring estavel: $(dentro cat /etc/apt/sources.list.d/vitrix.sources)"
exigir_saude "estavel empty" "vitrix_pacote_versao_info{versao=\"$v1\"} 1" "vitrix_atualizacao_retida 0" \
    "vitrix_reversoes_total 0"

passo "v2 promoted to estavel while a list is on the screen: downloaded, not installed until the station is idle"
publicar promover "$repositorio" canario estavel
codigo=${PRODUTO%% *} preco=${PRODUTO##* }
digitar "$codigo" -k Return
esperar_texto lista "(^|[^0-9])${preco/./[.,]}" 10
lida=$(agora)
[[ "$(propriedade StatusText)" == "lista desde "* ]] ||
    falhar "with a list on the screen the station should say so: StatusText '$(propriedade StatusText)'"
estacao_v1=$(estacao)
inicio=$(agora)
dentro systemctl start --no-block "$ATUALIZADOR"
baixada=$(esperar_diario "vitrix $r2 of ring estavel downloaded" "$inicio" 60)
registrar_tempo "v2: updater started to v2 downloaded (apt-get update, download)" "$(segundos_entre "$inicio" "$baixada")"
[[ -f "$RAIZ/var/lib/vitrix-atualizacao/vitrix_${v1}_amd64.deb" ]] ||
    falhar "a copy of v1 should be kept for a rollback (dpkg-repack): $(ls "$RAIZ/var/lib/vitrix-atualizacao/")"
# Until the list clears (Espera), and OCIOSO after: v1 stays, the same station.
limite=$((SECONDS + ESPERA + 30))
until [[ "$(propriedade StatusText)" =~ ^espera\ desde\ ([0-9]+)$ ]]; do
    ((SECONDS < limite)) || falhar "the list did not clear within $((ESPERA + 30)) s: StatusText '$(propriedade StatusText)'"
    [[ "$(versao_dentro)" == "$v1" && "$(estacao)" == "$estacao_v1" ]] ||
        falhar "the update went in while a list was on the screen: $(versao_dentro), station $(estacao) (was $estacao_v1)"
    sleep 1
done
espera_desde=${BASH_REMATCH[1]}
registrar_tempo "v2: the list on the screen until it cleared (Espera $ESPERA s)" "$(segundos_entre "$lida" "$espera_desde")"
instalando=$(esperar_diario "installing vitrix $r2 \\(was $r1\\); the station is idle" "$inicio" $((OCIOSO + 30)))
awk -v i="$instalando" -v e="$espera_desde" -v o="$OCIOSO" 'BEGIN { exit !(i >= e + o) }' ||
    falhar "v2 went in $(segundos_entre "$espera_desde" "$instalando") after the waiting screen came back, before OCIOSO $OCIOSO s"
registrar_tempo "v2: waited for idle (the list, then OCIOSO $OCIOSO s on the waiting screen)" "$(segundos_entre "$baixada" "$instalando")"
reiniciando=$(esperar_diario "restarting the session on vitrix $r2" "$inicio" 60)
registrar_tempo "v2: installed (apt-get install), session restart asked" "$(segundos_entre "$instalando" "$reiniciando")"
estacao_v2=$(esperar_nova_estacao "$estacao_v1" 60)
pronta=$(esperar_diario "vitrix $r2 is on its waiting screen" "$inicio" "$PRAZO")
registrar_tempo "v2: restart to the new station on its waiting screen (ready)" "$(segundos_entre "$reiniciando" "$pronta")"
esperar_texto v2 'Passeoproduto' 20
# A run stopped in the middle of its check (as by a power cut) leaves its state; the next one checks again.
dentro systemctl stop "$ATUALIZADOR"
dentro grep -qx FASE=verificar /var/lib/vitrix-atualizacao/estado ||
    falhar "a check cut short should leave its state: $(dentro cat /var/lib/vitrix-atualizacao/estado 2>&1)"
dentro systemctl start --no-block "$ATUALIZADOR"
retomada=$(esperar_diario "checking vitrix $r2 again, after a run cut short" "$pronta" 30)
registrar_tempo "v2: its check stopped, the next run taking it up again" "$(segundos_entre "$pronta" "$retomada")"
feita=$(esperar_diario "vitrix $r2 is up and stayed up $ESTAVEL s: updated from $r1" "$inicio" $((ESTAVEL + 30)))
registrar_tempo "v2: ready to checked (stayed up ESTAVEL $ESTAVEL s)" "$(segundos_entre "$pronta" "$feita")"
registrar_tempo "v2: the whole update, updater start to checked" "$(segundos_entre "$inicio" "$feita")"
[[ "$(versao_dentro)" == "$v2" ]] || falhar "v2 should be installed: $(versao_dentro)"
[[ "$(estacao)" == "$estacao_v2" ]] || falhar "the v2 station should have stayed the same: $(estacao), was $estacao_v2"
limite=$((SECONDS + 30))
while [[ "$(dentro systemctl is-active "$ATUALIZADOR")" != inactive ]]; do
    ((SECONDS < limite)) || falhar "the updater should have ended after the check: $(dentro systemctl is-active "$ATUALIZADOR")"
    sleep 0.5
done
exigir_saude "after v2" "vitrix_pacote_versao_info{versao=\"$v2\"} 1" "vitrix_anel_versao_info{anel=\"estavel\",versao=\"$v2\"} 1" \
    "vitrix_atualizacao_retida 0" "vitrix_reversoes_total 0"
[[ "$(dentro stat -c '%U %a' /var/lib/prometheus/node-exporter/vitrix-atualizacao.prom)" == "root 644" ]] ||
    falhar "the updater's health file should be root's, 0644: $(dentro stat -c '%U %a' /var/lib/prometheus/node-exporter/vitrix-atualizacao.prom)"
saude_atualizacao >"$E2E_ARTEFATOS/$E2E_NOME-saude-v2.prom"

passo "v3, whose station never gets ready: installed at once, then v2 back and held within PRAZO"
publicar publicar "$repositorio" estavel "$deb3"
inicio=$(agora)
dentro systemctl start --no-block "$ATUALIZADOR"
baixada=$(esperar_diario "vitrix $r3 of ring estavel downloaded" "$inicio" 60)
registrar_tempo "v3: updater started to v3 downloaded" "$(segundos_entre "$inicio" "$baixada")"
instalando=$(esperar_diario "installing vitrix $r3 \\(was $r2\\)" "$inicio" 30)
registrar_tempo "v3: waited for idle (the station idle already)" "$(segundos_entre "$baixada" "$instalando")"
reiniciando=$(esperar_diario "restarting the session on vitrix $r3" "$inicio" 60)
registrar_tempo "v3: installed, session restart asked" "$(segundos_entre "$instalando" "$reiniciando")"
limite=$((SECONDS + 30))
until [[ "$(versao_dentro)" == "$v3" && "$(propriedade ActiveState)" == activating ]]; do
    ((SECONDS < limite)) || falhar "v3 should be installed and its session starting: $(versao_dentro), $(propriedade ActiveState)"
    sleep 0.5
done
revertida=$(esperar_diario "vitrix $r3 did not get ready within $PRAZO s; $r2 put back and held" "$inicio" $((PRAZO + 90)))
registrar_tempo "v3: restart to rolled back (PRAZO $PRAZO s, v2 installed, held)" "$(segundos_entre "$reiniciando" "$revertida")"
de_volta=$(esperar_diario "vitrix $r2 is on its waiting screen again" "$inicio" $((PRAZO + 30)))
registrar_tempo "v3: rolled back to v2 on its waiting screen again" "$(segundos_entre "$revertida" "$de_volta")"
registrar_tempo "v3: the whole rollback, updater start to v2 back" "$(segundos_entre "$inicio" "$de_volta")"
esperar_texto v2-de-volta 'Passeoproduto' 20
[[ "$(versao_dentro)" == "$v2" ]] || falhar "v2 should be back: $(versao_dentro)"
dentro apt-mark showhold | grep -qx vitrix || falhar "vitrix should be held after the rollback: $(dentro apt-mark showhold)"
dentro journalctl -b --no-pager -p warning -t vitrix-atualizacao | grep -qF "vitrix $v3 did not get ready within $PRAZO s; $v2 put back and held" ||
    falhar "the rollback should be in the journal as a warning"
exigir_saude "after the rollback" "vitrix_pacote_versao_info{versao=\"$v2\"} 1" \
    "vitrix_anel_versao_info{anel=\"estavel\",versao=\"$v3\"} 1" "vitrix_atualizacao_retida 1" "vitrix_reversoes_total 1" \
    "vitrix_reversao_info{de=\"$v3\",para=\"$v2\"} 1"
grep -qE '^vitrix_reversao_timestamp_seconds [0-9]+$' <<<"$(saude_atualizacao)" || falhar "the health file should time the rollback"
saude_atualizacao >"$E2E_ARTEFATOS/$E2E_NOME-saude-revertida.prom"
# Held: the next run leaves it.
inicio=$(agora)
dentro systemctl start "$ATUALIZADOR"
[[ -n "$(linha_do_diario "vitrix is held at $r2" "$inicio")" && "$(versao_dentro)" == "$v2" ]] ||
    falhar "a held station should stay on v2 and say so: $(versao_dentro)"

passo "the example alerts on these health files: a rollback at once, behind its ring after a day"
# The v2 health file for 10 minutes, then the rollback's for a day, as the exporter would serve them.
awk -v job=vitrix -v instancia=estacao '
    FNR == 1 { arquivo++ }
    /^[a-z]/ {
        nome = $1; sub(/\{.*/, "", nome)
        rotulos = ($1 ~ /\{/) ? substr($1, index($1, "{") + 1) : "}"
        serie = nome "{job=\"" job "\",instance=\"" instancia "\"" (rotulos == "}" ? "}" : "," rotulos)
        if (!(serie in vista)) { vista[serie] = 1; ordem[++n] = serie }
        valor[serie, arquivo] = $2
    }
    END {
        print "rule_files:\n  - '"$projeto"'/docs/alertas-vitrix.yml\nevaluation_interval: 1m\ntests:\n  - interval: 1m\n    input_series:"
        for (i = 1; i <= n; i++) {
            s = ordem[i]
            antes = ((s, 1) in valor) ? valor[s, 1] "x9" : "_x9"
            depois = ((s, 2) in valor) ? valor[s, 2] "x1500" : "stale"
            gsub(/\047/, "", s)
            print "      - series: \047" s "\047\n        values: \"" antes " " depois "\""
        }
    }' "$E2E_ARTEFATOS/$E2E_NOME-saude-v2.prom" "$E2E_ARTEFATOS/$E2E_NOME-saude-revertida.prom" \
    >"$E2E_TEMP/alertas.teste.yml"
cat >>"$E2E_TEMP/alertas.teste.yml" <<FIM
    alert_rule_test:
      - eval_time: 9m
        alertname: VitrixVersaoRevertida
        exp_alerts: []
      - eval_time: 15m
        alertname: VitrixVersaoRevertida
        exp_alerts:
          - exp_labels: { severity: warning, job: vitrix, instance: estacao, de: "$v3", para: "$v2" }
            exp_annotations:
              summary: "Station estacao put vitrix $v2 back after $v3 did not come up, and holds it"
      - eval_time: 1440m
        alertname: VitrixAtrasadaNoAnel
        exp_alerts: []
      - eval_time: 1460m
        alertname: VitrixAtrasadaNoAnel
        exp_alerts:
          - exp_labels:
              { severity: warning, job: vitrix, instance: estacao, anel: estavel, versao: "$v3", instalada: "$v2" }
            exp_annotations:
              summary: "Station estacao runs vitrix $v2, not ring estavel's $v3, for a day"
FIM
cp "$E2E_TEMP/alertas.teste.yml" "$E2E_ARTEFATOS/$E2E_NOME-alertas.teste.yml"
promtool test rules "$E2E_TEMP/alertas.teste.yml" >"$E2E_TEMP/promtool.log" 2>&1 ||
    falhar "the alerts do not fire on the updater's health files: $(cat "$E2E_TEMP/promtool.log")"

passo "unheld and moved to canario (v2) while estavel holds v3: the ring decides, the station stays on v2"
dentro apt-mark unhold vitrix >/dev/null
configurar_atualizacao canario
inicio=$(agora)
dentro systemctl start "$ATUALIZADOR" || falhar "the updater failed on canario"
[[ -n "$(linha_do_diario "vitrix $r2 is ring canario's version" "$inicio")" ]] ||
    falhar "the updater should find v2 to be canario's version"
[[ "$(versao_dentro)" == "$v2" ]] || falhar "on canario the station should stay on v2: $(versao_dentro)"
dentro grep -qx 'Suites: canario' /etc/apt/sources.list.d/vitrix.sources ||
    falhar "the apt source should follow the setting to canario: $(dentro cat /etc/apt/sources.list.d/vitrix.sources)"
exigir_saude "on canario" "vitrix_anel_versao_info{anel=\"canario\",versao=\"$v2\"} 1" "vitrix_atualizacao_retida 0"

dentro journalctl -b --no-pager -o short-precise -t vitrix-atualizacao >"$E2E_ARTEFATOS/$E2E_NOME-atualizador.txt" 2>&1 || true
echo "--- times ---"
cat "$TEMPOS"
