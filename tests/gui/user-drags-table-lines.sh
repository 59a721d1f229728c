#!/usr/bin/env bash
# A new user draws a table of 4 rows and 3 columns. With the table selected
# and Ctrl held (the table's lines answer then), the line under the first row
# is dragged 20 pixels down: the first row grows, the others keep their
# heights. The line under the second row is then dragged far below the third
# row: the pointer stays between the line's neighbours, so the second row
# grows by the third row's height at most. Last, a press in a selected cell
# dragged two rows down and one column right stretches the cell range over
# those six cells.
#
#   user-drags-table-lines.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$HOME/lignes.qvs
heights() { "$qvsdump" "$doc" 2>/dev/null | sed -n 's/^    row heights //p'; }

start_new_document
insert_table 4 3 0
drag 500 300 800 500 # four rows of 50 pixels, three columns of 100
click 1000 650
save_as "$doc"
read -r h0 h1 h2 h3 <<<"$(heights)"
echo "drawn: $h0 $h1 $h2 $h3"

click 650 325 && sleep 0.6 # the table
xdotool keydown ctrl      # Ctrl shows the table's lines
xdotool mousemove 650 351 && sleep 0.3
drag 650 350 650 370       # the line under the first row
xdotool keyup ctrl
shot 1-row-line
xdotool key ctrl+s && sleep 1
read -r a0 a1 a2 a3 <<<"$(heights)"
echo "first line dragged: $a0 $a1 $a2 $a3"
((a0 > h0 && a1 == h1 && a2 == h2 && a3 == h3)) || fail "the first row did not grow by itself"

xdotool keydown ctrl
xdotool mousemove 650 421 && sleep 0.3
drag 650 420 650 580 # the line under the second row (now at 420), far below the third
xdotool keyup ctrl
shot 2-held-in-table
xdotool key ctrl+s && sleep 1
read -r b0 b1 b2 b3 <<<"$(heights)"
echo "second line dragged past its neighbour: $b0 $b1 $b2 $b3"
# Held between its neighbours, the line grows the row by the next row's
# height at most (a pixel's rounding aside), not by the 160 pixels dragged.
((b0 == a0 && b1 > a1 && b1 - a1 <= a2 + a2 / 40 && b2 == a2 && b3 == a3)) || fail "the line left its neighbours"

click 1000 650
click 550 325 && sleep 0.6 # the table
click 550 325 && sleep 0.6 # its first cell
shot 3-one-cell
xdotool mousemove 551 326 && sleep 0.3
drag 550 325 650 475 # on to the cell of the next column, third row
shot 4-range
changed=$(compare -metric AE -crop 80x30+610+480 "$work/3-one-cell.png" "$work/4-range.png" null: 2>&1 || true)
echo "pixels changed in the range's last cell: $changed"
((${changed%% *} > 50)) || fail "the cell range did not stretch"
echo PASS
