#!/usr/bin/env bash
# A new user bends a graphic text into a predefined shape and ends a free
# deformation from its right-button menu: "Bonjour" written with the "T" of
# the mode bar and taken in a rubber band; "Déformations" > "Forme
# prédéfinie" from its menu floats the shapes' palette near the click, and a
# shape bends the text in one undo step. Then "Déformation libre", a handle
# dragged, a right click and "Conserver les déformations": the text stays
# bent and the saved text holds a free deformation (32869).
#
#   user-shapes-graphic-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-deforms-graphic-text.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/forme.qvs

# The graphic text's menu, "Déformations", then the item at height $1.
deformations_item() {
  xdotool mousemove 700 248 click 3
  sleep 0.8
  xdotool mousemove 768 326
  sleep 0.8
  xdotool mousemove 1060 326
  sleep 0.3
  click 1060 "$1"
}

start_new_document
type_graphic_text "Bonjour"
select_graphic_text
shot 1-selected

deformations_item 414 # "Forme prédéfinie"
xdotool mousemove 1100 700
sleep 0.8
shot 2-palette
[ "$(compare -metric AE -crop 300x300+780+330 "$work/1-selected.png" "$work/2-palette.png" null: 2>&1 || true)" -gt 2000 ] ||
  fail "no palette near the click"
click 816 364 # the palette's first shape, an arch
xdotool mousemove 1100 700
sleep 0.8
shot 3-shaped
[ "$(differ 1-selected 3-shaped)" -gt 800 ] || fail "the shape does not bend the text"
xdotool key ctrl+z
sleep 0.8
shot 4-undone
[ "$(differ 1-selected 4-undone)" -lt 150 ] || fail "Ctrl+Z does not bring the plain text back"

deformations_item 436 # "Déformation libre"
xdotool mousemove 1100 700
sleep 0.8
drag 732 242 800 170 # the top-right handle
xdotool mousemove 1000 600 click 3 # the mode's menu
sleep 0.8
shot 5-menu
click 1110 632 # "&Conserver les déformations"
xdotool mousemove 1100 700
sleep 0.8
shot 6-kept
[ "$(differ 1-selected 6-kept)" -gt 800 ] || fail "the text is not deformed"

xdotool key Escape
sleep 0.3
save_as "$doc"
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Bonjour".*deformation 32869' "$work/dump.txt" ||
  { cat "$work/dump.txt" >&2; fail "no deformed text saved"; }
quit_program
echo PASS
