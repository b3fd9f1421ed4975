#!/usr/bin/env bash
# The session's stop, without an X server: a program that quits on SIGTERM is never reported
# as one that did not, however the exit falls between the wait's looks; one that has already
# quit keeps its status and gets no signal; one that ignores SIGTERM is killed and reported.
set -u
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x-session.sh"

failures=0
fail()
{
    echo "FAIL: $*"
    failures=$(( failures + 1 ))
}

# Stops ROUNDS programs that quit at once on SIGTERM; prints one line per wrong stop.
stop_quitting_programs()
{
    local round
    for round in $(seq "$1"); do
        sleep 1000 &
        x_session_app_pid=$!
        if ! x_session_stop_app; then
            echo "round $round: reported as still running ($x_session_app_status)"
        elif [ "$x_session_app_status" != 143 ]; then
            echo "round $round: status $x_session_app_status, not 143"
        fi
    done
}

# Four loops side by side, 800 stops in all: the exit lands at every point of the wait.
for loop in 1 2 3 4; do
    stop_quitting_programs 200 >"${TMPDIR:-/tmp}/x-session-stop.$$.$loop" &
done
wait
for loop in 1 2 3 4; do
    log="${TMPDIR:-/tmp}/x-session-stop.$$.$loop"
    [ -s "$log" ] && fail "quitting programs, loop $loop: $(wc -l <"$log") wrong stops, first: $(head -n 1 "$log")"
    rm -f "$log"
done

# Already gone before the stop: its own status, and nothing left to signal.
sh -c 'exit 3' &
x_session_app_pid=$!
x_session_wait_until 30 x_session_app_gone || fail "sh -c 'exit 3' is still running"
if ! x_session_stop_app; then
    fail "a program that had quit was reported as still running ($x_session_app_status)"
elif [ "$x_session_app_status" != 3 ]; then
    fail "a program that had quit with 3 has status $x_session_app_status"
fi

# Ending during a wait run inside $(...), as the window's wait is: the wait sees it go.
sh -c 'sleep 0.5; exit 3' &
x_session_app_pid=$!
said="$(x_session_wait_until 30 false 2>&1)"
[ "$said" = "the program has exited" ] || fail "a wait inside \$(...) did not see the program end: '$said'"
x_session_stop_app

# Gone and reaped, its number taken by another process (here one that was never this shell's
# child): that process gets no signal.
x_session_app_pid="$(sh -c 'sleep 1000 >/dev/null 2>&1 & echo $!')"
stranger=$x_session_app_pid
x_session_stop_app 2>/dev/null
if kill -0 "$stranger" 2>/dev/null; then
    kill -KILL "$stranger"
else
    fail "the stop signalled a process that was not the program's"
fi

# Deaf to SIGTERM from its first instruction (it inherits the ignored signal): killed when the
# time is up.
x_session_timeout=1
trap '' TERM
sleep 1000 &
x_session_app_pid=$!
trap - TERM
deaf=$x_session_app_pid
if x_session_stop_app; then
    fail "a program that ignores SIGTERM was reported as stopped ($x_session_app_status)"
else
    [ "$x_session_app_status" = killed ] || fail "the deaf program's status is $x_session_app_status, not killed"
    x_session_running "$deaf" && fail "the deaf program is still running"
fi
[ -z "$x_session_app_pid" ] || fail "the stop kept the pid of the program it ended"

[ "$failures" = 0 ] || exit 1
echo "PASS"
