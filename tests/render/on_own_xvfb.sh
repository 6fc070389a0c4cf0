#!/bin/sh
# Usage: on_own_xvfb.sh COMMAND [ARG...]
# Runs the command on an Xvfb server of its own and exits with its status. "xvfb-run -a" looks for a
# free display number and only then starts the server, so of several started at once some pick the
# same number and fail (7 of 40 here); Xvfb -displayfd takes a free number itself and says which.
set -u
number="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$number" 2>"$number.log" &
server=$!
command=""
stop() {
    [ -z "$command" ] || kill "$command" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -f "$number" "$number.log"
}
trap 'stop; exit 143' TERM INT HUP

# Xvfb writes the number and a newline once it accepts clients.
tries=0
while [ "$(wc -l <"$number")" -eq 0 ]; do
    if ! kill -0 "$server" 2>/dev/null || [ "$tries" -ge 600 ]; then
        echo "on_own_xvfb.sh: Xvfb did not start: $(cat "$number.log")" >&2
        stop
        exit 1
    fi
    tries=$((tries + 1))
    sleep 0.05
done

# In the background, so that a signal to this script (a timeout's, say) ends the command at once.
exec 4<&0
DISPLAY=":$(cat "$number")" "$@" <&4 4<&- &
command=$!
wait "$command"
status=$?
command=""
stop
exit "$status"
