#!/usr/bin/env bash
# A new user deforms a graphic text freely: "Bonjour" written with the "T"
# of the mode bar, taken in a rubber band, "Déformations" > "Déformation
# libre" from its menu, the top-right handle of the grid dragged up and
# right, Enter. The text must bend in one undo step: Ctrl+Z brings the plain
# text back, Ctrl+Y the bent one; the saved text holds its free deformation
# (32869).
#
#   user-deforms-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/libre.qvs

start_new_document
type_graphic_text "Bonjour"
select_graphic_text
shot 1-selected
open_deformations_menu
click 1060 436 # "Déformation libre"
xdotool mousemove 1100 700
sleep 0.8
shot 2-grid
drag 732 242 800 170 # the top-right handle
xdotool mousemove 1100 700
sleep 0.5
shot 3-dragged
xdotool key Return
sleep 0.8
shot 4-kept
[ "$(differ 1-selected 4-kept)" -gt 800 ] || fail "the text is not deformed"
xdotool key ctrl+z
sleep 0.8
shot 5-undone
[ "$(differ 1-selected 5-undone)" -lt 150 ] || fail "Ctrl+Z does not bring the plain text back"
xdotool key ctrl+y
sleep 0.8
shot 6-redone
[ "$(differ 4-kept 6-redone)" -lt 150 ] || fail "Ctrl+Y does not deform the text again"

xdotool key Escape
sleep 0.3
save_as "$doc"
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Bonjour".*deformation 32869' "$work/dump.txt" ||
  { cat "$work/dump.txt" >&2; fail "no deformed text saved"; }
quit_program
echo PASS
