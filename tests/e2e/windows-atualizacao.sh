#!/usr/bin/env bash
# The silent upgrade under Wine. An older version (the same files packed again by makensis as 0.9, their
# times set back to 2001) is installed as a kiosk (/S /QUIOSQUE), its supervisor running the station on the
# demo store; the current installer /S, with no option, over it: the same folder, velmor.ini and conexoes.ini
# byte for byte, the kiosk mode kept, the new version in the uninstall key, the old supervisor and station
# gone, and a new supervisor from the new vitrix-quiosque.exe running a new station from the new vitrix.exe,
# on its waiting screen. An installation from before the mode was recorded: its mode read off the Startup
# shortcut, its supervisor and station ended. The same version with /INICIAR over the running kiosk: the mode
# changed, the station back under the unwatched supervisor, which ends with it (Escape twice). The times go
# to <artifacts>/windows-atualizacao-tempos.txt.
# Usage: windows-atualizacao.sh <vitrix-<version>-setup.exe> <the installer's files> <vitrix.nsi> <makensis>
#        <vitrix_demo.exe> <Qt's qoffscreen.dll> <artifacts folder>
source "$(dirname "$0")/wine.sh"
exigir_wine
# The supervisor never ends by itself: whatever ends the test, the prefix's processes go with it.
wine_iniciar windows-atualizacao "$7"
localidade_vitrix
export LC_ALL=$LOCALIDADE_VITRIX
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset WINEPATH QT_PLUGIN_PATH

versao=$(basename "$1")
versao=${versao#vitrix-}
versao=${versao%-setup.exe}
c="$WINEPREFIX/drive_c"
instalada="$c/Program Files/Vitrix"
velmor="$c/ProgramData/VELMOR"
inicio_sessao="$c/ProgramData/Microsoft/Windows/Start Menu/Programs/StartUp/Vitrix.lnk"
chave='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vitrix'
TEMPOS="$E2E_ARTEFATOS/$E2E_NOME-tempos.txt"
: >"$TEMPOS"

valor_chave()
{
    wine reg query "$chave" /v "$1" 2>/dev/null | tr -d '\r' | awk -v nome="$1" '$1 == nome { print $3 }'
}

# Usage: exigir_chave <value name> <expected>
exigir_chave()
{
    local valor
    valor=$(valor_chave "$1")
    [[ "$valor" == "$2" ]] || falhar "the uninstall key's $1 is \"$valor\", expected \"$2\""
}

# Usage: atalho_contem <text>; the shortcut keeps its target and arguments in UTF-16, at either alignment.
atalho_contem()
{
    { iconv -f UTF-16LE -t UTF-8 -c "$inicio_sessao"; tail -c +2 "$inicio_sessao" | iconv -f UTF-16LE -t UTF-8 -c; } \
        2>/dev/null | grep -aqF -- "$1"
}

# Usage: processos <extended regex of the Windows command line>; the pids of this prefix's live processes only
# (other Wine tests may run beside this one).
processos()
{
    local pid
    for pid in $(pgrep -f -- "$1"); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && echo "$pid"
    done
    return 0
}
supervisores() { processos '\\Vitrix\\vitrix-quiosque\.exe( /UMAVEZ)?$'; }
estacoes() { processos '\\Vitrix\\vitrix\.exe$'; }

# Usage: roda_arquivo <pid> <file>; true when the process maps that very file (its inode, under that name).
roda_arquivo()
{
    local arquivo
    arquivo=$(realpath "$2")
    awk -v no="$(stat -c %i "$arquivo")" -v caminho="$arquivo" \
        '$5 == no && substr($0, length($0) - length(caminho) + 1) == caminho { achou = 1 } END { exit !achou }' \
        "/proc/$1/maps" 2>/dev/null
}

# Usage: iniciar_supervisor; as the logon starts it, with its lines and events in SUPERVISOR_LOG. The station
# and the supervisors that follow it write there too.
iniciar_supervisor()
{
    SUPERVISOR_LOG="$E2E_TEMP/supervisor-$(date +%s%N).log"
    VITRIX_LOG=$SUPERVISOR_LOG
    (cd "$E2E_TEMP" && WINEDEBUG=-all,+eventlog exec wine 'C:\Program Files\Vitrix\vitrix-quiosque.exe') \
        >"$SUPERVISOR_LOG" 2>&1 &
    VITRIX_PID=$!
}

# Usage: esperar_estacao <label> <pid to differ from, or ""> <seconds>; a station of this prefix running the
# installed vitrix.exe, under a supervisor running the installed vitrix-quiosque.exe, on its waiting screen.
# Sets JANELA, ESTACAO and SUPERVISOR.
esperar_estacao()
{
    local limite=$((SECONDS + $3)) pid
    while true; do
        ESTACAO="" SUPERVISOR="" JANELA=""
        for pid in $(estacoes); do
            if [[ "$pid" != "$2" ]] && roda_arquivo "$pid" "$instalada/vitrix.exe"; then ESTACAO=$pid; fi
        done
        for pid in $(supervisores); do
            if roda_arquivo "$pid" "$instalada/vitrix-quiosque.exe"; then SUPERVISOR=$pid; fi
        done
        [[ -z "$ESTACAO" ]] || JANELA=$(janela_da_estacao "$ESTACAO" || true)
        [[ -n "$ESTACAO" && -n "$SUPERVISOR" && -n "$JANELA" ]] && break
        ((SECONDS < limite)) || falhar "$1: no new station under the installed supervisor within $3 s (stations: $(estacoes | xargs), supervisors: $(supervisores | xargs), windows: $(janelas_visiveis)): $(tail -n 5 "$SUPERVISOR_LOG")"
        sleep 0.2
    done
    esperar_texto "$1" 'Passeoproduto' 30
}

# Usage: esperar_nenhum <what> <seconds>; no supervisor and no station of this prefix left.
esperar_nenhum()
{
    local limite=$((SECONDS + $2))
    until [[ -z "$(supervisores)$(estacoes)" ]]; do
        ((SECONDS < limite)) || falhar "$1: still running $2 s later: supervisors $(supervisores | xargs), stations $(estacoes | xargs)"
        sleep 0.2
    done
}

# Usage: exigir_linha <extended regex>; a line of the supervisors' (on stderr or Wine's eventlog channel).
exigir_linha()
{
    grep -qE -- "$1" "$SUPERVISOR_LOG" || falhar "the supervisor said nothing like /$1/: $(tail -n 8 "$SUPERVISOR_LOG")"
}

# Usage: exigir_configuracao_intacta; velmor.ini and conexoes.ini as they were, and nothing else there.
exigir_configuracao_intacta()
{
    local arquivo
    for arquivo in velmor.ini conexoes.ini; do
        cmp -s "$E2E_TEMP/configuracao/$arquivo" "$velmor/$arquivo" || falhar "the upgrade changed $arquivo"
    done
    [[ "$(ls -A "$velmor")" == "$(ls -A "$E2E_TEMP/configuracao")" ]] ||
        falhar "C:\\ProgramData\\VELMOR holds $(cd "$velmor" && echo *), expected velmor.ini and conexoes.ini only"
}

milissegundos_desde() { echo $((($(date +%s%N) - $1) / 1000000)); }

# Usage: mesma_hora <file> <file>; the installer keeps a file's time to the even second below.
mesma_hora()
{
    local diferenca=$(($(stat -c %Y "$1") - $(stat -c %Y "$2")))
    ((diferenca >= -2 && diferenca <= 2))
}

passo "Wine prefix"
preparar_prefixo

passo "an older version: the same files as 0.9, their times in 2001"
cp -r "$2" "$E2E_TEMP/arquivos-0.9"
find "$E2E_TEMP/arquivos-0.9" -exec touch -h -d '2001-01-01 12:00' {} +
# zlib instead of the release's solid lzma: a quarter of the time, and the same files.
"$4" -V1 '-XSetCompressor /FINAL zlib' -DVERSAO=0.9 "-DORIGEM=$E2E_TEMP/arquivos-0.9" \
    "-DSAIDA=$E2E_TEMP/vitrix-0.9-setup.exe" "$3" || falhar "makensis could not pack the older version"

passo "0.9 installed silently as a kiosk"
wine "$E2E_TEMP/vitrix-0.9-setup.exe" /S /QUIOSQUE || falhar "the 0.9 installer ended with exit code $?"
exigir_chave DisplayVersion 0.9
exigir_chave Modo quiosque
mesma_hora "$instalada/vitrix.exe" "$E2E_TEMP/arquivos-0.9/vitrix.exe" ||
    falhar "the installed vitrix.exe does not have the 0.9 file's time"

passo "the demo store"
mkdir -p "$E2E_TEMP/demo-bin"
cp -r "$instalada/." "$E2E_TEMP/demo-bin/"
cp "$5" "$E2E_TEMP/demo-bin/"
cp "$6" "$E2E_TEMP/demo-bin/platforms/"
wine "$E2E_TEMP/demo-bin/$(basename "$5")" "Z:${E2E_TEMP//\//\\}\\demo" >/dev/null 2>"$E2E_TEMP/demo.err" ||
    falhar "vitrix_demo.exe failed: $(cat "$E2E_TEMP/demo.err")"
mkdir -p "$velmor" "$E2E_TEMP/configuracao"
cp "$E2E_TEMP/demo/VELMOR/velmor.ini" "$E2E_TEMP/demo/VELMOR/conexoes.ini" "$velmor/"
definir_chave_ini "$velmor/velmor.ini" Espera 600
cp -p "$velmor/velmor.ini" "$velmor/conexoes.ini" "$E2E_TEMP/configuracao/"

passo "the 0.9 supervisor runs the station"
iniciar_supervisor
esperar_estacao antes "" 90
estacao_antiga=$ESTACAO supervisor_antigo=$SUPERVISOR

passo "the $versao installer /S over it, with no option"
inicio=$(date +%s%N)
wine "$1" /S || falhar "the $versao installer ended with exit code $?"
printf 'kiosk 0.9 -> %s: the installer %5d ms\n' "$versao" "$(milissegundos_desde "$inicio")" | tee -a "$TEMPOS"
exigir_chave DisplayVersion "$versao"
exigir_chave Modo quiosque
atalho_contem 'vitrix-quiosque.exe' || falhar "the Startup shortcut no longer starts the supervisor"
! atalho_contem '/UMAVEZ' || falhar "the kiosk's Startup shortcut starts the supervisor unwatched (/UMAVEZ)"
exigir_configuracao_intacta
for arquivo in vitrix.exe vitrix-quiosque.exe Qt6Core.dll platforms/qwindows.dll espeak-ng-data/phondata; do
    mesma_hora "$instalada/$arquivo" "$2/$arquivo" ||
        falhar "the upgrade did not replace $arquivo: $(stat -c %y "$instalada/$arquivo")"
done
# The installer replaced vitrix.exe, so its station had gone before it returned.
! estacoes | grep -qx "$estacao_antiga" || falhar "the 0.9 station (pid $estacao_antiga) still runs"
esperar_estacao depois "$estacao_antiga" 60
[[ "$SUPERVISOR" != "$supervisor_antigo" ]] || falhar "the 0.9 supervisor runs the new station"
limite=$((SECONDS + 10))
while supervisores | grep -qx "$supervisor_antigo"; do
    ((SECONDS < limite)) || falhar "the 0.9 supervisor (pid $supervisor_antigo) still runs 10 s after its successor"
    sleep 0.2
done
printf 'kiosk 0.9 -> %s: from the installer start to the new waiting screen read %5d ms\n' "$versao" \
    "$(milissegundos_desde "$inicio")" | tee -a "$TEMPOS"
exigir_linha 'vitrix-quiosque: an update is being installed; closed the station'
exigir_linha 'vitrix-quiosque: the update is over; started the version installed'
for pid in $(processos '.'); do
    ! grep -q 'vitrix-quiosque\.antigo$' "/proc/$pid/maps" 2>/dev/null || falhar "pid $pid still runs the old supervisor's file"
done

passo "an installation from before the mode was recorded: its mode from the shortcut, its processes ended"
wine reg delete "$chave" /v Modo /f >/dev/null 2>&1 || falhar "could not delete the uninstall key's Modo"
inicio=$(date +%s%N)
wine "$1" /S || falhar "the $versao installer over an unrecorded mode ended with exit code $?"
printf 'kiosk, mode not recorded -> %s: the installer %5d ms\n' "$versao" "$(milissegundos_desde "$inicio")" |
    tee -a "$TEMPOS"
exigir_chave Modo quiosque
atalho_contem 'vitrix-quiosque.exe' || falhar "the kiosk mode read off the shortcut was not kept"
# Its supervisor would have started its station again: both ended, and the new version waits for the logon.
esperar_nenhum "the supervisor and station from before the event" 10
[[ ! -e "$instalada/vitrix-quiosque.antigo" ]] || falhar "the old supervisor's file renamed aside was not deleted"
exigir_configuracao_intacta

passo "the same version with /INICIAR over the running kiosk"
iniciar_supervisor
esperar_estacao quiosque "" 90
estacao_antiga=$ESTACAO
inicio=$(date +%s%N)
wine "$1" /S /INICIAR || falhar "the $versao installer /INICIAR ended with exit code $?"
exigir_chave DisplayVersion "$versao"
exigir_chave Modo iniciar
atalho_contem '/UMAVEZ' || falhar "the Startup shortcut should start the supervisor unwatched (/UMAVEZ)"
exigir_configuracao_intacta
esperar_estacao iniciar "$estacao_antiga" 60
processos '\\Vitrix\\vitrix-quiosque\.exe /UMAVEZ$' | grep -qx "$SUPERVISOR" ||
    falhar "the station came back under a supervisor not started as the Startup shortcut says"
printf 'kiosk -> station at logon, %s over itself: to the waiting screen read %5d ms\n' "$versao" \
    "$(milissegundos_desde "$inicio")" | tee -a "$TEMPOS"

passo "Escape twice: the station ends, and the unwatched supervisor with it"
focar_janela_wine "$JANELA"
sair_com_escape "$JANELA"
esperar_nenhum "after Escape twice under /UMAVEZ" 20
cat "$TEMPOS"
passo "passed"
