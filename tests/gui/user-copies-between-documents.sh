#!/usr/bin/env bash
# A new user copies a shape from one document into another and pastes what
# other programs put on the clipboard, through the real program on an X
# server with the window system's keys and mouse: a rectangle drawn, picked
# and copied with Ctrl+C, a second document made with Ctrl+N, Ctrl+V and a
# click there; then a text from another program pasted with Ctrl+V into a
# frame being typed, and another program's values ("a;b" lines) pasted as
# a table. The saved second document must hold the rectangle, the text in
# the frame and a table of two rows and two columns.
#
#   user-copies-between-documents.sh PAVONEL QVSDUMP CLIPOFFER [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-pastes-shape.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
clipoffer=$3
shots=${4:-}

source "$(dirname "$0")/session.sh"
doc=$work/second.qvs
dump() { "$qvsdump" "$doc" 2>/dev/null; }
# Another program holding the clipboard: (type, text) pairs, until somebody
# else takes it.
offer() { "$clipoffer" "$@" >>"$work/run.log" 2>&1 & sleep 0.8; }

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle
click 32 180                         # the arrow
click 620 320                        # the rectangle picked
xdotool key ctrl+c && sleep 0.3
shot 1-copied

xdotool key ctrl+n && sleep 2        # a second document
shot 2-second-document
[ "$(differ 1-copied 2-second-document)" != 0 ] || fail "Ctrl+N shows no new document"
xdotool key ctrl+v && sleep 0.5
click 560 600                        # where the copy goes
xdotool mousemove 1200 700 && sleep 0.5
shot 3-rectangle-pasted
[ "$(differ 2-second-document 3-rectangle-pasted)" -gt 100 ] || fail "the paste shows nothing"
click 1000 650                       # empty paper: nothing selected

# A frame being typed takes another program's text at its caret.
xdotool mousemove 640 450 && xdotool key x && sleep 1
xdotool key Return && sleep 1        # "Oui": a frame holding the letter
offer text/plain 'Bonjour'
xdotool key ctrl+v && sleep 0.8
shot 4-text-pasted
xdotool key Escape F2 && sleep 0.5   # back to selecting objects
click 1000 650

# Values from a spreadsheet become a table where the click puts it.
offer text/plain $'a;b\nc;d\n' text/csv $'a;b\r\nc;d\r\n'
xdotool key ctrl+v && sleep 0.5
click 530 250
xdotool mousemove 1200 700 && sleep 0.5
shot 5-table-pasted
[ "$(differ 4-text-pasted 5-table-pasted)" -gt 100 ] || fail "the values show nothing"

save_as "$doc"
dump | tee "$work/dump.txt" | sed -n 1,20p
grep -q '^  CLine' "$work/dump.txt" || fail "the copied rectangle is not in the second document"
grep -q 'text frame 0 of 1: "xBonjour' "$work/dump.txt" || fail "the frame does not hold the pasted text"
# Two rows of two cells, fitted to their values.
grep -q '^  CTableau ' "$work/dump.txt" || fail "no table made of the values"
grep -q '^    table 2 x 2$' "$work/dump.txt" || fail "the table is not two by two"

echo "PASS"
