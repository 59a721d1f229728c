#!/usr/bin/env bash
# A new user saves a shape as an object and inserts it again, through the
# real program on an X server with the window system's keys and mouse: a
# rectangle drawn, saved with its context menu's "Sauver l'objet Pavonel...",
# then "Objet Pavonel..." (Shift+F8) opens on the objects' folder with the
# objects shown as their previews; the object chosen follows the pointer and
# lands at the click. The saved document must hold both rectangles, the
# second where the click put it.
#
#   user-inserts-object.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
mkdir -p "$work/objets"
doc=$work/inserted.qvs

dump() { "$qvsdump" "$doc"; }

start_new_document

click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle
click 32 180                         # the arrow
click 620 320                        # the rectangle picked
xdotool mousemove 620 320 click 3 && sleep 0.7
shot 1-context-menu
click 720 692                        # "Sauver l'objet Pavonel..."
sleep 1
xdotool type --delay 20 "$work/objets/rectangle.qvx"
xdotool key Return
for _ in $(seq 1 50); do [ -s "$work/objets/rectangle.qvx" ] && break; sleep 0.1; done
[ -s "$work/objets/rectangle.qvx" ] || fail "no object saved"

click 1000 650   # empty paper: nothing selected
xdotool key shift+F8
sleep 2
shot 2-objects-as-icons
# The object's preview, a black rectangle, where its icon stands.
[ "$(darkest 2-objects-as-icons 120x100+430+195)" -lt 10000 ] || fail "the object is not shown as its preview"
click 484 245    # the object's icon
sleep 0.5
shot 3-object-previewed
[ "$(darkest 3-object-previewed 150x145+771+201)" -lt 10000 ] || fail "the preview column shows nothing"
xdotool key Return
sleep 1
xdotool mousemove 650 500 && sleep 0.3 && xdotool mousemove 700 550 && sleep 0.5
shot 4-object-follows
xdotool click 1 && sleep 1
xdotool mousemove 1000 650 && sleep 0.3
shot 5-object-landed

save_as "$doc"
dump | sed -n 1,12p
[ "$(dump | grep -c '^  CLine')" = 2 ] || fail "saved $(dump | grep -c '^  CLine') rectangles instead of 2"
# The inserted copy lies right of and below the original, where the click put it.
coords() { dump | sed -n "s/^  CLine (\\([0-9-]*\\), \\([0-9-]*\\)).*/\\1 \\2/p"; }
read -r x1 y1 x2 y2 < <(coords | tr '\n' ' ') || true
[ "$x2" -gt "$x1" ] && [ "$y2" -gt "$y1" ] || fail "the object is not where the click put it"
echo "PASS"
