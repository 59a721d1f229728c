#!/usr/bin/env bash
# A new user writes in a text frame, through the real program on an X
# server with the window system's mouse and keys: a new document, zoomed
# in, the text-frame mode (Ctrl+F3), a click on the page answered "Oui",
# text typed, its first word double-clicked and dragged to the end of the
# line, then Ctrl+Z and Ctrl+Y. The drop must change the text shown, the
# undo bring back what was typed with the dragged word selected again, the
# redo the drop; the saved file holds the one frame.
#
#   user-edits-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/text.qvs

# Pixels that differ between two screens along the first line of the frame.
differ() {
  compare -metric AE -crop 600x50+290+295 "$work/$1.png" "$work/$2.png" null: 2>&1 || true
}
objects() { "$qvsdump" "$doc" | sed -n 's/.*, \([0-9]*\) objects$/\1/p' | head -1; }

start_new_document
xdotool mousemove 640 450 key ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add ctrl+KP_Add
sleep 0.8
shot 1-zoomed

xdotool key ctrl+F3
sleep 0.5
click 300 300 # the question of a frame made by a click
shot 2-question
xdotool key Return # "Oui"
sleep 0.8
xdotool type --delay 60 "Un deux trois"
sleep 0.5
xdotool mousemove 700 600
sleep 0.8
shot 3-typed
[ "$(differ 1-zoomed 3-typed)" -gt 300 ] || fail "the typed text does not show"
# The desktop turned the caret's blinking off (tests/gui/xvfb-lane.sh): over
# more than a whole blink cycle the caret stays as it is.
for i in 1 2 3 4 5; do
  sleep 0.3
  shot 3-still
  [ "$(differ 3-typed 3-still)" = 0 ] || fail "the caret blinks although the desktop turned blinking off"
done

xdotool mousemove 310 320 click --repeat 2 --delay 80 1 # "Un "
sleep 0.8
shot 3-selected
drag 310 320 650 320 # past the end of the line
xdotool mousemove 700 600
sleep 0.8
shot 4-dropped
[ "$(differ 3-typed 4-dropped)" -gt 300 ] || fail "the drop changed nothing"
xdotool key ctrl+z
sleep 0.8
shot 5-undone
[ "$(differ 3-selected 5-undone)" -lt 150 ] || fail "Ctrl+Z does not show the typed text, the word selected again"
xdotool key ctrl+y
sleep 0.8
shot 6-redone
[ "$(differ 4-dropped 6-redone)" -lt 150 ] || fail "Ctrl+Y does not show the drop"

xdotool key Escape
sleep 0.3
save_as "$doc"
[ "$(objects)" = 1 ] || fail "saved $(objects) objects instead of the frame"
"$qvsdump" "$doc" | sed -n "1,8p"
echo "PASS"
