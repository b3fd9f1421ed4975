#!/usr/bin/env bash
# Starts the standalone synth on a virtual display, waits for its window, asks it to
# terminate and expects a clean exit.
set -u
app="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x-session.sh"
export HOME="$(mktemp -d)"
trap 'x_session_cleanup; rm -rf "$HOME"' EXIT

"$app" >/dev/null 2>&1 &
x_session_app_pid=$!

x_session_wait_for_window VYRN >/dev/null || x_session_fail "the VYRN window never appeared"
x_session_stop_app || x_session_fail "still running $x_session_timeout s after SIGTERM"
echo "exited with status $x_session_app_status"
exit "$x_session_app_status"
