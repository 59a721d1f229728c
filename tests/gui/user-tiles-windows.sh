#!/usr/bin/env bash
# A new user with two documents, the second zoomed to 100 % in the zoom box,
# tiles them ("Fenêtre" > "Mosaïque"): the zoom box keeps showing the active
# window's zoom, not that of the other window, refitted to its new size
# behind it. A click in each window then shows that window's zoom.
#
#   user-tiles-windows.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
window_menu() { click 613 8 && sleep 0.5 && xdotool key "$1" && sleep 1.5; } # "Fenêtre" > "1", "2", "Mosaïque"
# Pixels that differ between two screens in the zoom box.
box_differs() { compare -metric AE -crop 70x18+328+28 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
xdotool key ctrl+n && sleep 1.5 # a second document
click 365 37
xdotool key ctrl+a && xdotool type --delay 40 "100"
xdotool key Return && sleep 1
# Each window once in front: the box shows the second one's zoom as it
# shows a zoom it did not type.
window_menu 1
window_menu 2
xdotool mousemove 1100 700 && sleep 0.3
shot 1-second-at-100

window_menu m
xdotool mousemove 1100 790 && sleep 0.5
shot 2-tiled
[ "$(box_differs 1-second-at-100 2-tiled)" -lt 10 ] || fail "after \"Mosaïque\" the zoom box shows another zoom than the active window's"

click 950 500 # the other window
xdotool mousemove 1100 790 && sleep 0.5
shot 3-first
[ "$(box_differs 2-tiled 3-first)" -gt 30 ] || fail "the zoom box did not follow the first window"
click 350 500
xdotool mousemove 1100 790 && sleep 0.5
shot 4-second-again
[ "$(box_differs 1-second-at-100 4-second-again)" -lt 10 ] || fail "the zoom box did not come back to the second window's zoom"
echo PASS
