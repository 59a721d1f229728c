#!/usr/bin/env bash
# A new user puts a graphic text on a circle: "Bonjour" written with the
# "T" of the mode bar, an ellipse drawn, both taken in a rubber band, the
# selection's menu item "Placer le texte sur le cercle", the start angle
# typed in the dialog while its preview follows, and the dialog's OK.
# The text must bend round the shape in one undo step: Ctrl+Z brings the
# straight text back, Ctrl+Y the bent one; the saved file holds the text
# with its circle deformation (32866).
#
#   user-puts-text-on-circle.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/cercle.qvs

start_new_document
type_graphic_text "Bonjour"
click 32 320                         # the pencil of the mode palette
click 267 79 && drag 520 380 760 620 # an ellipse
click 32 180                         # the arrow
drag 380 200 950 700                 # both objects in the band
xdotool mousemove 1100 700
sleep 0.5
shot 1-selected
xdotool mousemove 640 500 click 3
sleep 0.8
shot 2-menu
click 740 644 # "Placer le texte sur le cercle", above "Grouper"
wait_window "Placer le texte autour du cercle"
shot 3-dialog
xdotool key alt+b # "Définir l'angle de dé&but"
sleep 0.5
shot 3-start-mode
click 500 317 # the start angle's field
xdotool key ctrl+a
xdotool type --delay 60 "150"
shot_until 3-start-typed 3-start-mode -gt 300 || fail "the preview does not follow the start angle"
xdotool key Return
xdotool mousemove 1100 700
shot_until 4-on-circle 1-selected -gt 1500 || fail "the text did not go onto the circle"
xdotool key ctrl+z
shot_until 5-undone 1-selected -lt 150 || fail "Ctrl+Z does not bring the straight text back"
xdotool key ctrl+y
shot_until 6-redone 4-on-circle -lt 150 || fail "Ctrl+Y does not put the text on the circle again"

xdotool key Escape
sleep 0.3
save_as "$doc"
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Bonjour".*deformation 32866' "$work/dump.txt" ||
  { cat "$work/dump.txt" >&2; fail "no text on a circle saved"; }
quit_program
echo PASS
