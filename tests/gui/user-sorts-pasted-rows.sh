#!/usr/bin/env bash
# A new user draws a table of 3 rows and 2 columns, copies three lines of
# "nom;ville" from another program (LF line ends, as text on Linux is),
# clicks the table's first cell and pastes with Ctrl+V: one line a row.
# From the cell's menu, "Trier" > "&A-Z" orders the rows by name; Ctrl+Z
# puts back the pasted order. The saved documents hold both orders.
#
#   user-sorts-pasted-rows.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/tri.qvs
# The cells' texts as the saved document holds them, one line a cell.
cells() { "$qvsdump" "$1" 2>/dev/null | sed -n 's/^    cell \([0-9]\), \([0-9]\): /\1\2 /p' | tr '\n' ' '; }

start_new_document
insert_table 3 2 0
drag 500 300 800 450 # three rows of 50 pixels, two columns of 150
click 1000 650

# Copied in another program: the clipboard holds plain text.
printf 'Martin;Lyon\nAubert;Nantes\nDupont;Brest\n' | xclip -selection clipboard -i
sleep 0.3
click 560 320 && sleep 0.6 # the table (apart, not a double click)
click 560 320               # its first cell
xdotool key ctrl+v && sleep 1
click 1000 650
shot 1-pasted
save_as "$doc"
pasted=$(cells "$doc")
echo "pasted: $pasted"
[[ $pasted == *'00 "Martin" 01 "Lyon" 10 "Aubert" 11 "Nantes" 20 "Dupont" 21 "Brest"'* ]] ||
  fail "the lines did not land one a row"

click 560 320 && sleep 0.6
click 560 320                                  # the first cell again
xdotool mousemove 560 320 click 3 && sleep 0.8 # the cell's menu
# "Trier" sits above the two justification menus at its end.
xdotool key Up Up Up && sleep 0.3
xdotool key Right && sleep 0.5                 # its "&A-Z" first
shot 2-menu
xdotool key Return && sleep 1
click 1000 650
shot 3-sorted
[ "$(differ 1-pasted 3-sorted)" -gt 200 ] || fail "the sorted rows look the same"
xdotool key ctrl+s && sleep 1.5
sorted=$(cells "$doc")
echo "sorted: $sorted"
[[ $sorted == *'00 "Aubert" 01 "Nantes" 10 "Dupont" 11 "Brest" 20 "Martin" 21 "Lyon"'* ]] ||
  fail "the rows are not in A-Z order"

xdotool key ctrl+z && sleep 1
click 1000 650
shot 4-undone
[ "$(differ 1-pasted 4-undone)" -lt 50 ] || fail "the undone table does not show the pasted order"
xdotool key ctrl+s && sleep 1.5
[ "$(cells "$doc")" = "$pasted" ] || fail "undo did not give the pasted order back"
echo PASS
