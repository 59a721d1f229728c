#!/usr/bin/env bash
# A new user styles a rectangle and prints it, through the real program on an
# X server with the window system's own mouse and keys (xdotool): a new
# document, a rectangle drawn and selected, "Style du contour" from the
# selection bar with "Tirets" and the thickness 2, a red from the colour window
# opened by the fill colour button, then Ctrl+P and the system's print dialog
# (no printer here: a PDF file) answered with "Imprimer". The PDF must be one
# A4 page with the red rectangle and its dashed outline.
#
#   user-styles-and-prints.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
pdf=$HOME/print.pdf # the print dialog's proposed file

start_new_document
click 32 320                                      # the drawing mode
click 152 79 && drag 560 300 760 420              # a rectangle on the page
click 32 180 && click 660 360                     # selection mode, the rectangle selected
shot 1-rectangle

click 28 119 # "Style du contour"
wait_window "Style du contour"
click 505 269 # "Tirets"
click 620 289 # the thickness "2"
sleep 0.3
shot 2-outline-style
click 677 509 # "OK"
sleep 0.5

click 128 119 # "Couleur du remplissage": the colour window
wait_window "Couleurs"
shot 3-colour-window
click 271 461 # the red swatch
sleep 0.5
click 559 546 # "Fermer"
click 300 600 # back on the view, beside the page
shot 4-styled

xdotool key ctrl+p
sleep 2
shot 5-print-dialog
xdotool key Return # "Imprimer"
one_a4_pdf "$pdf" 100 6-printed-page
# Red pixels of a column (x) or a row (y) of the page, as a string of R and '.'.
reds() { convert "$work/page.png" -crop "$1" txt:- | awk 'NR > 1 { split($2, c, /[(),]/); printf (c[2] > 180 && c[3] < 80 && c[4] < 80) ? "R" : "." } END { print "" }'; }
# The rectangle's middle row: red across, from its left edge to its right.
row=$(reds 827x1+0+340)
left=$(awk '{ print index($0, "R") - 1 }' <<<"$row")
right=$(awk '{ n = split($0, a, ""); for (i = n; i > 0; i--) if (a[i] == "R") { print i - 1; exit } }' <<<"$row")
[ "$left" -ge 0 ] && [ $((right - left)) -gt 200 ] || fail "no red rectangle across the page: $row"
# A dashed outline: along the right edge, some column breaks into red dashes.
dashed=0
for x in $(seq $((right - 4)) $((right + 1))); do
  column=$(reds 1x150+$x+270)
  breaks=$(grep -o "R\.\+R" <<<"$column" | wc -l || true)
  [ "$breaks" -ge 3 ] && dashed=1
done
[ "$dashed" = 1 ] || fail "the outline is not dashed"
echo PASS
