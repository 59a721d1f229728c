#!/usr/bin/env bash
# A new user draws a table of 4 rows and 3 columns and fills it by pasting
# four lines of three values. In the second row's first cell, Alt+r selects
# the row; "Supprimer la ligne" from the menu of the selected cells takes it
# out; from a cell's menu, "Ajouter..." > "Insérer une c&olonne après" adds
# a column. The saved document holds 3 rows of 4 cells, the second row gone.
#
#   user-deletes-table-row.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/lignes.qvs
table() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    table //p'; }
cells() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    cell \([0-9]\), \([0-9]\): /\1\2 /p' | tr '\n' ' '; }

start_new_document
insert_table 4 3 0
drag 500 300 800 500 # four rows of 50 pixels, three columns of 100
click 1000 650

printf 'a;b;c\nd;e;f\ng;h;i\nj;k;l\n' | xclip -selection clipboard -i
sleep 0.3
click 550 325 && sleep 0.6 # the table
click 550 325              # its first cell
xdotool key ctrl+v && sleep 1

click 550 375 && sleep 0.6 # a cell of the second row
xdotool key alt+r && sleep 0.8
shot 1-row-selected
xdotool mousemove 550 375 click 3 && sleep 0.8 # the selected cells' menu
# "Sélectionner la table", the two insertions, the split, then "Supprimer la ligne".
xdotool key Down Down Down Down Down && sleep 0.3
shot 2-menu
xdotool key Return && sleep 1

click 1000 650
click 550 325 && sleep 0.6
click 550 325                                  # the first cell
xdotool mousemove 550 325 click 3 && sleep 0.8 # the cell's menu
xdotool key Down Down Down Down && sleep 0.3   # "Ajouter..."
xdotool key Right && sleep 0.5
xdotool key o && sleep 1                       # "Insérer une c&olonne après"
click 1000 650
shot 3-column-added
save_as "$doc"
echo "table $(table): $(cells)"
[ "$(table)" = "3 x 4" ] || fail "the table is not 3 rows of 4 columns"
[[ $(cells) == '00 "a" 01 "" 02 "b" 03 "c" 10 "g" 11 "" 12 "h" 13 "i" 20 "j" 21 "" 22 "k" 23 "l" ' ]] ||
  fail "the second row did not go, or the column is not after the first"
echo PASS
