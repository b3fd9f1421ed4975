#!/usr/bin/env bash
# Starts the standalone synth on a virtual display, waits for its window, asks it to
# terminate and expects a clean exit within five seconds.
set -u
app="$1"
export HOME="$(mktemp -d)"
trap 'rm -rf "$HOME"' EXIT

"$app" >/dev/null 2>&1 &
pid=$!

shown=0
for _ in $(seq 1 150); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"VYRN"'; then shown=1; break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if [ "$shown" -ne 1 ]; then
    echo "the VYRN window never appeared"
    kill -KILL "$pid" 2>/dev/null
    exit 1
fi

kill -TERM "$pid"
for _ in $(seq 1 50); do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        status=$?
        echo "exited with status $status"
        exit "$status"
    fi
    sleep 0.1
done

echo "still running 5 s after SIGTERM"
kill -KILL "$pid"
exit 1
