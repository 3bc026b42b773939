# shellcheck shell=sh
# The store's closed hours, for the kiosk's scripts (sourced, POSIX sh): the screen goes off in them, the
# updater installs in them. The setting is a list of HH:MM-HH:MM ranges, space-separated; a range whose end
# comes before its start runs across midnight (22:00-07:00). The start is in the range, the end is not;
# 00:00-24:00 is the whole day. Beside it, the idle time after which the screen goes off in them.

# The file the setting is read from; VITRIX_HORARIO_CONF names another, for tests.
VITRIX_HORARIO_CONF=${VITRIX_HORARIO_CONF:-/etc/vitrix/atualizacao.conf}

# Usage: horario_valor <KEY>; prints the value of the last KEY=... line of $VITRIX_HORARIO_CONF, quoted or
# not; nothing without the file or the key. The file is read, never sourced: the session's user reads it.
horario_valor()
{
    [ -r "$VITRIX_HORARIO_CONF" ] || return 0
    sed -n "s/^[[:space:]]*$1=//p" "$VITRIX_HORARIO_CONF" | tail -n 1 |
        sed -e 's/\r$//' -e 's/[[:space:]]*$//' -e 's/^"\(.*\)"$/\1/' -e "s/^'\\(.*\\)'\$/\\1/"
}

# Usage: horario_fechado; prints the closed-hours ranges set in $VITRIX_HORARIO_CONF (FECHADO=...).
horario_fechado()
{
    horario_valor FECHADO
}

# Usage: horario_repouso; prints the seconds without a key after which the screen goes off in the closed
# hours, as set in $VITRIX_HORARIO_CONF (REPOUSO=...), unchecked; nothing when unset (the caller's default).
horario_repouso()
{
    horario_valor REPOUSO
}

# Usage: horario_minutos HH:MM; prints the minutes since midnight (24:00 is 1440); false if malformed.
horario_minutos()
{
    case $1 in
        [01][0-9]:[0-5][0-9] | 2[0-3]:[0-5][0-9] | 24:00) ;;
        *) return 1 ;;
    esac
    # One leading zero dropped: 08 is not octal to the shell's arithmetic.
    set -- "${1%%:*}" "${1##*:}"
    echo $((${1#0} * 60 + ${2#0}))
}

# Usage: dentro_do_horario <ranges> [HH:MM]; true (0) if the time, now by default, is in one of the
# ranges; 1 if not (no ranges at all included); 2 if a range is malformed, said on stderr.
dentro_do_horario()
{
    _agora=${2:-$(date +%H:%M)}
    _minuto=$(horario_minutos "$_agora") || { echo "vitrix: malformed time '$_agora'" >&2; return 2; }
    _dentro=1
    for _faixa in $1; do
        case $_faixa in
            ?????-?????) _inicio=$(horario_minutos "${_faixa%-*}") && _fim=$(horario_minutos "${_faixa#*-}") ;;
            *) false ;;
        esac || {
            echo "vitrix: malformed closed-hours range '$_faixa' (HH:MM-HH:MM)" >&2
            return 2
        }
        if [ "$_inicio" -le "$_fim" ]; then
            [ "$_minuto" -ge "$_inicio" ] && [ "$_minuto" -lt "$_fim" ] && _dentro=0
        else
            { [ "$_minuto" -ge "$_inicio" ] || [ "$_minuto" -lt "$_fim" ]; } && _dentro=0
        fi
    done
    return $_dentro
}
