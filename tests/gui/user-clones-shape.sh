#!/usr/bin/env bash
# A new user makes linked copies of a drawn rectangle from its context menu,
# through the real program on an X server with the window system's mouse
# and keys: "Clone" > "Créer" and a click on the page give a clone at the
# click; the clone's own menu offers "Sélectionner l'original", which puts
# the handles back on the rectangle; "Réplication..." with 3 across and 2
# down fills a grid of clones that one Ctrl+Z takes back. Saved, closed and
# reopened, the clone still offers "Convertir en original".
#
#   user-clones-shape.sh PAVONEL QVSDUMP [SHOT_DIR]
#
# Run under `xvfb-run -a -s "-screen 0 1280x800x24"`; the points below are
# those of that screen. With SHOT_DIR the screens are kept there as PNGs.
set -euo pipefail
pavonel=$1
qvsdump=$2
shots=${3:-}

source "$(dirname "$0")/session.sh"
doc=$work/clones.qvs
clones() { "$qvsdump" "$doc" | grep -c "^  CClone" || true; }
# Pixels that differ between two screens within a part of them.
region_differs() { compare -metric AE -crop "$3" "$work/$1.png" "$work/$2.png" null: 2>&1 || true; }

start_new_document
click 32 320                         # the drawing mode
click 152 79 && drag 560 300 660 360 # a rectangle
click 32 180 && click 610 330        # selection mode, the rectangle selected
shot 1-rectangle

xdotool mousemove 610 330 click 3 && sleep 1
xdotool mousemove 655 634 && sleep 0.5  # "Clone"
xdotool mousemove 900 634 && sleep 0.3 && xdotool mousemove 960 634 && sleep 0.8
shot 2-clone-menu
click 970 634   # "Créer"
xdotool mousemove 690 440 && sleep 0.3 && xdotool mousemove 700 450 && sleep 0.5
shot 3-clone-follows
click 700 450   # where the clone goes
xdotool mousemove 1000 600 && sleep 0.5
shot 4-clone-placed
[ "$(darkest 4-clone-placed 80x40+710+460)" -lt 20000 ] || fail "no clone at the click"

xdotool mousemove 740 480 click 3 && sleep 1
shot 5-clone-own-menu
click 832 582   # "Sélectionner l'original"
xdotool mousemove 1000 600 && sleep 0.5
shot 6-original-selected
[ "$(darkest 6-original-selected 5x5+553+293)" -lt 20000 ] || fail "no handle on the original"
[ "$(region_differs 4-clone-placed 6-original-selected 140x90+680+430)" -lt 50 ] || fail "the clone stayed selected"

xdotool mousemove 610 330 click 3 && sleep 1
click 676 656   # "Réplication..."
sleep 1
click 695 346 && xdotool key ctrl+a && xdotool type "3"
click 695 374 && xdotool key ctrl+a && xdotool type "2" && xdotool key Tab
shot 7-replication
xdotool key Return && sleep 1
xdotool mousemove 1000 650 && sleep 0.5
shot 8-replicated
[ "$(darkest 8-replicated 40x20+760+390)" -lt 20000 ] || fail "no grid of clones"
xdotool key ctrl+z && sleep 0.8
xdotool mousemove 1000 660 && sleep 0.5
shot 9-undone
[ "$(differ 6-original-selected 9-undone)" -lt 200 ] || fail "Ctrl+Z did not take the grid back"
xdotool key ctrl+y && sleep 0.8
save_as "$doc"
[ "$(clones)" -eq 6 ] || fail "the saved page holds $(clones) clones, not 6"
quit_program

open_document "$doc" "clones"
xdotool mousemove 740 480 click 3 && sleep 1
shot 10-reopened-clone-menu
[ "$(region_differs 5-clone-own-menu 10-reopened-clone-menu 230x140+738+478)" -lt 200 ] || fail "the reopened clone lost its menu"
xdotool key Escape
quit_program
echo PASS
