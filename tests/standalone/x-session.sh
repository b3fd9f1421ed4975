# Shared steps of the tests that run the standalone synth on a virtual X server. Source it:
#
#   . x-session.sh
#   x_session_start                      # Xvfb on a free display, WM atoms in place, DISPLAY set
#   x_session_launch "$app"              # the program, with a fresh HOME; its pid in $x_session_app_pid
#   win=$(x_session_wait_for_window VYRN) # the id of its mapped top-level window
#   x_session_screenshot "$win" out.ppm  # the window's pixels as a binary PPM
#   x_session_pixel out.ppm 10 20        # "R G B" of one pixel
#   x_session_stop_app                   # SIGTERM; its exit status in $x_session_app_status
#                                        # (call it directly, not in $(...): only this shell can wait for it)
#   x_session_fail "message"             # "FAIL: message" and the end of the program's log; exits 1
#
# x_session_start installs an EXIT trap that ends the program and the server and removes the
# temporary folder; a script with a trap of its own calls x_session_cleanup from it.
#
# Needs: Xvfb (xvfb), xprop and xwininfo (x11-utils), xwd (x11-apps), xwdtopnm, pamcut and
# pnmtoplainpnm (netpbm).

x_session_dir=""
x_session_xvfb_pid=""
x_session_app_pid=""
x_session_app_status=""

# Reports a failed step with the end of the program's log, then ends the script (and so,
# through the EXIT trap, the session).
x_session_fail()
{
    echo "FAIL: $*"
    [ -n "$x_session_dir" ] && [ -f "$x_session_dir/app.log" ] && tail -n 20 "$x_session_dir/app.log"
    exit 1
}

x_session_cleanup()
{
    if [ -n "$x_session_app_pid" ] && kill -0 "$x_session_app_pid" 2>/dev/null; then
        kill -KILL "$x_session_app_pid" 2>/dev/null
        wait "$x_session_app_pid" 2>/dev/null
    fi
    if [ -n "$x_session_xvfb_pid" ] && kill -0 "$x_session_xvfb_pid" 2>/dev/null; then
        kill -TERM "$x_session_xvfb_pid" 2>/dev/null
        wait "$x_session_xvfb_pid" 2>/dev/null
    fi
    [ -n "$x_session_dir" ] && rm -rf "$x_session_dir"
    x_session_app_pid=""
    x_session_xvfb_pid=""
}

# Without a window manager the atoms a manager would create do not exist, and JUCE, which
# looks some of them up only if they exist, then sends requests with atom 0 (BadAtom) when
# it opens menus and dialogs. Setting and deleting a root property of each name creates
# them, and -noreset keeps them after the last client disconnects.
x_session_intern_wm_atoms()
{
    local atom
    for atom in WM_PROTOCOLS WM_TAKE_FOCUS WM_DELETE_WINDOW WM_CHANGE_STATE WM_STATE \
                _NET_WM_PING _NET_WM_STATE _NET_WM_STATE_HIDDEN _NET_WM_STATE_FULLSCREEN \
                _NET_WM_WINDOW_TYPE _NET_WM_WINDOW_TYPE_NORMAL _NET_WM_WINDOW_TYPE_COMBO \
                _NET_WM_ALLOWED_ACTIONS _NET_WM_ACTION_RESIZE _NET_WM_ACTION_FULLSCREEN \
                _NET_WM_ACTION_MINIMIZE _NET_WM_ACTION_CLOSE _NET_FRAME_EXTENTS _NET_WORKAREA \
                _MOTIF_WM_HINTS _WIN_HINTS KWM_WIN_DECORATION _KDE_NET_WM_WINDOW_TYPE_OVERRIDE; do
        xprop -root -f "$atom" 8s -set "$atom" x || return 1
        xprop -root -remove "$atom" || return 1
    done
}

# Starts Xvfb on a free display with a screen large enough for the editor and sets DISPLAY.
# Displays from 140 up: a program whose DISPLAY is empty falls back to :0, and other tests
# running beside this one must never find this server there.
x_session_start()
{
    x_session_dir="$(mktemp -d)"
    trap x_session_cleanup EXIT

    local number
    for number in $(seq 140 240); do
        [ -e "/tmp/.X$number-lock" ] || [ -e "/tmp/.X11-unix/X$number" ] && continue

        Xvfb ":$number" -screen 0 1600x1000x24 -noreset -nolisten tcp >"$x_session_dir/xvfb.log" 2>&1 &
        x_session_xvfb_pid=$!
        for _ in $(seq 1 100); do
            [ -S "/tmp/.X11-unix/X$number" ] && break
            kill -0 "$x_session_xvfb_pid" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$x_session_xvfb_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$number" ]; then
            export DISPLAY=":$number"
            if xprop -root >/dev/null 2>&1; then
                x_session_intern_wm_atoms
                return
            fi
        fi
        # Taken by a server starting at the same moment: try the next one.
        kill -TERM "$x_session_xvfb_pid" 2>/dev/null
        wait "$x_session_xvfb_pid" 2>/dev/null
        x_session_xvfb_pid=""
    done

    echo "Xvfb did not start:" >&2
    cat "$x_session_dir/xvfb.log" >&2
    return 1
}

# Starts a program on the session's display with a fresh HOME of its own.
x_session_launch()
{
    mkdir -p "$x_session_dir/home"
    HOME="$x_session_dir/home" XDG_CONFIG_HOME="" "$@" >"$x_session_dir/app.log" 2>&1 &
    x_session_app_pid=$!
}

# Prints the id of the viewable top-level window with exactly this name, waiting up to 45 s
# (a loaded machine running the whole suite at once starts programs slowly).
x_session_wait_for_window()
{
    local name="$1" id=""
    for _ in $(seq 1 450); do
        id="$(xwininfo -root -children 2>/dev/null | awk -v n="\"$name\":" '$2 == n { print $1; exit }')"
        if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
        if [ -n "$x_session_app_pid" ] && ! kill -0 "$x_session_app_pid" 2>/dev/null; then
            echo "the program exited before its window appeared" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "no window named $name appeared" >&2
    return 1
}

# Width and height of a window, as "W H".
x_session_window_size()
{
    xwininfo -id "$1" | awk '/^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print w, h }'
}

# Writes the window's current pixels to a binary PPM.
x_session_screenshot()
{
    xwd -silent -id "$1" | xwdtopnm 2>/dev/null >"$2"
}

# Prints "R G B" of the pixel at (x, y) of a PPM.
x_session_pixel()
{
    pamcut -left "$2" -top "$3" -width 1 -height 1 "$1" | pnmtoplainpnm | tail -n +4 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

# Asks the program to quit and keeps its exit status in x_session_app_status; kills it and
# fails after 5 s.
x_session_stop_app()
{
    local pid="$x_session_app_pid"
    [ -z "$pid" ] && return 0
    kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 1 50); do
        if ! kill -0 "$pid" 2>/dev/null; then
            wait "$pid"
            x_session_app_status=$?
            x_session_app_pid=""
            return 0
        fi
        sleep 0.1
    done
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    x_session_app_status="killed"
    x_session_app_pid=""
    return 1
}
