#!/usr/bin/env bash
# A new user pours a text into a shape, through the real program on an X
# server with the window system's mouse and keys: a rectangle drawn and
# filled in yellow from the colour window, a text
# frame made by a click in the text-frame mode (Ctrl+F3) and answered "Oui",
# two paragraphs typed, both objects taken in a rubber band, then the
# selection's menu item "Placer le texte à l'interieur", Ctrl+Z and Ctrl+Y.
# The frame must leave its place for the shape, the undo bring both back as
# they were, the redo the poured text; the saved file holds one group.
#
#   user-pours-text.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/pour.qvs
objects() { "$qvsdump" "$doc" | sed -n 's/.*, \([0-9]*\) objects$/\1/p' | head -1; }

start_new_document
click 32 320                         # the pencil of the mode palette
click 152 79 && drag 700 300 900 420 # a rectangle
click 32 180                         # the arrow
click 800 360
click 128 119 # "Couleur du remplissage": a light yellow, so the text shows on it
click 367 447
click 559 546 # "Fermer"
click 32 180  # the main window takes the keys again
xdotool key ctrl+F3
sleep 0.5
click 450 300 # the question of a frame made by a click
xdotool key Return # "Oui"
sleep 0.8
xdotool type --delay 40 "Le texte entre dans la forme."
xdotool key Return
xdotool type --delay 40 "Second paragraphe."
sleep 0.5
xdotool key Escape
sleep 0.3

click 32 180
drag 380 260 950 700 # both objects in the band
xdotool mousemove 1100 650
sleep 0.5
shot 1-selected
xdotool mousemove 800 360 click 3
sleep 0.8
shot 2-menu
click 900 504 # "Placer le texte à l'interieur", above "Grouper"
xdotool mousemove 1100 650
sleep 0.8
shot 3-poured
[ "$(differ 1-selected 3-poured)" -gt 2000 ] || fail "the frame did not go into the shape"
xdotool key ctrl+z
sleep 0.8
shot 4-undone
[ "$(differ 1-selected 4-undone)" -lt 150 ] || fail "Ctrl+Z does not bring the frame and the shape back"
xdotool key ctrl+y
sleep 0.8
shot 5-redone
[ "$(differ 3-poured 5-redone)" -lt 150 ] || fail "Ctrl+Y does not show the poured text"

xdotool key Escape
sleep 0.3
xdotool key ctrl+s
sleep 1.5
xdotool key ctrl+a
xdotool type --delay 20 "$doc"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$doc" ] && break; sleep 0.1; done
[ -s "$doc" ] || fail "nothing saved"
[ "$(objects)" = 1 ] || fail "saved $(objects) objects instead of the shape grouped with its frame"
"$qvsdump" "$doc" | sed -n "7,9p"
echo "PASS"
