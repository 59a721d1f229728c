#!/usr/bin/env bash
# A new user projects a graphic text on a sphere and types its radius:
# "Bonjour" written with the "T" of the mode bar, taken in a rubber band,
# "Déformations" > "Sphère" from its menu. The sphere's "Paramètres" box
# shows at the view's top-left; a radius typed there moves the handles on
# the page at once, and Enter ("Valider") keeps the deformation in one undo
# step: Ctrl+Z brings the plain text back, Ctrl+Y the sphere. The box takes
# the keyboard when it shows and the page when it goes, without a click. Saved and
# reopened, the text still holds its sphere (32871).
#
#   user-types-sphere-radius.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-deforms-graphic-text.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/sphere.qvs

start_new_document
type_graphic_text "Bonjour"
select_graphic_text
shot 1-selected
open_deformations_menu
shot 2-menu
click 1060 480 # "Sphère"
wait_window "Paramètres"
xdotool mousemove 1100 700
sleep 0.5
shot 3-sphere
# The box at the view's top-left corner, just inside its rulers.
eval "$(xdotool search --onlyvisible --name "Paramètres" getwindowgeometry --shell)"
[ "$X" -eq 104 ] && [ "$Y" -eq 164 ] || fail "the box is at $X,$Y, not at the view's top-left"
[ "$(differ 1-selected 3-sphere)" -gt 2000 ] || fail "no sphere handles on the page"
# The box has the keyboard, its radius field selected: the radius is typed
# without a click, with a window manager or without.
xdotool type --delay 60 "8"
xdotool mousemove 1100 700
sleep 0.8
shot 4-radius
[ "$(differ 3-sphere 4-radius)" -gt 1000 ] || fail "the typed radius does not move the handles"
xdotool key Return # "Valider"
sleep 0.8
# The page takes the keyboard back when the box goes: Ctrl+Z below needs no click.
xdotool mousemove 1100 700
sleep 0.3
shot 5-kept
! xdotool search --onlyvisible --name "Paramètres" >/dev/null 2>&1 || fail "the box stays open"
[ "$(differ 1-selected 5-kept)" -gt 800 ] || fail "the text is not on the sphere"
xdotool key ctrl+z
sleep 0.8
shot 6-undone
[ "$(differ 1-selected 6-undone)" -lt 150 ] || fail "Ctrl+Z does not bring the plain text back"
xdotool key ctrl+y
sleep 0.8
shot 7-redone
[ "$(differ 5-kept 7-redone)" -lt 150 ] || fail "Ctrl+Y does not put the text on the sphere again"

save_as "$doc"
"$qvsdump" "$doc" >"$work/dump.txt"
grep -q 'graphic text "Bonjour".*deformation 32871' "$work/dump.txt" ||
  { cat "$work/dump.txt" >&2; fail "no text on a sphere saved"; }
quit_program
open_document "$doc" "sphere"
xdotool mousemove 1100 700
sleep 0.3
shot 8-reopened
# The letters alone: the reopened text is not selected.
letters() { compare -metric AE -crop 140x42+577+255 "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }
[ "$(letters 5-kept 8-reopened)" -lt 30 ] && [ "$(letters 6-undone 8-reopened)" -gt 500 ] ||
  fail "the reopened text is not on its sphere"
quit_program
echo PASS
