#!/usr/bin/env bash
# A new user writes a graphic text along a curve: "Joyeux Noël" written
# with the "T" of the mode bar, an open Bezier curve drawn under it and
# ended by taking the arrow, both taken in a rubber band, the selection's
# menu item "Placer le texte sur la courbe", the dialog's OK. The text must
# follow the curve in one undo step: Ctrl+Z brings the straight text back,
# Ctrl+Y the bent one; the saved file holds the text with its path
# deformation (32865).
#
#   user-puts-text-on-curve.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-puts-text-on-circle.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/courbe.qvs

start_new_document
type_graphic_text "Joyeux Noël"
click 32 320 # the pencil of the mode palette
click 98 79  # the Bezier curve: three anchors, a wave under the text
drag 500 560 520 520
drag 640 640 660 680
drag 780 560 800 520
click 32 180           # the arrow ends the open curve
drag 380 200 950 720   # both objects in the band
xdotool mousemove 1100 700
sleep 0.5
shot 1-selected
xdotool mousemove 640 275 click 3 # on the text
sleep 0.8
shot 2-menu
click 750 419 # "Placer le texte sur la courbe", above "Grouper"
wait_window "Placer le texte le long de la courbe"
shot 3-dialog
xdotool key Return
xdotool mousemove 1100 700
shot_until 4-on-curve 1-selected -gt 1500 || fail "the text did not go onto the curve"
xdotool key ctrl+z
shot_until 5-undone 1-selected -lt 150 || fail "Ctrl+Z does not bring the straight text back"
xdotool key ctrl+y
shot_until 6-redone 4-on-curve -lt 150 || fail "Ctrl+Y does not put the text on the curve again"

xdotool key Escape
sleep 0.3
save_as "$doc"
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Joyeux Noël".*deformation 32865' "$work/dump.txt" ||
  { cat "$work/dump.txt" >&2; fail "no text along a curve saved"; }
quit_program
echo PASS
