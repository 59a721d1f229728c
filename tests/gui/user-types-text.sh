#!/usr/bin/env bash
# A new user types into a text frame, through the real program on an X
# server with the window system's keys and mouse: on a new document zoomed
# in, a letter key answered "Oui" makes a frame holding the letter; Ctrl+A
# and Delete empty it; "Élève été" typed, three Backspaces, a double click
# on "Élève" and "Œil" typed over it, Enter and "deux". The frame must read
# "Œil" above "deux"; Shift+Home and Delete then empty the second line, and
# the saved file holds the text "Œil" and an empty paragraph.
#
#   user-types-text.sh PAVONEL QVSDUMP [SHOT_DIR]
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/typed.qvs
# Pixels that differ between two screens over the frame's first lines.
lines_differ() {
  compare -metric AE -crop 600x100+380+345 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
shot 1-zoomed
xdotool key a && sleep 1
shot 2-question
xdotool key Return && sleep 1 # "Oui"
shot 3-frame
xdotool key ctrl+a
selected() { shot 4-all-selected; [ "$(lines_differ 3-frame 4-all-selected)" != 0 ]; }
eventually selected || fail "Ctrl+A shows no selection"
xdotool key Delete
# Right of the caret, where the letter stood: white.
emptied() { shot 5-emptied; [ "$(darkest 5-emptied 40x20+394+348)" -gt 60000 ]; }
eventually emptied || fail "Delete left text in the frame"
xdotool type --delay 60 "Élève été"
sleep 0.4
xdotool key BackSpace BackSpace BackSpace && sleep 0.4
shot 6-typed
xdotool mousemove 410 358 click --repeat 2 --delay 80 1 # on "Élève"
sleep 0.6
shot 7-word-selected
xdotool type --delay 60 "Œil"
xdotool key Return
xdotool type --delay 60 "deux"
sleep 0.6
shot 8-two-lines
[ "$(lines_differ 6-typed 8-two-lines)" != 0 ] || fail "the new text does not show"
xdotool key shift+Home && sleep 0.3
xdotool key Delete && sleep 0.4
shot 9-second-line-emptied

save_as "$doc"
"$qvsdump" "$doc" 2>/dev/null | grep "text frame" | tee "$work/text.txt"
grep -q 'text frame 0 of 1: "Œil\\r\\r"' "$work/text.txt" || fail "the frame does not hold \"Œil\" and an empty line"
echo "PASS"
