#!/bin/sh
# The store's closed hours as the kiosk's scripts read them (pacote/horario.sh), under a POSIX shell: which
# times fall in which ranges, across midnight and at the edges, the malformed ones refused, and the setting
# read from its file, with the screen's idle time beside it.
# Usage: horario.sh <pacote/horario.sh>
set -u
. "$1"

falhas=0
falhar()
{
    echo "FAILED: $*" >&2
    falhas=$((falhas + 1))
}

# ranges | time | expected status (0 in, 1 out, 2 malformed)
while IFS='|' read -r faixas hora esperado; do
    codigo=0
    dentro_do_horario "$faixas" "$hora" 2>/dev/null || codigo=$?
    [ "$codigo" = "$esperado" ] || falhar "dentro_do_horario '$faixas' $hora gave $codigo, expected $esperado"
done <<'TABELA'
22:00-07:00|22:00|0
22:00-07:00|23:59|0
22:00-07:00|00:00|0
22:00-07:00|06:59|0
22:00-07:00|07:00|1
22:00-07:00|21:59|1
22:00-07:00|12:00|1
12:00-13:00|12:00|0
12:00-13:00|12:59|0
12:00-13:00|13:00|1
12:00-13:00|11:59|1
22:00-07:00 12:00-13:00|12:30|0
22:00-07:00 12:00-13:00|03:00|0
22:00-07:00 12:00-13:00|08:00|1
22:00-07:00  12:00-13:00|13:30|1
08:00-09:00|08:30|0
08:00-09:59|09:09|0
07:08-07:09|07:08|0
00:00-24:00|00:00|0
00:00-24:00|23:59|0
20:00-24:00|23:59|0
20:00-24:00|00:00|1
08:00-08:00|08:00|1
|03:00|1
22-07|23:00|2
25:00-07:00|23:00|2
22:00-07:60|23:00|2
22:00-7:00|23:00|2
22:00|23:00|2
22:00-07:00-08:00|23:00|2
12:00-13:00 x|12:30|2
12:00–13:00|12:30|2
22:00-07:00|7:00|2
22:00-07:00|24:01|2
TABELA

# Without a time, now: whole days are in, no ranges at all are out.
dentro_do_horario "00:00-24:00" || falhar "now should be within 00:00-24:00"
! dentro_do_horario "" || falhar "now should be outside of no ranges"
mensagem=$(dentro_do_horario "22h-07h" 12:00 2>&1)
case $mensagem in
    *"'22h-07h'"*) ;;
    *) falhar "a malformed range should be named on stderr, got: $mensagem" ;;
esac

# The setting in its file: the last FECHADO= line, quoted or not; nothing without the file or the key.
pasta=$(mktemp -d)
trap 'rm -rf "$pasta"' EXIT
VITRIX_HORARIO_CONF=$pasta/atualizacao.conf
# file contents (\n between lines) | expected reading
while IFS='|' read -r conteudo esperado; do
    printf '%b\n' "$conteudo" >"$VITRIX_HORARIO_CONF"
    lido=$(horario_fechado)
    [ "$lido" = "$esperado" ] || falhar "from '$conteudo' horario_fechado read '$lido', expected '$esperado'"
done <<'TABELA'
FECHADO=22:00-07:00|22:00-07:00
FECHADO="22:00-07:00 12:00-13:00"|22:00-07:00 12:00-13:00
FECHADO='22:00-07:00 12:00-13:00'  |22:00-07:00 12:00-13:00
  FECHADO=22:00-07:00|22:00-07:00
FECHADO="20:00-06:00"\r|20:00-06:00
REPOSITORIO=x\nFECHADO=20:00-06:00\nOUTRA=1|20:00-06:00
FECHADO=20:00-06:00\nFECHADO=21:00-06:00|21:00-06:00
#FECHADO=20:00-06:00|
FECHADOS=20:00-06:00|
FECHADO=|
OUTRA=1|
TABELA
# The screen's idle time in the same file, each key read apart from the other.
# file contents (\n between lines) | expected REPOUSO | expected FECHADO
while IFS='|' read -r conteudo repouso fechado; do
    printf '%b\n' "$conteudo" >"$VITRIX_HORARIO_CONF"
    lido=$(horario_repouso)
    [ "$lido" = "$repouso" ] || falhar "from '$conteudo' horario_repouso read '$lido', expected '$repouso'"
    lido=$(horario_fechado)
    [ "$lido" = "$fechado" ] || falhar "from '$conteudo' horario_fechado read '$lido', expected '$fechado'"
done <<'TABELA'
REPOUSO=10|10|
REPOUSO="600"\r|600|
FECHADO=22:00-07:00\nREPOUSO=30\nOCIOSO=300|30|22:00-07:00
REPOUSO=30\nFECHADO="REPOUSO=5"|30|REPOUSO=5
  REPOUSO='45'|45|
REPOUSO=10\nREPOUSO=20|20|
#REPOUSO=10|
REPOUSOS=10|
OCIOSO=10|
REPOUSO=|
TABELA
rm -f "$VITRIX_HORARIO_CONF"
[ -z "$(horario_fechado)" ] || falhar "without the file horario_fechado should read nothing"
[ -z "$(horario_repouso)" ] || falhar "without the file horario_repouso should read nothing"

[ "$falhas" -eq 0 ] || exit 1
echo "closed hours: all cases pass"
