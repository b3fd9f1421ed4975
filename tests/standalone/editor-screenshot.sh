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

editor_width=1280
editor_height=853

# Points of the canvas that no widget covers, on both pages, in editor coordinates.
sample_points="5,5 700,100 1265,300 1275,100 5,840 640,845 350,690 900,690 1270,845 460,80"

# Exits unless the editor's pixels at the sample points are those of the picture.
expect_artwork()
{
    local shot="$1" picture="$2" page="$3" point x y got want
    for point in $sample_points; do
        x="${point%,*}"
        y="${point#*,}"
        got="$(x_session_pixel "$shot" "$x" "$y")"
        want="$(x_session_pixel "$picture" "$x" "$y")"
        # Allow one step of rounding per channel.
        if ! awk -v a="$got" -v b="$want" 'BEGIN { split (a, p); split (b, q);
                 for (i = 1; i <= 3; ++i) { d = p[i] - q[i]; if (d < -2 || d > 2) exit 1 } }'; then
            x_session_fail "$page page: pixel ($x, $y) is ($got), the artwork has ($want)"
        fi
    done
}

mkdir -p "$screens" || x_session_fail "cannot create $screens"
x_session_start || x_session_fail "no X server"
x_session_launch "$app"
window="$(x_session_wait_for_window VYRN)" || x_session_fail "the VYRN window never appeared"

# The window holds the editor below the framework's title bar, inside a thin border.
read -r width height < <(x_session_window_size "$window")
border=$(( (width - editor_width) / 2 ))
title=$(( height - editor_height - 2 * border ))
echo "window ${width}x${height}: border $border, title bar $title"
if [ "$border" -lt 0 ] || [ "$border" -gt 8 ] || [ $(( width - editor_width )) -ne $(( 2 * border )) ] \
   || [ "$title" -lt 0 ] || [ "$title" -gt 60 ]; then
    x_session_fail "a ${width}x${height} window cannot hold the ${editor_width}x${editor_height} editor"
fi

# The first paint can follow the mapping by a moment.
capture()
{
    local out="$1"
    x_session_screenshot "$window" "$x_session_dir/window.ppm" || x_session_fail "no screenshot"
    pamcut -left "$border" -top $(( border + title )) -width "$editor_width" -height "$editor_height" \
        "$x_session_dir/window.ppm" >"$x_session_dir/$out.ppm" || x_session_fail "cannot cut the editor out"
    pnmtopng "$x_session_dir/$out.ppm" >"$screens/$out.png" 2>/dev/null || x_session_fail "cannot write $screens/$out.png"
}

# The pointer off the window, so that no tooltip covers the editor.
command -v xdotool >/dev/null || x_session_fail "xdotool is missing"
xdotool mousemove 1590 990 || x_session_fail "xdotool cannot move the pointer"
sleep 1
capture editor-synth

# The artwork the editor should show, as PPM.
pngtopnm "$artwork/background_main.png" >"$x_session_dir/main.ppm" 2>/dev/null || x_session_fail "no background_main.png"
pngtopnm "$artwork/background_fx.png" >"$x_session_dir/fx.ppm" 2>/dev/null || x_session_fail "no background_fx.png"

for attempt in $(seq 1 20); do
    capture editor-synth
    ( expect_artwork "$x_session_dir/editor-synth.ppm" "$x_session_dir/main.ppm" synth >/dev/null ) && break
    sleep 0.5
done
expect_artwork "$x_session_dir/editor-synth.ppm" "$x_session_dir/main.ppm" synth
echo "synth page: $screens/editor-synth.png"

# The FX button (1139, 36, 50 x 24) switches to the FX page.
xdotool mousemove --window "$window" $(( border + 1164 )) $(( border + title + 48 )) click 1 mousemove 1590 990 \
    || x_session_fail "xdotool could not click"
for attempt in $(seq 1 20); do
    sleep 0.25
    capture editor-fx
    ( expect_artwork "$x_session_dir/editor-fx.ppm" "$x_session_dir/fx.ppm" FX >/dev/null ) && break
done
expect_artwork "$x_session_dir/editor-fx.ppm" "$x_session_dir/fx.ppm" FX
echo "FX page: $screens/editor-fx.png"

x_session_stop_app || x_session_fail "the program did not quit on SIGTERM"
[ "$x_session_app_status" = "0" ] || x_session_fail "the program exited with status $x_session_app_status"
echo "PASS"
