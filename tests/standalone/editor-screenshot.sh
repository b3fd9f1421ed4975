#!/usr/bin/env bash
# Starts the standalone synth on a virtual X server and checks that its window shows the
# synth's own 1280 x 853 editor with its artwork: neither the framework's generic editor nor
# the page that reports missing artwork. Then a click on the FX button must show the FX page.
# Usage: editor-screenshot.sh APP ARTWORK_DIR SCREENS_DIR (ARTWORK_DIR: the pictures the build embeds)
# The screenshots are left in SCREENS_DIR as editor-synth.png and editor-fx.png.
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

# The artwork the editor should show, as PPM.
pngtopnm "$artwork/background_main.png" >"$x_session_dir/main.ppm" 2>/dev/null || x_session_fail "no background_main.png"
pngtopnm "$artwork/background_fx.png" >"$x_session_dir/fx.ppm" 2>/dev/null || x_session_fail "no background_fx.png"

# Waits until the editor shows the page's artwork, drawn to the end, and keeps that screenshot.
expect_page()
{
    local page="$1" picture="$2" name="$3" seconds="$4"
    x_session_wait_for_editor "$seconds" "$x_session_dir/$name.ppm" x_session_shows_artwork "$picture" \
        || x_session_fail "$page page: $x_session_mismatch"
    pnmtopng "$x_session_dir/$name.ppm" >"$screens/$name.png" 2>/dev/null || x_session_fail "cannot write $screens/$name.png"
    echo "$page page: $screens/$name.png"
}

# The pointer off the window, so that no tooltip covers the editor.
x_session_park_pointer || x_session_fail "xdotool cannot move the pointer"
expect_page synth "$x_session_dir/main.ppm" editor-synth "$x_session_start_timeout"

# The FX button (1139, 36, 50 x 24) switches to the FX page.
x_session_click_editor 1164 48 1 || x_session_fail "xdotool could not click"
expect_page FX "$x_session_dir/fx.ppm" editor-fx "$x_session_timeout"

x_session_stop_app || x_session_fail "the program did not quit on SIGTERM"
[ "$x_session_app_status" = "0" ] || x_session_fail "the program exited with status $x_session_app_status"
echo "PASS"
