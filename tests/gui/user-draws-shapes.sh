#!/usr/bin/env bash
# A new user's first drawing, through the real program on an X server with
# the window system's own mouse and keys (xdotool): "Créer un nouveau
# document" in the start-up wizard, the drawing mode on the mode palette, a
# freehand stroke with the tool it starts with, a rectangle, an ellipse, a
# polygon, a star and a Bezier curve from the drawing bar, back to the selection mode, the rectangle dragged away, Ctrl+Z
# and Ctrl+Y, then saved, quit and reopened. The saved file must hold the
# five shapes with the rectangle moved.
#
#   user-draws-shapes.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/shapes.qvs
objects() { "$qvsdump" "$doc" | sed -n 's/.*, \([0-9]*\) objects$/\1/p' | head -1; }

start_new_document
shot 1-new-document

# The pencil of the mode palette, docked at the left, then the drawing bar's tools.
click 32 320
shot 2-drawing-bar
drag 560 670 800 690                 # freehand, the tool a new document starts with
click 152 79 && drag 560 280 680 360 # rectangle
click 267 79 && drag 700 280 820 360 # ellipse
click 198 79 && drag 560 400 660 480 # regular polygon
click 290 79 && drag 700 400 800 480 # star
click 98 79                          # Bezier curve: three anchors, closed with "c"
drag 560 560 580 540
drag 640 620 660 640
drag 720 560 740 540
xdotool key c
sleep 0.4
shot 3-shapes

# The arrow, the rectangle picked, then dragged off the page.
click 32 180
click 620 320
shot 4-before-move
drag 620 320 960 320
shot 5-moved
[ "$(differ 4-before-move 5-moved)" != 0 ] || fail "the drag moved nothing"
xdotool key ctrl+z && sleep 0.5
shot 6-undone
xdotool key ctrl+y && sleep 0.5
shot 7-redone
[ "$(differ 6-undone 7-redone)" != 0 ] || fail "Ctrl+Y changed nothing"
[ "$(differ 5-moved 7-redone)" = 0 ] || fail "Ctrl+Y does not show the moved rectangle"

# Save under a name typed in the file dialog, then quit through the menu.
save_as "$doc"
quit_program
[ "$(objects)" = 6 ] || fail "saved $(objects) objects instead of 6"
# The rectangle (the first CLine listed) lies right of the ellipse now.
left() { "$qvsdump" "$doc" | sed -n "s/^  $1 (\([0-9-]*\), .*/\1/p" | head -1; }
right() { "$qvsdump" "$doc" | sed -n "s/^  $1 ([0-9-]*, [0-9-]*)-(\([0-9-]*\), .*/\1/p" | head -1; }
[ "$(left CLine)" -gt "$(right CEllipse)" ] || fail "the rectangle was saved where it was drawn"

# Reopened: the six shapes are on the page.
"$pavonel" "$doc" >>"$work/run.log" 2>&1 &
app=$!
wait_window "shapes"
sleep 1
shot 8-reopened
[ "$(differ 1-new-document 8-reopened)" != 0 ] || fail "the reopened page is empty"
"$qvsdump" "$doc" | sed -n "1,12p"
echo "PASS"
