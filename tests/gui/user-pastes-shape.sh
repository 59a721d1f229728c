#!/usr/bin/env bash
# A new user copies a shape and pastes it, through the real program on an X
# server with the window system's keys and mouse: a rectangle drawn on a new
# document, picked, Ctrl+C, Ctrl+V and a click on the page where the copy
# goes. The window must show the copy at once, as a full repaint shows it,
# and the saved file must hold it on the page at the click.
#
#   user-pastes-shape.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen (the same layout as user-draws-shapes.sh).
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/pasted.qvs
dump() { "$qvsdump" "$doc"; }

start_new_document

click 32 320                         # the drawing mode
click 152 79 && drag 560 280 680 360 # a rectangle
click 32 180                         # the arrow
click 620 320                        # the rectangle picked
shot 1-picked
xdotool key ctrl+c && sleep 0.3
xdotool key ctrl+v && sleep 0.5
click 760 460                        # where the copy goes
xdotool mousemove 1200 700 && sleep 0.5
shot 2-pasted
[ "$(differ 1-picked 2-pasted)" != 0 ] || fail "the paste shows nothing"
click 1000 650                       # empty paper: nothing selected
shot 3-deselected

save_as "$doc"
dump | sed -n 1,12p
click 45 8   # "Fichier"
xdotool key q && sleep 0.4 # "&Quitter"
# The program owns the clipboard: it asks whether the copy stays there.
sleep 1
shot 3b-keep-question
xdotool key Return
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$app" 2>/dev/null || fail "the program did not quit"
[ "$(dump | grep -c '^  CLine')" = 2 ] || fail "saved $(dump | grep -c '^  CLine') rectangles instead of 2"
# Both rectangles lie on the page (its corner is at three quarters of its
# size in the work area), the copy right of and below the original, where
# the click put it.
coords() { dump | sed -n "s/^  CLine (\\([0-9-]*\\), \\([0-9-]*\\)).*/\\1 \\2/p"; }
left=$((21000000 * 3 / 4)) top=$((29700000 * 3 / 4))
while read -r x y; do
  [ "$x" -ge "$left" ] && [ "$y" -ge "$top" ] && [ "$x" -lt $((left + 21000000)) ] &&
    [ "$y" -lt $((top + 29700000)) ] || fail "a rectangle lies off the page at ($x, $y)"
done < <(coords)
read -r x1 y1 x2 y2 < <(coords | tr '\n' ' ') || true
[ "$x2" -gt "$x1" ] && [ "$y2" -gt "$y1" ] || fail "the copy is not where the click put it"

# Reopened, the page is painted whole: it must show what the window showed.
"$pavonel" "$doc" >>"$work/run.log" 2>&1 &
app=$!
wait_window "pasted"
sleep 1
shot 4-reopened
[ "$(differ 3-deselected 4-reopened)" = 0 ] || fail "the window after the paste differs from a full repaint"
echo "PASS"
