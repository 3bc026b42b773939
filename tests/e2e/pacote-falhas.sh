#!/usr/bin/env bash
# The kiosk session with a station that cannot start, from the Debian package built from this build
# installed with apt-get, on sway's headless backend as the package's user vitrix: a store it cannot reach
# shows its fatal box, says it in the session's log without the database password, and starts again; a
# velmor.ini the kiosk user cannot read has its box name the file and the reason. The package is purged at
# the end, also on failure. Root only; skips (77) without root, without the tools, or when a vitrix package
# is already installed.
# Usage: pacote-falhas.sh <build folder> <artifacts folder>
source "$(dirname "$0")/pacote-comum.sh"

pacote_iniciar pacote-falhas "$2" apt-get dpkg-query cpack dpkg-shlibdeps sway swaymsg wtype grim tesseract convert \
    setpriv
construir_pacote "$1"
instalar_pacote

passo "a station that fails at start shows its box, says it in the journal, and starts again"
falha="$E2E_TEMP/falha"
mkdir -p "$falha/VELMOR"
# Port 1 of the loopback is closed: FreeTDS is refused at once, a fatal start-up error.
printf '%s\r\n' '[SQL Server]' 'Servidor=127.0.0.1,1' 'Banco=loja' 'Login=vitrix' 'Password=Segredo-Do-Teste' \
    'OSAuthent=0' >"$falha/VELMOR/velmor.ini"
chown -R vitrix: "$falha"
iniciar_sessao "$falha"
esperar_texto erro-fatal 'ApplicationError|conn?ect' 60 ocr_ampliado
digitar -k Return
limite=$((SECONDS + 15))
until (($(grep -c '^Application Error: ' "$SESSAO_LOG") >= 2)); do
    kill -0 "$SESSAO_PID" 2>/dev/null || falhar "the kiosk session ended: $(tail -n 20 "$SESSAO_LOG")"
    ((SECONDS < limite)) || falhar "the failing station should show its box again after its restart: $(tail -n 20 "$SESSAO_LOG")"
    sleep 0.2
done
! grep -q 'Segredo-Do-Teste' "$SESSAO_LOG" || falhar "the session's log shows the database password"
encerrar_sessao

passo "a velmor.ini the kiosk user cannot read: the box names it and the reason"
ilegivel="$E2E_TEMP/ilegivel"
mkdir -p "$ilegivel/VELMOR"
cp "$falha/VELMOR/velmor.ini" "$ilegivel/VELMOR/velmor.ini"
chown root:root "$ilegivel/VELMOR/velmor.ini"
chmod 0600 "$ilegivel/VELMOR/velmor.ini"
iniciar_sessao "$ilegivel"
limite=$((SECONDS + 20))
until grep -q "^Application Error: Unable to read $ilegivel/VELMOR/velmor.ini: Permission denied" "$SESSAO_LOG"; do
    ((SECONDS < limite)) || falhar "no box for the unreadable velmor.ini: $(tail -n 20 "$SESSAO_LOG")"
    sleep 0.2
done
encerrar_sessao
