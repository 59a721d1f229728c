#!/usr/bin/env bash
# A new user chooses "Insertion" > "Tableau...", asks for 3 rows, 3 columns
# and 0.3 cm between the cells, and draws the table: once it is selected, a
# dotted line runs along the boundaries between the cells. A right click on
# it shows the table's menu, from "Copier" to "Sauver l'objet Pavonel...".
#
#   user-draws-table.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"

start_new_document
xdotool key alt+i && sleep 0.7 # "&Insertion"
xdotool key t && sleep 1       # "&Tableau..."
xdotool key ctrl+a && xdotool type "3"
xdotool key Tab ctrl+a && xdotool type "3"
xdotool key Tab ctrl+a && xdotool type "0.3"
shot 1-dialog
xdotool key Return && sleep 1
drag 560 300 800 450
click 1000 600 # nothing selected
shot 2-drawn
click 600 320 # the table
shot 3-selected
# The gap between the first two rows: grey cell guides only, then the black dots.
[ "$(darkest 2-drawn 100x5+570+347)" -gt 30000 ] || fail "a grid shows before the table is selected"
[ "$(darkest 3-selected 100x5+570+347)" -lt 10000 ] || fail "no dotted boundary in the selected table"
xdotool mousemove 600 320 click 3
sleep 1
shot 4-menu
# The menu's own lines: its first item at the top, its last far below.
[ "$(differ 3-selected 4-menu)" -gt 5000 ] || fail "no menu at the right click"
[ "$(darkest 4-menu 40x8+628+5)" -lt 20000 ] || fail "no \"Copier\" at the top of the menu"
xdotool key Escape && sleep 0.5
echo PASS
