#!/usr/bin/env bash
# A new user prints three copies of a label, through the real program on an
# X server with the window system's own mouse and keys (xdotool): a new
# document on Avery-7160 sheets, a text typed on its page, which becomes the
# master page ("Page" > "Convertir en page maître"), a new page added from
# the page tabs' menu, a rectangle drawn in its first label, Ctrl+P, three
# copies typed in the repetition dialog, then the system's print dialog (no
# printer here: a PDF file), "Imprimer en miroir" ticked on its "Fond,
# miroir, livret" tab, answered with "Imprimer". The PDF must be one A4 page
# with the rectangle on the first three labels only and the master page's
# text. Then "Réglages des imprimantes..." chosen in the Fichier menu opens
# the printer calibration dialog.
#
#   user-prints-labels.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
pdf=$HOME/print.pdf # the print dialog's proposed file

start_on_avery_sheet
# A text on the first page, made the master page: "aMaitre" in 36 points.
xdotool mousemove 683 560 key a && sleep 1
xdotool key Return && sleep 1 # "Oui": a text frame holding the letter
xdotool type --delay 60 "Maitre"
xdotool key ctrl+a
xdotool mousemove 278 77 click --repeat 2 --delay 80 1 # the size box
sleep 0.3
xdotool type "36"
xdotool key Return && sleep 0.5
xdotool key Escape && sleep 0.5
click 274 8   # "Page"
click 359 321 # "Convertir en page maître"
sleep 0.8
# A new page from the page tabs' menu: the labels are designed there.
xdotool mousemove 190 770 click 3
sleep 0.7
click 290 736 # "Ajouter une nouvelle page"
sleep 1.5
click 32 320                            # the drawing mode
click 152 79 && drag 530 250 610 295    # a rectangle in the first label
shot 1-design

xdotool key ctrl+p
wait_window "^Impression$"
shot 2-repetition
click 660 308 # "Nombre d'exemplaires :"
xdotool key ctrl+a
xdotool type "3"
sleep 0.3
shot 3-three-copies
xdotool key Return
sleep 2
shot 4-print-dialog
# The program's own tab: "Imprimer en miroir" ticked.
click 463 428 # "Options >>"
click 616 430 # "Fond, miroir, livret"
click 432 461 # "Imprimer en miroir"
shot 4b-mirror
click 790 641 # "Imprimer" (below the range group, which offers the selection)
one_a4_pdf "$pdf" 40 5-printed-page
# The labels' centres at 40 dpi: 66 mm apart across, 38.1 mm down.
grey() { convert "$work/page.png" -format "%[fx:round(255*p{$1,$2}.intensity)]" info:; }
for column in 0 1 2; do
  x=$((60 + column * 104))
  [ "$(grey $x 54)" -lt 60 ] || fail "label $((column + 1)) not printed"
  [ "$(grey $x 114)" -gt 200 ] || fail "a copy on the second row under label $((column + 1))"
done
# The master page's "aMaitre", 52 to 95 mm across and 77 to 88 mm down,
# mirrored as the whole sheet is.
[ "$(darkest page 60x14+184+124)" -lt 20000 ] || fail "the master page's text is not on the sheet"

# The printer calibration from the Fichier menu, with the mouse.
click 45 8    # "Fichier"
click 135 343 # "Réglages des imprimantes..."
wait_window "Réglages de l'imprimante"
shot 6-printer-calibration
xdotool key Escape
echo PASS
