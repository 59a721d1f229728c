#!/usr/bin/env bash
# A new user moves, enlarges and turns a rectangle by its handles, then takes
# the changes back with the keys, through the real program on an X server
# with the window system's mouse and keys: Ctrl+Z three times and Ctrl+Y
# once must leave the window as a full repaint shows it (no old pieces of
# the turned shape, no second set of handles). Then "Page" > "Rotation de
# la page..." with 90°: once the dialog is closed, Ctrl+Z at once takes the
# turn back, without a click on the page first.
#
#   user-undoes-changes.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

# A full repaint of the page: "Pleine page" from the zoom button's list.
repaint_all() {
  click 314 39
  click 348 110
  xdotool mousemove 1200 700 && sleep 0.5
}

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 280 760 400 # a 200 x 120 rectangle
click 32 180                         # the arrow
click 660 340                        # the rectangle picked
drag 660 340 700 380                 # moved right and down
drag 806 446 866 486                 # its bottom-right handle pulled out
drag 800 486 880 420                 # turned by its rotation handle
xdotool mousemove 1200 700 && sleep 0.5
shot 1-turned
for key in ctrl+z ctrl+z ctrl+z ctrl+y; do
  xdotool key "$key" && sleep 0.6
done
xdotool mousemove 1200 700 && sleep 0.3
shot 2-undone
repaint_all
shot 3-repainted
[ "$(differ 1-turned 2-undone)" != 0 ] || fail "the keys undid nothing"
[ "$(differ 2-undone 3-repainted)" = 0 ] || fail "undo and redo left stale drawing on the page"

click 274 8                          # "Page"
click 348 117                        # "Rotation de la page..."
wait_window "Pavonel"
click 640 333                        # 90°
click 592 411                        # "OK"
xdotool mousemove 1200 700 && sleep 0.5
shot 4-page-turned
[ "$(differ 3-repainted 4-page-turned)" != 0 ] || fail "the page did not turn"
xdotool key ctrl+z && sleep 1
shot 5-turn-undone
[ "$(differ 3-repainted 5-turn-undone)" = 0 ] || fail "Ctrl+Z after the dialog did not take the turn back"
echo "PASS"
