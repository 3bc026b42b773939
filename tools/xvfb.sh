# shellcheck shell=bash
# The Xvfb start shared by the X end-to-end tests, the Windows tests under Wine and the benchmarks.
#
# Xvfb picks a free display itself (-displayfd) and writes its number and then a newline in two writes, so
# the number is whole only once the newline is there. -noreset: otherwise the server resets whenever its
# last client leaves and drops a connection still being set up, so a program starting just as a poll
# (xdotool) ends would fail with "could not connect to display".

# Usage: iniciar_xvfb <width>x<height> <folder>; Xvfb's output goes to <folder>/xvfb.log. Sets XVFB_PID at
# once (for the caller's clean-up, also after a failure) and XVFB_TELA (":N") once the server accepts
# clients. Returns 1, saying why on stderr, if Xvfb ends or gives no display within 20 s.
iniciar_xvfb()
{
    local arquivo="$2/display" fd limite=$((SECONDS + 20))
    : >"$arquivo"
    exec {fd}>"$arquivo"
    Xvfb -displayfd "$fd" -screen 0 "${1}x24" -nolisten tcp -noreset >"$2/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec {fd}>&-
    until [[ -s "$arquivo" && -z "$(tail -c1 "$arquivo")" ]]; do
        if ! kill -0 "$XVFB_PID" 2>/dev/null; then
            echo "Xvfb ended at start: $(cat "$2/xvfb.log")" >&2
            return 1
        fi
        if ((SECONDS >= limite)); then
            echo "Xvfb gave no display number within 20 s" >&2
            return 1
        fi
        sleep 0.05
    done
    # shellcheck disable=SC2034 # read by the caller
    XVFB_TELA=":$(head -n1 "$arquivo" | tr -dc '0-9')"
}
