#!/usr/bin/env bash
# Drives the standalone synth's header actions on a virtual X server, as a user would with
# the mouse and keyboard: the FX page and back, the next preset, the right-click MIDI-learn
# menu of the filter cutoff knob and the settings menu, each menu dismissed with Escape, and
# the save dialog, confirmed with Return. No step may crash or hang the program, and it must
# quit cleanly on SIGTERM at the end.
# Usage: standalone-actions.sh APP ARTWORK_DIR SCREENS_DIR (ARTWORK_DIR: the pictures the build embeds)
# Every step leaves a screenshot in SCREENS_DIR (actions-*.png), taken once the step's effect
# shows and the picture is still.
set -u
app="$1"
artwork="$2"
screens="$3"
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/x-session.sh"

command -v xdotool >/dev/null || x_session_fail "xdotool is missing"
mkdir -p "$screens" || x_session_fail "cannot create $screens"
x_session_start || x_session_fail "no X server"
x_session_launch "$app"
window="$(x_session_wait_for_window VYRN)" || x_session_fail "the VYRN window never appeared"
x_session_locate_editor "$window" || x_session_fail "no room for the editor"
root="$(xwininfo -root | awk '/Window id:/ { print $4; exit }')"
pngtopnm "$artwork/background_main.png" >"$x_session_dir/main.ppm" 2>/dev/null || x_session_fail "no background_main.png"
pngtopnm "$artwork/background_fx.png" >"$x_session_dir/fx.ppm" 2>/dev/null || x_session_fail "no background_fx.png"

expect_alive()
{
    x_session_running "$x_session_app_pid" || x_session_fail "the program is gone after: $1"
}

# Waits until the editor is still in a state CHECK [ARGS...] accepts (see x_session_wait_for_editor),
# then keeps it as $x_session_dir/NAME.ppm and SCREENS_DIR/actions-NAME.png; fails with WHAT otherwise.
expect_editor()
{
    local name="$1" what="$2"
    shift 2
    if ! x_session_wait_for_editor "$x_session_timeout" "$x_session_dir/$name.ppm" "$@"; then
        pnmtopng "$x_session_dir/$name.ppm" >"$screens/actions-$name.png" 2>/dev/null
        x_session_fail "$what ($x_session_mismatch); the last capture is actions-$name.png"
    fi
    pnmtopng "$x_session_dir/$name.ppm" >"$screens/actions-$name.png" 2>/dev/null || x_session_fail "cannot write actions-$name.png"
}

# A rectangle (x y w h, editor coordinates) of an editor capture, as a PPM on stdout.
cut_area()
{
    pamcut -left "$1" -top "$2" -width "$3" -height "$4" "$5"
}

# Whether a rectangle of the editor capture is the PPM REFERENCE. Usage: area_is REFERENCE X Y W H SHOT
area_is()
{
    local reference="$1"
    shift
    cut_area "$@" | cmp -s - "$reference"
}

area_differs()
{
    ! area_is "$@"
}

# The FX page's artwork, without the synth page's modulation matrix.
fx_page_shown()
{
    x_session_shows_artwork "$x_session_dir/fx.ppm" "$1" && area_differs "$x_session_dir/matrix-synth.ppm" $matrix_strip "$1"
}

# The editor capture SHOT as the capture REFERENCE apart from the live areas: back where it
# was, with the area a closed popup covered drawn again. That area, drawn on its own, may
# round a few edge pixels otherwise than the whole editor drawn at once (a mean difference
# near 0.0001); a closed menu left on the screen comes to about 0.5, a dialog to 7.
back_to()
{
    local difference
    difference="$(x_session_masked_difference "$1" "$2" "$x_session_dir/still.ppm" mean)" || return 1
    if ! awk -v d="$difference" 'BEGIN { exit !(d < 0.01) }'; then
        x_session_mismatch="the editor is not as in $(basename "$1"): a mean difference of $difference"
        return 1
    fi
}

# Viewable top-level windows other than the synth's own: the popup menus and dialogs.
popups()
{
    local id
    for id in $(xwininfo -root -children | awk '/^ +0x/ { print $1 }'); do
        [ "$((id))" -eq "$((window))" ] && continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' && echo "$id"
    done
}

no_popups()
{
    [ -z "$(popups)" ]
}

# Captures the whole screen to $x_session_dir/NAME.ppm; menus open in windows of their own.
capture_screen()
{
    x_session_screenshot "$root" "$x_session_dir/$1.ppm"
}

# Succeeds when a popup is open and drawn: in two screen captures in a row its pixels are the
# same, hold more than one colour and differ from what the screen showed there before it
# opened (before.ppm; a window mapped but not painted yet still shows that). Leaves the
# screen in screen.ppm.
popup_drawn()
{
    local id x y w h shot
    id="$(popups | head -n 1)"
    [ -n "$id" ] || return 1
    read -r x y w h < <(xwininfo -id "$id" | awk '/Absolute upper-left X:/ { x = $4 } /Absolute upper-left Y:/ { y = $4 }
                                                 /^ *Width:/ { w = $2 } /^ *Height:/ { h = $2 } END { print x, y, w, h }')
    capture_screen earlier && capture_screen screen || return 1
    for shot in before earlier screen; do
        pamcut -left "$x" -top "$y" -width "$w" -height "$h" "$x_session_dir/$shot.ppm" >"$x_session_dir/popup-$shot.ppm" || return 1
    done
    cmp -s "$x_session_dir/popup-earlier.ppm" "$x_session_dir/popup-screen.ppm" \
        && ! cmp -s "$x_session_dir/popup-before.ppm" "$x_session_dir/popup-screen.ppm" \
        && [ "$(ppmhist -noheader "$x_session_dir/popup-screen.ppm" | wc -l)" -gt 1 ]
}

# Clicks at editor coordinates (x, y) with a button, waits until a popup is drawn and keeps
# the screen as actions-NAME.png; fails with WHAT otherwise.
# Usage: expect_popup_after_click X Y BUTTON NAME WHAT
expect_popup_after_click()
{
    local x="$1" y="$2" button="$3" name="$4" what="$5"
    capture_screen before || x_session_fail "no screenshot"
    x_session_click_editor "$x" "$y" "$button" || x_session_fail "xdotool could not click"
    x_session_wait_until "$x_session_timeout" popup_drawn || x_session_fail "$what"
    pnmtopng "$x_session_dir/screen.ppm" >"$screens/actions-$name.png" 2>/dev/null || x_session_fail "cannot write actions-$name.png"
}

# The synth page's modulation matrix, which the FX page does not show.
matrix_strip="20 700 1240 65"
# The preset name display.
name_display="392 34 250 29"

x_session_park_pointer || x_session_fail "xdotool cannot move the pointer"
expect_editor 0-start "the synth page never showed" x_session_shows_artwork "$x_session_dir/main.ppm"
cut_area $matrix_strip "$x_session_dir/0-start.ppm" >"$x_session_dir/matrix-synth.ppm" || x_session_fail "cannot cut the matrix out"
no_popups || x_session_fail "a popup is open before anything was clicked"

# 1. The FX button (1139, 36, 50 x 24) shows the FX page; a second click brings the synth page back.
x_session_click_editor 1164 48 1 || x_session_fail "xdotool could not click"
expect_editor 1-fx-page "the FX button did not show the FX page" fx_page_shown
expect_alive "the FX button"

x_session_click_editor 1164 48 1 || x_session_fail "xdotool could not click"
expect_editor 2-synth-page "the second click on the FX button did not bring the synth page back" \
    area_is "$x_session_dir/matrix-synth.ppm" $matrix_strip
expect_alive "the FX button again"

# 2. "Next preset" (649, 41, 13 x 14) changes the name shown (refreshed ten times a second).
cut_area $name_display "$x_session_dir/2-synth-page.ppm" >"$x_session_dir/name-before.ppm" || x_session_fail "cannot cut the name out"
x_session_click_editor 655 48 1 || x_session_fail "xdotool could not click"
expect_editor 3-next-preset "the preset name did not change after next preset" \
    area_differs "$x_session_dir/name-before.ppm" $name_display
expect_alive "next preset"

# 3. A right-click on the filter cutoff knob (606, 373, 69 x 69) opens the MIDI-learn menu.
expect_popup_after_click 640 407 3 4-midi-learn-menu "no menu appeared on a right-click on the filter cutoff knob"
expect_alive "the right-click"
xdotool key Escape
x_session_wait_until "$x_session_timeout" no_popups || x_session_fail "Escape did not close the MIDI-learn menu"
expect_editor 5-midi-learn-menu-closed "the editor was not drawn again after the MIDI-learn menu closed" \
    back_to "$x_session_dir/3-next-preset.ppm"
expect_alive "closing the MIDI-learn menu"

# 4. The settings button (1197, 30, 35 x 35) opens the settings menu.
expect_popup_after_click 1214 47 1 6-settings-menu "no menu appeared on a click on the settings button"
expect_alive "the settings button"
xdotool key Escape
x_session_wait_until "$x_session_timeout" no_popups || x_session_fail "Escape did not close the settings menu"
expect_editor 7-settings-menu-closed "the editor was not drawn again after the settings menu closed" \
    back_to "$x_session_dir/5-midi-learn-menu-closed.ppm"
expect_alive "closing the settings menu"

# 5. The save button (829, 42, 40 x 11) opens the save dialog at the current preset's file name;
#    Return saves it there.
presets="$x_session_dir/home/Documents/VYRN Presets"
expect_popup_after_click 849 47 1 8-save-dialog "no save dialog appeared"
x_session_find_window "Save VYRN preset" >/dev/null || x_session_fail "the save button opened something other than the save dialog"
expect_alive "the save button"
xdotool key Return
x_session_wait_until "$x_session_timeout" test -f "$presets/TORVAL_PANIC.vyrpreset" \
    || x_session_fail "Return in the save dialog wrote no TORVAL_PANIC.vyrpreset"
x_session_wait_until "$x_session_timeout" no_popups || x_session_fail "the save dialog stayed open"
expect_editor 9-saved "the editor was not drawn again after the save dialog closed" \
    back_to "$x_session_dir/7-settings-menu-closed.ppm"
head -c 38 "$presets/TORVAL_PANIC.vyrpreset" | grep -q '^<?xml version="1.0" encoding="UTF-8"?>' \
    || x_session_fail "the saved preset is not an XML document"
expect_alive "saving"

x_session_stop_app || x_session_fail "the program did not quit on SIGTERM"
[ "$x_session_app_status" = "0" ] || x_session_fail "the program exited with status $x_session_app_status"
echo "PASS: screenshots in $screens"
