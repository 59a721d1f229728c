#!/usr/bin/env bash
# A new user draws a rectangle and prints it as a poster from its context
# menu: a right click on it, "Imprimer en poster...", the poster dialog with
# "Objets sélectionnés" chosen and its preview of the rectangle, two sheets
# typed across (the preview shows the sheets' border), OK. The poster page
# shows with the rectangle enlarged over it; no printer is installed here:
# the print says so, and the page shown before comes back as it was,
# without the poster page.
#
#   user-prints-poster.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# Pixels of the poster dialog's preview that differ between two screens.
preview_differs() {
  compare -metric AE -crop 200x230+402+244 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 300 760 420 # a rectangle
click 32 180 && click 660 360        # selection mode, the rectangle selected
shot 1-page

xdotool mousemove 660 360 click 3 && sleep 1
shot 2-context-menu
click 750 754 # "Imprimer en poster..."
wait_window "Imprimer sur plusieurs feuilles"
shot 3-poster-dialog
[ "$(darkest 3-poster-dialog 200x230+402+244)" -lt 20000 ] || fail "the preview does not show the rectangle"
xdotool mousemove 760 307 click --repeat 2 --delay 80 1
xdotool key ctrl+a && xdotool type "2" && xdotool key Tab && sleep 0.8
shot 4-two-sheets
[ "$(preview_differs 3-poster-dialog 4-two-sheets)" -gt 100 ] || fail "the preview does not follow the sheets"
xdotool key Return # OK
wait_window "Pavonel"
sleep 1
shot 5-no-printer
# Behind the message, the poster page shown with the rectangle across it.
[ "$(darkest 5-no-printer 200x40+400+550)" -lt 20000 ] || fail "the poster page does not show its copy"
xdotool key Return && sleep 1
click 1000 600 && click 660 360 # the rectangle selected again, as in the first screen
shot 6-page-back
[ "$(differ 1-page 6-page-back)" -lt 200 ] || fail "the page shown before did not come back"
echo PASS
