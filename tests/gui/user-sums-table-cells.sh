#!/usr/bin/env bash
# A new user in a French setting (decimal comma) makes a table of 4 rows and
# 1 column with "Insertion" > "Tableau..." and two clicks, types 1, 2 and
# 3,5 into its first three cells in the text mode, and in the last cell
# chooses "Insérer" > "Somme..." from the text menu: the dialog proposes
# rows 1 to 3 and OK shows 6,50 in the cell. Once the 2 becomes 4 the cell
# shows 8,50; saved, quit and reopened it still does.
#
#   user-sums-table-cells.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
# Numbers as a French user writes them; the rest of the setting stays.
unset LC_ALL
export LANG=C.UTF-8 LC_NUMERIC=fr_FR.UTF-8
doc=$HOME/somme.qvs
# The last cell's text as the saved document holds it.
total() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    cell 3, 0: //p'; }
# Pixels that differ between two screens over the last cell.
differ_total() {
  compare -metric AE -crop 290x50+505+435 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
away() { xdotool mousemove 1000 650; sleep 0.6; }
# How light, in per cent, a strip along the left edge of the first three cells is.
lightness() { convert "$work/$1.png" -crop 6x160+503+262 -colorspace Gray -format "%[fx:int(100*mean)]" info:; }

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add # zoomed in: the table large
sleep 0.8
insert_table 4 1 0
drag 500 250 800 490 # four rows of 60 pixels from y = 250
click 1000 650

xdotool key ctrl+F3 && sleep 0.5 # the text mode: a click puts the caret in a cell
click 600 280 && xdotool type --delay 40 "1"
click 600 340 && xdotool type --delay 40 "2"
click 600 400 && xdotool type --delay 40 "3,5"
click 600 460
away
shot 1-values
xdotool mousemove 600 460 click 3 && sleep 0.8 # the text menu
xdotool key i && sleep 0.5                     # "&Insérer"
xdotool key s && sleep 1                       # "&Somme..."
wait_window "Somme"
shot 2-sum-dialog
# The proposed cells show selected (inverted) beside the dialog, and no longer once it is closed.
[ "$(lightness 2-sum-dialog)" -lt 20 ] || fail "the proposed cells do not show while the dialog is open"
xdotool key Return && sleep 0.8
away
shot 3-sum
[ "$(differ_total 1-values 3-sum)" -gt 50 ] || fail "the sum does not show in the last cell"
[ "$(lightness 3-sum)" -gt 80 ] || fail "the proposed cells stay selected"

# The 2 becomes 4: the sum follows.
xdotool key Escape && sleep 0.5
click 600 340 # the caret after the 2
xdotool key BackSpace && xdotool type --delay 40 "4"
click 600 460
away
shot 4-edited
[ "$(differ_total 3-sum 4-edited)" -gt 20 ] || fail "the sum does not follow the edit"

xdotool key Escape F2 && sleep 0.5
click 1000 650
save_as "$doc"
[ -z "$shots" ] || cp "$doc" "$shots/"
echo "last cell: $(total)"
[ "$(total)" = '"8,50"' ] || fail "the saved sum is not 8,50"
quit_program
open_document "$doc" "somme"
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add # zoomed in as before
away
shot 5-reopened
[ "$(differ_total 4-edited 5-reopened)" -lt 50 ] || fail "the reopened sum differs"
echo PASS
