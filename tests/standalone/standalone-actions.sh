#!/usr/bin/env bash
# Drives the standalone synth's header actions on a virtual X server, as a user would with
# the mouse and keyboard: the FX page and back, the next preset, the right-click MIDI-learn
# menu of the filter cutoff knob and the settings menu, each menu dismissed with Escape, and
# the save dialog, confirmed with Return. No step may crash or hang the program, and it must
# quit cleanly on SIGTERM at the end.
# Usage: standalone-actions.sh APP SCREENS_DIR
# Every step leaves a screenshot in SCREENS_DIR (actions-*.png).
set -u
app="$1"
screens="$2"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x-session.sh"

editor_width=1280
editor_height=853

command -v xdotool >/dev/null || x_session_fail "xdotool is missing"
mkdir -p "$screens" || x_session_fail "cannot create $screens"
x_session_start || x_session_fail "no X server"
x_session_launch "$app"
window="$(x_session_wait_for_window VYRN)" || x_session_fail "the VYRN window never appeared"
root="$(xwininfo -root | awk '/Window id:/ { print $4; exit }')"

# The editor sits below the framework's title bar, inside a thin border.
read -r width height < <(x_session_window_size "$window")
border=$(( (width - editor_width) / 2 ))
top=$(( height - editor_height - border ))
[ "$border" -ge 0 ] && [ "$top" -ge 0 ] || x_session_fail "a ${width}x${height} window cannot hold the editor"

expect_alive()
{
    kill -0 "$x_session_app_pid" 2>/dev/null || x_session_fail "the program is gone after: $1"
}

# The editor's pixels now, as $x_session_dir/NAME.ppm and SCREENS_DIR/actions-NAME.png.
capture_editor()
{
    x_session_screenshot "$window" "$x_session_dir/window.ppm" || x_session_fail "no screenshot"
    pamcut -left "$border" -top "$top" -width "$editor_width" -height "$editor_height" \
        "$x_session_dir/window.ppm" >"$x_session_dir/$1.ppm" || x_session_fail "cannot cut the editor out"
    pnmtopng "$x_session_dir/$1.ppm" >"$screens/actions-$1.png" 2>/dev/null || x_session_fail "cannot write actions-$1.png"
}

# The whole screen, for the menus, which open in windows of their own.
capture_screen()
{
    x_session_screenshot "$root" "$x_session_dir/screen.ppm" || x_session_fail "no screenshot"
    pnmtopng "$x_session_dir/screen.ppm" >"$screens/actions-$1.png" 2>/dev/null || x_session_fail "cannot write actions-$1.png"
}

# A rectangle of the editor (x y w h, editor coordinates) as a PPM on stdout.
editor_area()
{
    x_session_screenshot "$window" "$x_session_dir/area-window.ppm" || return 1
    pamcut -left $(( border + $1 )) -top $(( top + $2 )) -width "$3" -height "$4" "$x_session_dir/area-window.ppm"
}

# Viewable top-level windows other than the synth's own: the popup menus.
count_popups()
{
    local id count=0
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        [ "$((id))" -eq "$((window))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && count=$(( count + 1 ))
    done
    echo "$count"
}

# Runs the check (a shell command) until it succeeds, for up to five seconds.
wait_until()
{
    for _ in $(seq 1 50); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

# Clicks at editor coordinates (x, y) with a button (1 left, 3 right).
click_editor()
{
    xdotool mousemove --window "$window" $(( border + $1 )) $(( top + $2 )) click "$3" || x_session_fail "xdotool could not click"
}

# The synth page's modulation matrix, which the FX page does not show.
matrix_strip="20 700 1240 65"
# The preset name display.
name_display="392 34 250 29"

sleep 1
capture_editor 0-start
editor_area $matrix_strip >"$x_session_dir/matrix-synth.ppm" || x_session_fail "no screenshot"
[ "$(count_popups)" -eq 0 ] || x_session_fail "a popup is open before anything was clicked"

# 1. The FX button (1139, 36, 50 x 24) shows the FX page; a second click brings the synth page back.
click_editor 1164 48 1
wait_until '! editor_area $matrix_strip | cmp -s - "$x_session_dir/matrix-synth.ppm"' \
    || x_session_fail "the FX button did not change the page"
sleep 0.3
capture_editor 1-fx-page
expect_alive "the FX button"

click_editor 1164 48 1
wait_until 'editor_area $matrix_strip | cmp -s - "$x_session_dir/matrix-synth.ppm"' \
    || x_session_fail "the second click on the FX button did not bring the synth page back"
capture_editor 2-synth-page
expect_alive "the FX button again"

# 2. "Next preset" (649, 41, 13 x 14) changes the name shown (refreshed ten times a second).
editor_area $name_display >"$x_session_dir/name-before.ppm" || x_session_fail "no screenshot"
click_editor 655 48 1
wait_until '! editor_area $name_display | cmp -s - "$x_session_dir/name-before.ppm"' \
    || x_session_fail "the preset name did not change after next preset"
capture_editor 3-next-preset
expect_alive "next preset"

# 3. A right-click on the filter cutoff knob (606, 373, 69 x 69) opens the MIDI-learn menu.
click_editor 640 407 3
wait_until '[ "$(count_popups)" -ge 1 ]' || x_session_fail "no menu appeared on a right-click on the filter cutoff knob"
sleep 0.3
capture_screen 4-midi-learn-menu
expect_alive "the right-click"
xdotool key Escape
wait_until '[ "$(count_popups)" -eq 0 ]' || x_session_fail "Escape did not close the MIDI-learn menu"
capture_editor 5-midi-learn-menu-closed
expect_alive "closing the MIDI-learn menu"

# 4. The settings button (1197, 30, 35 x 35) opens the settings menu.
click_editor 1214 47 1
wait_until '[ "$(count_popups)" -ge 1 ]' || x_session_fail "no menu appeared on a click on the settings button"
sleep 0.3
capture_screen 6-settings-menu
expect_alive "the settings button"
xdotool key Escape
wait_until '[ "$(count_popups)" -eq 0 ]' || x_session_fail "Escape did not close the settings menu"
capture_editor 7-settings-menu-closed
expect_alive "closing the settings menu"

# 5. The save button (829, 42, 40 x 11) opens the save dialog at the current preset's file name;
#    Return saves it there.
presets="$x_session_dir/home/Documents/VYRN Presets"
click_editor 849 47 1
wait_until '[ -n "$(xwininfo -root -children | grep -F "\"Save VYRN preset\"")" ]' || x_session_fail "no save dialog appeared"
sleep 0.5
capture_screen 8-save-dialog
expect_alive "the save button"
xdotool key Return
wait_until '[ -f "$presets/TORVAL_PANIC.vyrpreset" ]' || x_session_fail "Return in the save dialog wrote no TORVAL_PANIC.vyrpreset"
wait_until '[ "$(count_popups)" -eq 0 ]' || x_session_fail "the save dialog stayed open"
head -c 38 "$presets/TORVAL_PANIC.vyrpreset" | grep -q '^<?xml version="1.0" encoding="UTF-8"?>' \
    || x_session_fail "the saved preset is not an XML document"
capture_editor 9-saved
expect_alive "saving"

x_session_stop_app || x_session_fail "the program did not quit on SIGTERM"
[ "$x_session_app_status" = "0" ] || x_session_fail "the program exited with status $x_session_app_status"
echo "PASS: screenshots in $screens"
