# Shared steps of the tests that run the standalone synth on a virtual X server. Source it:
#
#   . x-session.sh
#   x_session_start                      # Xvfb on a free display, WM atoms in place, DISPLAY set
#   x_session_launch "$app"              # the program, with a fresh HOME; its pid in $x_session_app_pid
#   win=$(x_session_wait_for_window VYRN) # the id of its mapped top-level window
#   x_session_wait_until 30 CHECK ARGS   # polls CHECK until it succeeds, for at most 30 s
#   x_session_locate_editor "$win"       # where the editor sits in the window
#   x_session_wait_for_editor 30 out.ppm CHECK ARGS
#                                        # the editor drawn to the end, in a state CHECK ARGS out.ppm accepts
#   x_session_click_editor 10 20 1       # a click at editor coordinates, the pointer parked after it
#   x_session_screenshot "$win" out.ppm  # the window's pixels as a binary PPM
#   x_session_stop_app                   # SIGTERM; its exit status in $x_session_app_status
#                                        # (call it directly, not in $(...): only this shell can wait for it)
#   x_session_fail "message"             # "FAIL: message" and the end of the program's log; exits 1
#
# No step waits a fixed time: each polls for what it needs until a deadline that only a broken
# program reaches, however loaded the machine.
#
# x_session_start installs an EXIT trap that ends the program and the server and removes the
# temporary folder; a script with a trap of its own calls x_session_cleanup from it.
#
# Needs: Xvfb (xvfb), xprop and xwininfo (x11-utils), xwd (x11-apps), xdotool, and xwdtopnm,
# pamcut, pamcomp, pamarith, pamsumm and ppmmake (netpbm).

# Seconds a wait may last: far beyond what a working program needs on a machine loaded many
# times over, so that only a wrong program fails.
x_session_start_timeout=60   # starting up: the window, its first drawing
x_session_timeout=30         # anything else: a reaction to input or to a signal

# The synth's editor, and the areas of it (x,y,w,h) that move, or may, with nothing played:
# the logo's scan line (always moving while the program runs), the activity lights and the
# CPU bar, the heartbeat, the meters, the oscilloscope and the chorus LFO view.
x_session_editor_width=1280
x_session_editor_height=853
x_session_live_areas="15,15,290,40 931,36,21,19 1013,36,23,20 1098,36,21,20 1089,805,133,18 941,115,299,358 750,265,306,69"

# Points of the editor's canvas that no widget covers, on both pages.
x_session_canvas_points="5,5 700,100 1265,300 1275,100 5,840 640,845 350,690 900,690 1270,845 460,80"

x_session_dir=""
x_session_xvfb_pid=""
x_session_app_pid=""
x_session_app_status=""
x_session_editor_window=""
x_session_editor_left=0
x_session_editor_top=0
x_session_mismatch=""

# Reports a failed step with the end of the program's log, then ends the script (and so,
# through the EXIT trap, the session).
x_session_fail()
{
    echo "FAIL: $*"
    [ -n "$x_session_dir" ] && [ -f "$x_session_dir/app.log" ] && tail -n 20 "$x_session_dir/app.log"
    exit 1
}

# Whether PID is a background job of this shell that has not ended: never true for another
# process that took the number of one that ended and was reaped. kill -0 comes first, as inside
# $(...) the shell's jobs are a copy taken when it began, blind to a later end.
x_session_running()
{
    [ -n "$1" ] && kill -0 "$1" 2>/dev/null && [[ $'\n'"$(jobs -rp)"$'\n' == *$'\n'"$1"$'\n'* ]]
}

x_session_cleanup()
{
    if x_session_running "$x_session_app_pid"; then
        kill -KILL "$x_session_app_pid" 2>/dev/null
        wait "$x_session_app_pid" 2>/dev/null
    fi
    if x_session_running "$x_session_xvfb_pid"; then
        kill -TERM "$x_session_xvfb_pid" 2>/dev/null
        wait "$x_session_xvfb_pid" 2>/dev/null
    fi
    [ -n "$x_session_dir" ] && rm -rf "$x_session_dir"
    x_session_app_pid=""
    x_session_xvfb_pid=""
}

# Runs CHECK (a command and its arguments) until it succeeds, and polls again a tenth of a
# second after each failure, for at most SECONDS of wall-clock time: a count of tries would end
# early on a loaded machine, where each try takes longer than its pause. Gives up at once when
# the program started by x_session_launch is gone, as then nothing can change any more; but
# CHECK runs once more first, since the program may have ended between the failed try and the
# look (a wait for its exit among others).
# Usage: x_session_wait_until SECONDS CHECK [ARGS...]
x_session_wait_until()
{
    local deadline=$(( SECONDS + $1 ))
    shift
    until "$@"; do
        if [ -n "$x_session_app_pid" ] && ! x_session_running "$x_session_app_pid"; then
            "$@" && return 0
            echo "the program has exited" >&2
            return 1
        fi
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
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

# Whether our server listens on this display. The socket alone does not tell: a server started
# at the same moment for the same display may own it, while ours has yet to find that out and
# quit. The display's lock file names the owner.
x_session_xvfb_owns()
{
    [ -S "/tmp/.X11-unix/X$1" ] && [ "$(tr -d ' \n' <"/tmp/.X$1-lock" 2>/dev/null)" = "$x_session_xvfb_pid" ]
}

# True once our server listens on this display, or has quit (the display was taken).
x_session_xvfb_settled()
{
    x_session_xvfb_owns "$1" || ! x_session_running "$x_session_xvfb_pid"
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
        x_session_wait_until "$x_session_timeout" x_session_xvfb_settled "$number"
        if x_session_running "$x_session_xvfb_pid" && x_session_xvfb_owns "$number"; then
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

# Prints the id of the viewable top-level window with exactly this name; fails if there is none.
x_session_find_window()
{
    local id
    id="$(xwininfo -root -children 2>/dev/null | awk -v n=" \"$1\": " 'index($0, n) { print $1; exit }')"
    [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
}

# Prints the id of the viewable top-level window with exactly this name once there is one.
x_session_wait_for_window()
{
    x_session_wait_until "$x_session_start_timeout" x_session_find_window "$1" && return 0
    echo "no window named $1 appeared" >&2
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

# Finds the editor in the program's WINDOW: below the framework's title bar, inside a thin
# border. Fails if the window cannot hold it.
x_session_locate_editor()
{
    local window="$1" width height border title
    read -r width height < <(x_session_window_size "$window")
    border=$(( (width - x_session_editor_width) / 2 ))
    title=$(( height - x_session_editor_height - 2 * border ))
    echo "window ${width}x${height}: border $border, title bar $title"
    if [ "$border" -lt 0 ] || [ "$border" -gt 8 ] || [ $(( width - x_session_editor_width )) -ne $(( 2 * border )) ] \
       || [ "$title" -lt 0 ] || [ "$title" -gt 60 ]; then
        echo "a ${width}x${height} window cannot hold the ${x_session_editor_width}x${x_session_editor_height} editor" >&2
        return 1
    fi
    x_session_editor_window="$window"
    x_session_editor_left="$border"
    x_session_editor_top=$(( border + title ))
}

# Writes the editor's current pixels to a binary PPM.
x_session_capture_editor()
{
    x_session_screenshot "$x_session_editor_window" "$x_session_dir/editor-window.ppm" || return 1
    pamcut -left "$x_session_editor_left" -top "$x_session_editor_top" \
        -width "$x_session_editor_width" -height "$x_session_editor_height" "$x_session_dir/editor-window.ppm" >"$1"
}

# Moves the pointer off the editor, so that no hover highlight or tooltip shows in a capture.
x_session_park_pointer()
{
    xdotool mousemove 1590 990
}

# Clicks at editor coordinates (x, y) with a button (1 left, 3 right), then parks the pointer.
x_session_click_editor()
{
    xdotool mousemove --window "$x_session_editor_window" $(( x_session_editor_left + $1 )) $(( x_session_editor_top + $2 )) \
        click "$3" && x_session_park_pointer
}

# Writes an editor-sized PPM to FILE, BACKGROUND (a netpbm colour) but for the AREAS
# ("x,y,w,h ...") in COLOUR, once per session.
x_session_editor_mask()
{
    local mask="$1" background="$2" colour="$3" area x y w h
    shift 3
    [ -f "$mask" ] && return 0
    ppmmake "$background" "$x_session_editor_width" "$x_session_editor_height" >"$mask.tmp" || return 1
    for area in "$@"; do
        IFS=, read -r x y w h <<<"$area"
        ppmmake "$colour" "$w" "$h" | pamcomp -xoff "$x" -yoff "$y" - "$mask.tmp" >"$mask.next" || return 1
        mv "$mask.next" "$mask.tmp"
    done
    mv "$mask.tmp" "$mask"
}

# The largest difference of one channel between two editor captures within the white of MASK,
# or with "mean" the mean difference over all channels of all pixels, zero outside the mask.
# Usage: x_session_masked_difference A B MASK [max|mean]
x_session_masked_difference()
{
    pamarith -difference "$1" "$2" | pamarith -minimum - "$3" | pamsumm "-${4:-max}" -brief
}

# Captures the editor twice into OUT; succeeds when the program drew in between (the live
# areas moved) and nothing else changed: then it has drawn whatever it had to. A program that
# did not run between the two captures, as on a starved machine, proves nothing by a still
# picture.
x_session_editor_settles()
{
    local out="$1" earlier="$x_session_dir/editor-earlier.ppm"
    x_session_editor_mask "$x_session_dir/still.ppm" rgb:ff/ff/ff rgb:00/00/00 $x_session_live_areas || return 1
    x_session_editor_mask "$x_session_dir/live.ppm" rgb:00/00/00 rgb:ff/ff/ff $x_session_live_areas || return 1
    if ! x_session_capture_editor "$earlier" || ! x_session_capture_editor "$out"; then
        x_session_mismatch="no capture of the editor"
        return 1
    fi
    if [ "$(x_session_masked_difference "$earlier" "$out" "$x_session_dir/live.ppm")" = 0 ]; then
        x_session_mismatch="the program drew nothing between two captures"
        return 1
    fi
    if ! x_session_editor_matches "$earlier" "$out"; then
        x_session_mismatch="the editor kept changing"
        return 1
    fi
}

# Whether two editor captures agree outside the live areas.
x_session_editor_matches()
{
    [ "$(x_session_masked_difference "$1" "$2" "$x_session_dir/still.ppm")" = 0 ]
}

# Waits up to SECONDS until the editor is still (x_session_editor_settles) in a state that
# CHECK accepts, called with its ARGS and the capture; leaves the capture in OUT. On a
# failure x_session_mismatch says what was wrong with the last capture.
# Usage: x_session_wait_for_editor SECONDS OUT CHECK [ARGS...]
x_session_wait_for_editor()
{
    local seconds="$1"
    shift
    x_session_wait_until "$seconds" x_session_editor_shows "$@"
}

# One try of x_session_wait_for_editor.
x_session_editor_shows()
{
    local out="$1"
    shift
    x_session_mismatch=""
    x_session_editor_settles "$out" || return 1
    "$@" "$out" && return 0
    [ -n "$x_session_mismatch" ] || x_session_mismatch="$* does not hold"
    return 1
}

# Succeeds when the editor capture SHOT shows the artwork PICTURE (a PPM of the page's
# background) at the canvas points, to a step of rounding per channel; otherwise says by how
# much it differs in x_session_mismatch.
x_session_shows_artwork()
{
    local picture="$1" shot="$2" points="" point difference
    for point in $x_session_canvas_points; do
        points+=" $point,1,1"
    done
    x_session_editor_mask "$x_session_dir/canvas-points.ppm" rgb:00/00/00 rgb:ff/ff/ff $points || return 1
    difference="$(x_session_masked_difference "$shot" "$picture" "$x_session_dir/canvas-points.ppm")" || return 1
    if [ "$difference" -gt 2 ]; then
        x_session_mismatch="a channel at the canvas points ($x_session_canvas_points) is $difference away from the artwork"
        return 1
    fi
}

# True once the program started by x_session_launch has ended.
x_session_app_gone()
{
    ! x_session_running "$x_session_app_pid"
}

# Asks the program to quit and keeps its exit status in x_session_app_status; kills it and
# fails if it is still running after x_session_timeout seconds. A program that has already
# ended gets no signal: the shell may have reaped it, and its number may be another's by now.
x_session_stop_app()
{
    local pid="$x_session_app_pid" stopped=0
    [ -z "$pid" ] && return 0
    x_session_app_gone || kill -TERM "$pid" 2>/dev/null
    if ! x_session_wait_until "$x_session_timeout" x_session_app_gone && ! x_session_app_gone; then
        kill -KILL "$pid" 2>/dev/null
        stopped=1
    fi
    # The shell keeps the status of a child it has reaped, for wait to return.
    wait "$pid" 2>/dev/null
    x_session_app_status=$?
    x_session_app_pid=""
    if [ "$stopped" = 1 ]; then
        x_session_app_status="killed"
        return 1
    fi
}
