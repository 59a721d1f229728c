#!/usr/bin/env bash
# A new user fills a page from the Insertion and Publipostage menus, through
# the real program on an X server with the window system's keys and mouse:
# F8 opens "Importation de fichier", the JPEG typed there follows the pointer
# and lands at the click; "Tableau..." asks rows and columns and the table is
# drawn by a press and a drag; with an address list linked, a text frame
# being typed into takes "Insertion champ..." with the field chosen in the
# list. The saved document must hold the picture and one merge field.
#
#   user-inserts-pictures.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/inserted.qvs
convert -size 300x200 gradient:red-blue -density 150 -units PixelsPerInch "$work/photo.jpg"
printf 'Nom,Ville\r\nDupont,Paris\r\nMartin,Lyon\r\n' >"$work/list.csv"
dump() { "$qvsdump" "$doc"; }

start_new_document

xdotool key F8 && sleep 1.5
shot 1-picture-dialog
xdotool type --delay 20 "$work/photo.jpg"
xdotool key Return && sleep 1.5
xdotool mousemove 600 400 && sleep 0.3 && xdotool mousemove 620 420 && sleep 0.5
shot 2-picture-follows
xdotool click 1 && sleep 1
xdotool mousemove 1000 650 && sleep 0.3
shot 3-picture-landed
[ "$(differ 2-picture-follows 3-picture-landed)" -gt 1000 ] || fail "the picture did not land"

click 330 8   # "Insertion"
shot 4-insert-menu
click 357 163 # "Tableau..."
sleep 1
shot 5-table-dialog
xdotool key Return && sleep 0.5 # two rows, two columns
drag 560 540 760 640
xdotool mousemove 1000 650 && sleep 0.3
shot 6-table-drawn
[ "$(differ 3-picture-landed 6-table-drawn)" -gt 1000 ] || fail "no table drawn"
# Tables are not written into documents yet: the table goes again, by Ctrl+Z.
xdotool key ctrl+z && sleep 0.5
xdotool mousemove 1000 660 && sleep 0.3
shot 6b-table-undone

click 537 8   # "Publipostage"
click 600 29  # "Sélection base de données..."
sleep 1
xdotool type --delay 20 "$work/list.csv"
xdotool key Return && sleep 1.5
xdotool key Return && sleep 1 # "Virgule"
click 737 403 # the hint: "Non"
sleep 1
shot 7-linked

click 32 267 # the text-block mode, its button below the merge bar now shown
drag 560 300 800 380
xdotool type --delay 30 "Cher "
sleep 0.5
click 537 8   # "Publipostage"
shot 8-merge-menu
click 577 167 # "Insertion champ..."
sleep 1
shot 9-field-choice
xdotool key Return && sleep 1 # the first field, "Nom"
shot 10-field-inserted
xdotool key F2 && sleep 0.5
save_as "$doc"
dump | sed -n 1,20p
dump | grep -q "CForeBmp" || fail "no picture saved"
dump | grep -q ", 1 fields" || fail "the document does not count one merge field"
echo "PASS"
