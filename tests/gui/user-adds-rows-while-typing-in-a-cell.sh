#!/usr/bin/env bash
# A new user typing in a table's cell adds and removes rows and columns
# from the right-click menu, as the help says: in a 2 x 2 table, "Noël"
# typed in the first cell, then its menu's "Ajouter..." > "Insérer une
# l&igne après"; "Été" typed in the first row's second cell, then
# "Supprimer..." > "Supprimer la &colonne". The saved table has 3 rows of 1
# column, "Noël" in its first cell.
#
#   user-adds-rows-while-typing-in-a-cell.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/cellules.qvs
table() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    table //p'; }
first_cell() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    cell 0, 0: //p'; }

# Typing in a cell of the first row (X): back to the selection mode (F2),
# the table, the cell, then the text.
type_in_cell() {
  xdotool key F2 && sleep 0.5
  click 1000 650
  click "$1" 325 && sleep 0.6
  click "$1" 325 && sleep 0.6
  xdotool type --delay 60 "$2" && sleep 0.5
}
# The right-click menu of the cell typed in (X), the sub-menu at the given
# row entered, and the item of that mnemonic.
cell_menu() {
  xdotool mousemove "$1" 330 click 3 && sleep 0.8
  xdotool mousemove $(($1 + 55)) $((330 + $2)) && sleep 0.8
  shot "$4"
  xdotool key Right && sleep 0.4
  xdotool key "$3" && sleep 1
}

start_new_document
insert_table 2 2 0
drag 500 300 800 400 # two rows of 50 pixels, two columns of 150
type_in_cell 550 "Noël"
cell_menu 560 148 i 1-add-menu # "Ajouter..." > "Insérer une l&igne après"
type_in_cell 720 "Été"
cell_menu 730 170 c 2-delete-menu # "Supprimer..." > "Supprimer la &colonne"
xdotool key F2 && sleep 0.5
click 1000 650
shot 3-table
save_as "$doc"
echo "table $(table), first cell $(first_cell)"
[ "$(table)" = "3 x 1" ] || fail "the table is $(table), not 3 rows of 1 column"
[ "$(first_cell)" = '"Noël"' ] || fail "the first cell holds $(first_cell), not \"Noël\""
echo PASS
